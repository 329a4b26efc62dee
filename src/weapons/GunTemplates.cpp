/*
 * Builds the held and ground forms of each weapon from one table, kGunModels, whose index is the
 * weapon id. Registration stores a builder per id and form; when run, a builder creates the block
 * model, looks up its parts by name and attaches the components those parts call for. The same
 * table supplies the models for the icons, and the supply refill registered here runs the guns'
 * set-up again. Table order, template names and icon order must therefore stay in step.
 */
#include "weapons/GunTemplates.h"

#include <array>
#include <string>
#include <vector>

#include "character/CharacterAnimator.h"
#include "character/GunRefill.h"
#include "character/Player.h"
#include "content/BlockRaster.h"
#include "content/ContentLibrary.h"
#include "content/Effects.h"
#include "content/Layers.h"
#include "content/ModelBuilder.h"
#include "network/NetworkTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISystem.h"
#include "platform/render/LineRenderer.h"
#include "profile/Prefs.h"
#include "weapons/FlameCollision.h"
#include "weapons/Gun.h"
#include "weapons/GunItem.h"
#include "weapons/Laser.h"
#include "weapons/MenuPreview.h"
#include "weapons/ParentGunItem.h"
#include "weapons/SpawnBullet.h"

namespace bf {

using T = Gun::TypeGun;

// Bomb kinds: 0 rifle, 1 handgun, 2 pump pellets, 3 sniper, 4 minigun, 5 double-barrel
// pellets, 6 auto-shotgun pellets, 7 grenade, 8 heavy grenade, 9 rocket. Flame guns and
// the flashlight fire no projectile; they keep kind 0 so the emitter always holds a valid one.
const std::array<GunModel, WeaponCatalogue::kWeaponCount> kGunModels = {{
    {"AssaultRifle", "gun_assault_rifle", T::AutomaticGun, kWeaponTypeAuto, 0},
    {"Carbine", "gun_carbine", T::AutomaticGun, kWeaponTypeAuto, 0},
    {"SubMachineGun", "gun_sub_machine_gun", T::AutomaticGun, kWeaponTypeSmg, 0},
    {"BattleRifle", "gun_battle_rifle", T::AutomaticGun, kWeaponTypeAuto, 0},
    {"Minigun", "gun_minigun", T::AutomaticGun, kWeaponTypeAuto, 4},
    {"Pistol", "gun_pistol", T::Handgun, kWeaponTypeHandgun, 1},
    {"CompactPistol", "gun_compact_pistol", T::Handgun, kWeaponTypeHandgun, 1},
    {"Revolver", "gun_revolver", T::Handgun, kWeaponTypeHandgun, 1},
    {"HeavyPistol", "gun_heavy_pistol", T::Handgun, kWeaponTypeHandgun, 1},
    {"MachinePistol", "gun_machine_pistol", T::Handgun, kWeaponTypeHandgun, 1},
    {"PumpShotgun", "gun_pump_shotgun", T::Shotgun, kWeaponTypeShotgun, 2},
    {"DoubleBarrel", "gun_double_barrel", T::Shotgun, kWeaponTypeShotgun, 5},
    {"AutoShotgun", "gun_auto_shotgun", T::Shotgun, kWeaponTypeShotgun, 6},
    {"MarksmanRifle", "gun_marksman_rifle", T::Sniper, kWeaponTypeSniper, 3},
    {"BoltSniper", "gun_bolt_sniper", T::Sniper, kWeaponTypeSniper, 3},
    {"AntiMaterielRifle", "gun_anti_materiel_rifle", T::Sniper, kWeaponTypeSniper, 3},
    {"GrenadeLauncher", "gun_grenade_launcher", T::GrenadeGun, kWeaponTypeLauncher, 7},
    {"DrumLauncher", "gun_drum_launcher", T::GrenadeGun, kWeaponTypeLauncher, 8},
    {"RocketLauncher", "gun_rocket_launcher", T::GrenadeGun, kWeaponTypeLauncher, 9},
    {"Flamethrower", "gun_flamethrower", T::FireGun, kWeaponTypeFlame, 0},
    {"FlamePistol", "gun_flame_pistol", T::FireGunHandgun, kWeaponTypeFlame, 0},
    {"Flashlight", "gun_flashlight", T::Flashlight, kWeaponTypeFlashlight, 0},
}};

namespace {

constexpr float kScopeFieldOfView = 15;

// Returns null for a part the model lacks. BuildGun relies on that to let the model decide which
// features a weapon has.
GameObject* Named(GameObject& root, std::string_view path) {
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Builds the model and moves its tree up into `root`, keeping the children's order.
bool BuildInto(Engine& engine, GameObject& root, std::string_view model) {
    GameObject* built = BuildModel(engine, ContentLibrary::Shared(), model, &root.transform());
    if (!built)
        return false;
    // A copy of the list is walked because SetParent takes each child out of the built node's own
    // list.
    std::vector<Transform*> children = built->transform().children();
    for (Transform* child : children)
        child->SetParent(&root.transform(), false);
    // Removed at once, not at the end of the frame: the built node was attached first and would
    // stand before the moved parts, while Gun::SetLight addresses the light as child 0.
    engine.DestroyImmediate(built);
    return true;
}

// The id must be within kGunModels, which is not tested here. If the model cannot be built, the
// root is left without a Gun or a NetworkView.
void BuildGun(Engine& engine, GameObject& root, int id) {
    const GunModel& m = kGunModels[id];
    if (!BuildInto(engine, root, m.model))
        return;
    auto* gun = root.AddComponent<Gun>();
    gun->idGun = id;
    gun->typeGun = m.typeGun;
    gun->idTypeGunAnimation = m.idTypeGunAnimation;
    gun->idBullet = m.idBullet;
    if (GameObject* muzzle = Named(root, "Muzzle"))
        gun->spawnLocator = muzzle;
    if (GameObject* flash = Named(root, "Flash"))
        gun->spawnLocatorMuzzleFlare = flash;
    if (GameObject* shell = Named(root, "ShellPort"))
        gun->shellLocator = shell;
    if (GameObject* barrels = Named(root, "Barrels"))
        gun->spinner = barrels;
    if (GameObject* light = Named(root, "Light")) {
        auto* spot = light->AddComponent<Light>();
        spot->type = LightType::Spot;
        spot->range = 25;
        spot->spotAngle = 40;
        spot->intensity = 1.6f;
        // Starts dark; Gun::SetLight switches this object on. That works by child position, not by
        // name, so the flashlight model has to keep its light first.
        light->SetActive(false);
    }
    if (GameObject* scope = Named(root, "Scope/ScopeCamera")) {
        auto* camera = scope->AddComponent<Camera>();
        camera->SetFieldOfView(kScopeFieldOfView);
        // Inactive until ShowScope turns it on, so a gun in hand does not draw through its scope.
        scope->SetActive(false);
        gun->scopeCamera = scope;
    }
    if (GameObject* vfx = Named(root, "FlameVFX")) {
        AddEffect(*vfx, Effect::Flame);
        vfx->GetComponent<ParticleSystem>()->startLifetime = Gun::kFlameStartLifetime;
        // Must start inactive, since StartFlame takes an active effect for a burning flame and
        // returns before it hands damage to the volume.
        vfx->SetActive(false);
        gun->flameThrowerVFX = vfx;
    }
    // Has to follow the FlameVFX block, because the volume is attached to that effect and shares
    // its active state. The attachment is asked to keep the world placement, so the box stays
    // where the model put it.
    if (GameObject* volume = Named(root, "FlameVolume")) {
        volume->SetLayer(layer::IgnoreRaycast);
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize({0.8f, 0.8f, kFlameReach});
        box->SetIsTrigger(true);
        // It burns with the flame: lit and put out with the effect.
        if (gun->flameThrowerVFX)
            volume->transform().SetParent(&gun->flameThrowerVFX->transform(), true);
        gun->flameCollision = volume->AddComponent<FlameCollision>();
    }
    // Gun::Awake finds this child by the name "Laser"; a model without it gives a gun with no aim
    // line and no automatic-fire signal.
    if (GameObject* point = Named(root, "Laser")) {
        auto* line = point->AddComponent<LineRenderer>();
        line->startWidth = line->endWidth = 0.012f;
        line->startColor = {1, 0.15f, 0.1f, 0.9f};
        line->endColor = {1, 0.15f, 0.1f, 0.25f};
        point->AddComponent<Laser>();
    }
    // Added after the Gun, as is the Laser component, yet Gun::Awake looks both up. The order
    // works only if Awake runs once the template is complete.
    root.AddComponent<NetworkView>();
}

void BuildGunItem(Engine& engine, GameObject& root, int id) {
    root.transform().SetLocalPosition({0, kGunItemHeight, 0});
    auto* parent = root.AddComponent<ParentGunItem>();
    root.AddComponent<NetworkView>();
    // Holder and Item make the two levels between the root and the GunItem; GunItem::Root climbs
    // them to reach the ParentGunItem. The item's ammunition counts stay 0 here.
    GameObject* holder = engine.CreateGameObject("Holder", &root.transform());
    GameObject* item = engine.CreateGameObject("Item", &holder->transform());
    item->SetLayer(layer::IgnoreRaycast);
    auto* gunItem = item->AddComponent<GunItem>();
    gunItem->idGun = id;
    auto* trigger = item->AddComponent<BoxCollider>();
    trigger->SetSize({1.2f, 1.0f, 1.6f});
    // Shifted forward along the model: with a depth of 1.6 the box runs from -0.5 to 1.1 in z.
    trigger->SetCenter({0, 0, 0.3f});
    trigger->SetIsTrigger(true);
    BuildModel(engine, ContentLibrary::Shared(), kGunModels[id].model, &item->transform());
    parent->gunItem = gunItem;
}

} // namespace

void RegisterWeaponTemplates(Engine& engine) {
    NetworkTemplates& names = NetworkTemplates::Of(engine);
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        const std::string name(kGunModels[id].name);
        // The id is captured by value because the builder runs after the loop has moved on. The
        // engine is captured by reference and must outlive its templates.
        engine.RegisterTemplate("Guns/" + name, [&engine, id](GameObject& root) { BuildGun(engine, root, id); });
        engine.RegisterTemplate("GunItem/" + name, [&engine, id](GameObject& root) { BuildGunItem(engine, root, id); });
        names.SetGun(id, name, name);
    }
    RegisterMenuPreview(engine);
    // A supply prop's refill: each gun set up again from its stored level.
    SetGunRefill(engine, [](Player& player) {
        std::array<int, 2> ids{-1, -1};
        Ref<Gun>* slots[] = {&player.gun1, &player.gun2};
        for (size_t i = 0; i < 2; ++i)
            if (Gun* gun = slots[i]->Get(); gun && gun->idGun >= 0 && gun->idGun < WeaponCatalogue::kWeaponCount) {
                // Set before the set-up call so that the stat formula treats this as a first load
                // and can fill the counts again; ApplyStats clears it when it does.
                gun->onceTimeSetupGun = true;
                gun->SetupStatusGunOffline(Prefs::Get(key::LevelWeapon[gun->idGun]));
                ids[i] = gun->idGun;
            }
        // The ids keep slot order, with -1 for a slot that was empty or held an unknown id. A
        // player with only weapon 5 in the second slot gives -1 and 5.
        return ids;
    });
}

// An id out of range or a missing model gives an empty image, which GunIconSprites recognises by
// its empty pixel data.
RasterImage GunIcon(const ContentLibrary& library, int idWeapon, int width, int height) {
    if (idWeapon < 0 || idWeapon >= WeaponCatalogue::kWeaponCount)
        return {};
    const BlockModel* model = library.FindModel(kGunModels[idWeapon].model);
    if (!model)
        return {};
    return RasterModel(library, *model, {.width = width, .height = height});
}

std::vector<Sprite> GunIconSprites(UISystem& ui) {
    // Drawn once per process: the shared library does not change while the game runs, and
    // every gameplay scene asks for them.
    static const std::vector<RasterImage> icons = [] {
        std::vector<RasterImage> drawn;
        for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id)
            drawn.push_back(GunIcon(ContentLibrary::Shared(), id));
        return drawn;
    }();
    // The drawn pixels are shared, but each call creates new images in the given UI system, so the
    // sprites belong to that one.
    std::vector<Sprite> sprites;
    for (const RasterImage& icon : icons) {
        if (icon.rgba.empty()) {
            // An empty sprite holds the place of a missing icon; skipping it would shift the later
            // ones and break the rule that the index is the weapon id.
            sprites.push_back({});
            continue;
        }
        UIImage& image = ui.CreateImage(icon.width, icon.height, 4);
        icon.CopyTo(image);
        sprites.push_back(Sprite::FromImage(image));
    }
    return sprites;
}

} // namespace bf
