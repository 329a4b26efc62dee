/*
 * Builds every weapon's held and ground template in the offline scene and compares it with the
 * tables that describe it: the category ranges, the bullet list, the block models and the
 * ammunition formulas. Most tests loop over the weapon ids, instantiate one template by name,
 * inspect it and destroy it at once, so that no instance is left for the next id. The reload and
 * muzzle tests put the gun in the player's hand instead, because their results depend on the
 * character's pose. The rest cover ammunition counts sent as a message, template names, and a
 * follower that copies another object's transform.
 */
#include <cmath>
#include <set>

#include "GunScene.h"
#include "content/BlockModel.h"
#include "content/BlockRaster.h"
#include "content/ContentLibrary.h"
#include "content/Layers.h"
#include "weapons/FlameCollision.h"
#include "network/NetworkTemplates.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "profile/StatFormula.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"
#include "weapons/SyncAnimation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace bf::test {
namespace {

using T = Gun::TypeGun;

struct WeaponModelsTest : GunScene {
    void SetUp() override { OpenWithPlayer(); }
};

// The card categories: 0-3 automatic, 4 minigun, 5-9 handguns, 10-12 shotguns, 13-15
// snipers, 16-18 grenade and rocket launchers, 19-20 flame guns, 21 the flashlight.
T Category(int id) {
    // Each test is an upper bound, so the order matters: id 17 fails the checks up to 15 and stops
    // at 18, giving GrenadeGun. Ids 4 and 18 get no type of their own; the template test tells
    // them apart by the spinner and by the rocket flag of their bullet entry.
    if (id <= 4) return T::AutomaticGun;
    if (id <= 9) return T::Handgun;
    if (id <= 12) return T::Shotgun;
    if (id <= 15) return T::Sniper;
    if (id <= 18) return T::GrenadeGun;
    if (id == 19) return T::FireGun;
    if (id == 20) return T::FireGunHandgun;
    return T::Flashlight;
}

TEST_F(WeaponModelsTest, EveryWeaponTemplateAsTheCategoryTableSays) {
    const std::vector<Bomb> bombs = SpawnBullet::DefaultBombList();
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        GameObject* go = engine->Instantiate(NetworkTemplates::Of(*engine).GunTemplate(id));
        ASSERT_NE(go, nullptr);
        Gun* gun = go->GetComponent<Gun>();
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->idGun, id);
        EXPECT_EQ(gun->typeGun, Category(id));
        // This has to be an ASSERT, because idBullet indexes the bomb list in the checks that
        // follow, and a bad value would read outside it.
        ASSERT_TRUE(gun->idBullet >= 0 && gun->idBullet < int(bombs.size()));
        // Both sides are booleans, so this fails in either direction: a launcher with an ordinary
        // bullet kind, or another weapon with a kind above the last bullet.
        EXPECT_EQ(gun->idBullet > SpawnBullet::kLastBulletKind, id >= 16 && id <= 18);
        EXPECT_EQ(bombs[gun->idBullet].isRocketLauncher, id == 18);

        ASSERT_TRUE(gun->spawnLocator && gun->spawnLocatorMuzzleFlare && gun->shellLocator);
        EXPECT_NE(go->transform().Find("Laser"), nullptr);
        // The grip at the origin: the muzzle lies ahead of it, within the model's length.
        const Vector3 muzzle = gun->spawnLocator->transform().localPosition();
        EXPECT_GT(muzzle.z, 0.1f);
        EXPECT_LT(muzzle.z, 1.4f);

        // The muzzle locator carries one child per pellet, so a bullet entry with 6 pellets needs
        // 6 children; every other weapon must have none.
        const int pellets = gun->spawnLocator->transform().childCount();
        if (Category(id) == T::Shotgun) {
            EXPECT_TRUE(bombs[gun->idBullet].shotgunBehavior);
            EXPECT_EQ(pellets, bombs[gun->idBullet].shotgunPellets);
        } else {
            EXPECT_EQ(pellets, 0);
            EXPECT_FALSE(bombs[gun->idBullet].shotgunBehavior);
        }

