/*
 * Puts post-processing, resolution scaling and settings on one new object.
 */
#include "content/SceneSettings.h"

#include "menu/Setting.h"
#include "platform/core/Engine.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/ResolutionScaler.h"

namespace bf {

ResolutionScaler* BuildSceneSettings(Engine& engine) {
    GameObject* go = engine.CreateGameObject("SceneSettings");
    go->AddComponent<PostProcessVolume>();
    auto* scaler = go->AddComponent<ResolutionScaler>();
    // The Setting needs the scaler to apply the render scale, so the scaler is added first.
    go->AddComponent<Setting>()->resolutionScaler = scaler;
    return scaler;
}

} // namespace bf
