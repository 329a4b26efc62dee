/*
 * Registers the mask with UISystem while enabled and withdraws it when disabled.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace bf {

void RectMask2D::OnEnable() { UISystem::Track(*this, true); }

void RectMask2D::OnDisable() { UISystem::Track(*this, false); }

} // namespace bf