        // The left side is true only when the scope object exists and has a Camera, so a sniper
        // without one fails, and so does another weapon that has one.
        EXPECT_EQ(gun->scopeCamera && gun->scopeCamera->GetComponent<Camera>(), Category(id) == T::Sniper);
        if (gun->scopeCamera) {
            // A scope must start switched off in the template.
            EXPECT_FALSE(gun->scopeCamera->activeSelf());
        }
        if (id == 21) {
            auto* light = go->transform().GetChild(0)->gameObject().GetComponent<Light>();
            ASSERT_NE(light, nullptr);
            EXPECT_EQ(light->type, LightType::Spot);
        }
        const bool flame = gun->IsFlameGun();
        EXPECT_EQ(flame, id == 19 || id == 20);
        // A positive lifetime is what marks a flame here; for all other weapons it must not exceed
        // zero.
        EXPECT_EQ(gun->FlameLifetime() > 0, flame);
        if (flame) {
            auto* volume = gun->flameCollision->GetComponent<Collider>();
            EXPECT_EQ(volume->transform().parent(), &gun->flameThrowerVFX->transform()) << "it burns with the flame";
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger());
            EXPECT_EQ(gun->flameCollision->gameObject().layer(), layer::IgnoreRaycast);
        }
        EXPECT_EQ(bool(gun->spinner), id == 4);
        engine->DestroyImmediate(go);
    }
    EXPECT_TRUE(NetworkTemplates::Of(*engine).GunTemplate(21) == "Guns/Flashlight");
}

// Each weapon with a reserve reaches a reload state on its own hold, so its ammunition moves.
TEST_F(WeaponModelsTest, ReloadStateReachableForEveryWeaponWithAReserve) {
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        Gun* gun = Hold(id);
        if (gun->maxAmmo > 0) {
            // An empty magazine makes the reload necessary, and the refill to gun->ammo below then
            // proves that rounds really moved.
            gun->currentAmmo = 0;
            gun->ButtonReload();
            engine->StepFrames(3);
            EXPECT_TRUE(Gun::IsReloadState(WeaponState())) << "weapon " << id << " in " << WeaponState();
            EXPECT_EQ(gun->currentAmmo, gun->ammo) << id;
        } else {
            // Only the minigun and ids from 16 up may come without a reserve. The check works one
            // way: if one of those does have a reserve, it takes the branch above and must reload
            // like the others.
            EXPECT_TRUE(id == 4 || id >= 16) << id;
        }
        engine->DestroyImmediate(&gun->gameObject());
        // WeaponState() is read afresh for the next weapon, so a reload state left over from this
        // one could satisfy that check wrongly; the wait keeps the two apart.
        engine->StepSeconds(1.5f);
    }
}

// Counts the pixels that are not fully transparent. Alpha is the fourth byte of each pixel, hence
// the start at 3 and the step of 4: alphas 0, 255 and 10 at bytes 3, 7 and 11 count as 2.
int Covered(const RasterImage& image) {
    int n = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        n += image.rgba[i] > 0;
    return n;
}

// The icon is the side view of the very model the template builds, and no two weapons
// share a silhouette.
TEST_F(WeaponModelsTest, IconsMatchTheirModelsAndAreDistinct) {
    const ContentLibrary& library = ContentLibrary::Shared();
    std::vector<RasterImage> icons;
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        const BlockModel* model = library.FindModel(kGunModels[id].model);
        ASSERT_NE(model, nullptr);
        GameObject* go = engine->Instantiate(NetworkTemplates::Of(*engine).GunTemplate(id));
        for (const ModelPart& part : model->root.parts)
            EXPECT_NE(go->transform().Find(part.name), nullptr) << part.name;
        engine->DestroyImmediate(go);
        RasterImage icon = GunIcon(library, id);
        // Rendered directly from the model at the icon's size; the byte comparison holds only if
        // GunIcon uses the same model, size and view.
        RasterImage again = RasterModel(library, *model, {.width = 256, .height = 128});
        EXPECT_EQ(icon.rgba, again.rgba);
        // One twentieth of the 32768 pixels, so at least 1639 must be covered.
        EXPECT_GT(Covered(icon), 256 * 128 / 20) << "an icon must read at a glance";
        icons.push_back(std::move(icon));
    }
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            // Compares coverage alone, so two guns that differ only in colour count as the same
            // shape. The limit is 32768 / 50 = 655 pixels, and each pair is visited once because b
            // starts after a.
            int differ = 0;
            for (size_t i = 3; i < icons[a].rgba.size(); i += 4)
                differ += (icons[a].rgba[i] > 0) != (icons[b].rgba[i] > 0);
            EXPECT_GT(differ, 256 * 128 / 50) << "weapons " << a << " and " << b << " share a silhouette";
        }
    // Id 22 is one past the last weapon and yields an empty image.
    EXPECT_TRUE(GunIcon(library, 22).rgba.empty());
}

