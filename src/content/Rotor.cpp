/*
 * Scales the turn by frame time, so speed ignores frame rate.
 */
#include "content/Rotor.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bf {

void Rotor::Update() { transform().Rotate(axis, degreesPerSecond * Time::deltaTime()); }

} // namespace bf
