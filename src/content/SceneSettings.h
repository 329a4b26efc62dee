#pragma once
namespace bf {

class Engine;
class ResolutionScaler;

// The scene's one post-processing volume and one resolution scaler, on an always-active
// root object "SceneSettings" with a Setting without widgets: when the scene starts it
// writes the first-run settings and brings the stored volume, quality and render scale
// into force. The menu and every gameplay scene call it once; a settings page or panel
// of the scene drives the scaler returned.
ResolutionScaler* BuildSceneSettings(Engine& engine);

} // namespace bf