// Every ground gun: the root with its ParentGunItem and view at the drop height, the
// GunItem two levels down with its trigger and model, and the room set-up's load at level 0.
TEST_F(WeaponModelsTest, GroundGunsByWeapon) {
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        Prefs::Set(key::LevelWeapon[id], 10); // the ground load ignores levels
        GameObject* root = engine->Instantiate(NetworkTemplates::Of(*engine).GunItemTemplate(id));
        ASSERT_NE(root, nullptr);
        auto* parent = root->GetComponent<ParentGunItem>();
        ASSERT_NE(parent, nullptr);
        EXPECT_NE(root->GetComponent<NetworkView>(), nullptr);
        EXPECT_FLOAT_EQ(root->transform().position().y, kGunItemHeight);
        GunItem* item = root->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<GunItem>();
        ASSERT_NE(item, nullptr);
        // The links must agree both ways: the parent points down to its item, and the item finds
        // the same parent through Root().
        EXPECT_EQ(parent->gunItem.Get(), item);
        EXPECT_EQ(item->idGun, id);
        EXPECT_EQ(item->Root(), parent);
        auto* trigger = item->GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_EQ(item->gameObject().layer(), layer::IgnoreRaycast);
        EXPECT_NE(item->transform().Find(std::string(kGunModels[id].name)), nullptr) << "the model";

        parent->MasterClientCreated();
        const AmmoLoad ground = StatFormula::GroundGun(id);
        EXPECT_EQ(item->currentAmmo, ground.currentAmmo);
        EXPECT_EQ(item->maxAmmo, ground.maxAmmo);
        if (id == 16) {
            // Fixed numbers for two weapons, since the comparison above takes its expected values
            // from the formula itself and would follow any change in it.
            EXPECT_EQ(ground, (AmmoLoad{3, 0}));
        }
        if (id == 0) {
            EXPECT_EQ(ground, (AmmoLoad{20, 40}));
        }
        engine->DestroyImmediate(root);
    }
}

// As a room object of an offline room, the counts travel through "SetStatusGun".
TEST_F(WeaponModelsTest, GroundGunCountsArriveThroughTheirMessage) {
    auto& client = *engine->Get<NetworkClient>();
    // Offline mode comes first, then the room, because the gun below is instantiated as an object
    // of that room.
    client.SetOfflineMode(true);
    ASSERT_TRUE(client.CreateRoom("", {}));
    GameObject* root = client.InstantiateRoomObject(NetworkTemplates::Of(*engine).GunItemTemplate(16),
                                                    {0, kGunItemHeight, 0}, Quat::identity);
    ASSERT_NE(root, nullptr);
    auto* parent = root->GetComponent<ParentGunItem>();
    parent->MainPlayerCreated(1, 0);
    EXPECT_EQ(parent->gunItem->currentAmmo, 1);
    // No frame is stepped before the checks, so the offline message must take effect within the
    // call. It replaces both counts, 1/0 becoming 2/9, and adds nothing to the old ones.
    rpc::Send<rpc::ParentGunItem::SetStatusGun>(*root->GetComponent<NetworkView>(), 2, 9);
    EXPECT_EQ(parent->gunItem->currentAmmo, 2);
    EXPECT_EQ(parent->gunItem->maxAmmo, 9);
    EXPECT_FALSE(parent->isUpdate) << "the master client asks nobody";
}

