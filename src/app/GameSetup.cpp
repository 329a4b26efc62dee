#include "app/GameSetup.h"

#include <random>

#include <spdlog/spdlog.h>

#include "app/ProfileNotice.h"
#include "bots/BotTemplate.h"
#include "character/CharacterTemplates.h"
#include "character/Player.h"
#include "offline/EnemyTemplates.h"
#include "content/Content.h"
#include "content/Layers.h"
#include "platform/ads/AdService.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/fx/QualitySettings.h"
#include "platform/input/InputSystem.h"
#include "platform/net/NetworkClient.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"
#include "server/EmbeddedServer.h"
#include "weapons/GunTemplates.h"
#include "weapons/ProjectileTemplates.h"
#include "weapons/WeaponFields.h"

namespace bf {

const char* const GameSettings::kAdsConfigPath = BOXFIRE_ADS_CONFIG;

std::unique_ptr<Engine> CreateGame(const GameSettings& settings) {
    EngineOptions options{settings.seed, settings.headless};
    while (options.seed == 0)
        options.seed = std::random_device{}();
    spdlog::info("seed {} (pass --seed {} to repeat this run)", options.seed, options.seed);
    auto engine = std::make_unique<Engine>(options);
    engine->MakeCurrent();
    // Subsystems hook into every frame in the order they are added here.
    if (settings.profilePath.empty())
        engine->AddSubsystem<KeyValueStore>();
    else
        engine->AddSubsystem<KeyValueStore>(settings.profilePath);
    engine->AddSubsystem<PhysicsWorld>(*engine);
    engine->AddSubsystem<NavMesh>(*engine); // builds from the physics world's static colliders
    InstallCollisionPlan(*engine);
    auto& input = engine->AddSubsystem<InputSystem>(*engine);
    engine->AddSubsystem<NetworkClient>(*engine).SetAppSettings(settings.network);
    EmbeddedServer::Install(*engine); // when nothing answers at a loopback address
    auto& ui = engine->AddSubsystem<UISystem>(*engine);
    engine->AddSubsystem<EventSystem>(*engine, ui, input);
    // After the UI and the event system: its house ads draw and take pointers there.
    engine->AddSubsystem<AdService>(*engine, AdConfig::Load(settings.adsConfigPath));
    engine->AddSubsystem<AnimationSystem>(*engine);
    engine->AddSubsystem<AudioSystem>(*engine);
    // After the UI, whose draw list it draws in the same OnRender pass. Headless it
    // still simulates particles and tells cameras the screen size.
    auto& renderer = engine->AddSubsystem<Renderer>(*engine, RendererOptions{});
    renderer.SetUIDrawList(&ui.drawList());
    input.SetSdlEventHook([&renderer](const SDL_Event& e) { renderer.HandleEvent(e); });
    engine->AddSubsystem<QualitySettings>(*engine);
    engine->AddSubsystem<ProfileNotice>(*engine);

    RegisterContent(*engine);
    RegisterCharacterTemplates(*engine);
    RegisterCharacterFields();
    RegisterWeaponTemplates(*engine);
    RegisterProjectileTemplates(*engine);
    RegisterWeaponFields();
    Player::InstallWeaponHalf();
    RegisterBotTemplate(*engine);
    RegisterBotFields();
    RegisterOfflineTemplates(*engine);
    RegisterOfflineFields();
    return engine;
}

} // namespace bf
