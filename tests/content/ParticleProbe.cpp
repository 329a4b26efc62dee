// platform/render/ParticleSystem.h and platform/ui/Canvas.h each declare a bf::RenderMode,
// so no file can include both; tests that look at canvases ask here about particles.
#include "content/ParticleProbe.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace bf::test {

bool HasParticleSystem(const GameObject& go) { return go.GetComponent<ParticleSystem>() != nullptr; }

} // namespace bf::test