// A GunItem outside a ground gun's tree has no root to destroy.
TEST_F(WeaponModelsTest, LooseGunItemHasNoRoot) {
    GameObject* map = engine->CreateGameObject("Map");
    GameObject* stray = engine->CreateGameObject("Stray", &map->transform());
    // The stray has a parent, yet Root() must give null and not the map, or a pickup that destroys
    // the root would take the map along.
    EXPECT_EQ(stray->AddComponent<GunItem>()->Root(), nullptr);
}

TEST_F(WeaponModelsTest, EveryNetworkTemplateOfTheGunsExists) {
    const NetworkTemplates& names = NetworkTemplates::Of(*engine);
    // One set holds both kinds of name, so a held gun and a ground gun may not share one either;
    // insert reports false in .second on a repeat.
    std::set<std::string> unique;
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        EXPECT_TRUE(unique.insert(names.GunTemplate(id)).second) << id;
        EXPECT_TRUE(unique.insert(names.GunItemTemplate(id)).second) << id;
    }
    // rfind with position 0 tests for a prefix. Missing templates of other kinds are let through;
    // only names under the two gun folders fail.
    for (const std::string& missing : names.Missing(*engine))
        EXPECT_TRUE(missing.rfind("Guns/", 0) != 0 && missing.rfind("GunItem/", 0) != 0) << missing;
}


// The follower takes the target's position and rotation when they change, and leaves its
// own alone while the target keeps still.
TEST_F(WeaponModelsTest, SyncAnimationFollowsItsTarget) {
    GameObject* joint = engine->CreateGameObject("Joint");
    GameObject* box = engine->CreateGameObject("Box");
    box->AddComponent<SyncAnimation>()->target = joint;
    joint->transform().SetPosition({1, 2, 3});
    joint->transform().SetEulerAngles({0, 90, 0});
    engine->StepFrames(1);
    EXPECT_EQ(box->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(box->transform().rotation(), joint->transform().rotation());
    box->transform().SetPosition({5, 5, 5}); // the target stays: the follower's own move stands
    engine->StepFrames(1);
    EXPECT_EQ(box->transform().position(), (Vector3{5, 5, 5}));
    // The follower takes the target's new position as it is: it lands on (0, 1, 0), with nothing
    // kept of its own move to (5, 5, 5).
    joint->transform().SetPosition({0, 1, 0});
    engine->StepFrames(1);
    EXPECT_EQ(box->transform().position(), (Vector3{0, 1, 0}));
}


// In the standing character's hand, every muzzle and laser point lies outside the holder's
// own capsule and hit boxes, so nothing a gun fires starts inside its shooter.
TEST_F(WeaponModelsTest, MuzzlesClearTheHoldersCapsuleAndHitBoxes) {
    // The position and the hit box bounds are read once before the loop, so the test relies on the
    // character standing still while the guns change.
    const Vector3 base = player->transform().position();
    const float radius = player->GetComponent<CapsuleCollider>()->radius();
    std::vector<Bounds> boxes;
    for (Transform* box : player->listBodyCollider->transform().children())
        boxes.push_back(box->gameObject().GetComponent<Collider>()->bounds());
    // With no boxes the inner loop would check nothing and pass.
    ASSERT_FALSE(boxes.empty());
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        Gun* gun = Hold(id);
        for (Transform* point : {&gun->spawnLocator->transform(), gun->transform().Find("Laser")}) {
            const Vector3 p = point->position();
            // Height is left out, so the capsule is treated as an endless upright cylinder with
            // 0.1 to spare, which is stricter than the capsule itself: a point above the head
            // would still fail.
            EXPECT_GT(std::hypot(p.x - base.x, p.z - base.z), radius + 0.1f) << "weapon " << id;
            for (const Bounds& b : boxes)
                EXPECT_FALSE(b.Contains(p)) << "weapon " << id;
        }
        engine->DestroyImmediate(&gun->gameObject());
    }
}

} // namespace
} // namespace bf::test
