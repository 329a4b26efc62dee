// The local player's two slots in the real offline scene: the stored loadout, swapping
// by the HUD's weapon buttons, the cards and ammunition texts, and pickups of ground guns.
#include "GunScene.h"
#include "character/IKPlayer.h"
#include "menu/AdjustPositionItem.h"
#include "network/NetworkTemplates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "profile/StatFormula.h"
#include "weapons/GunItem.h"
#include "weapons/ParentGunItem.h"

namespace bf::test {
namespace {

struct SlotsTest : GunScene {
    void SetUp() override {
        Prefs::Set(key::MainWeapon, 3);
        Prefs::Set(key::SubWeapon, 9);
        OpenWithPlayer();
    }

    // A fresh local character on the stored loadout, after its first frames.
    Player* Respawn() {
        engine->DestroyImmediate(&player->gameObject());
        player = Spawn();
        engine->StepFrames(3);
        emitter = player->GetComponent<SpawnBullet>();
        return player;
    }

    // A ground gun of weapon `id` lying where the player stands, with its trigger entered.
    ParentGunItem* Drop(int id, Vector3 at = {0, 0, 0}, AmmoLoad load = {4, 8}) {
        GameObject* go = engine->Instantiate(NetworkTemplates::Of(*engine).GunItemTemplate(id));
        go->transform().SetPosition({at.x, go->transform().position().y, at.z});
        go->GetComponent<ParentGunItem>()->MainPlayerCreated(load.currentAmmo, load.maxAmmo);
        engine->StepFrames(3);
        return go->GetComponent<ParentGunItem>();
    }

    std::vector<GunItem*> GroundGuns() { return engine->FindObjectsOfType<GunItem>(); }
    std::string Text(const Ref<bf::Text>& t) { return t->text; }
    static bool Shown(const GameObject* go) { return go->activeInHierarchy(); }
};

TEST_F(SlotsTest, StoredLoadoutInBothSlotsWithTheMainOneInHand) {
    ASSERT_TRUE(player->gun1 && player->gun2);
    EXPECT_EQ(player->gun1->idGun, 3);
    EXPECT_EQ(player->gun2->idGun, 9);
    EXPECT_EQ(player->currentGun, player->gun1);
    EXPECT_TRUE(player->gun1->gameObject().activeSelf());
    EXPECT_FALSE(player->gun2->gameObject().activeSelf());
    EXPECT_EQ(&player->gun1->transform().parent()->gameObject(), player->listPositionGun[3].Get());
    EXPECT_EQ(emitter->spawnLocator, player->gun1->spawnLocator);
    EXPECT_FALSE(player->GetComponent<IKPlayer>()->enabled()) << "a rifle holds with both hands";

    // The cards: the gun in hand shows its own counts, the other its full load at level.
    G& g = match();
    EXPECT_EQ(Text(g.ammoText1), AmmoLoad(player->gun1->currentAmmo, player->gun1->maxAmmo).Text());
    EXPECT_EQ(Text(g.ammoText2), StatFormula::WeaponCard(9).Text());
    EXPECT_EQ(Text(g.nameGunText1), WeaponCatalogue::Category(3)->label);
    EXPECT_EQ(Text(g.nameGunText2), WeaponCatalogue::Category(9)->label);
    EXPECT_EQ(g.backgroundGun2->color, g.listColorBackground[WeaponCatalogue::Category(9)->colourSlot]);
    ASSERT_EQ(g.listIconGun.size(), 22u);
    EXPECT_EQ(g.iconGunImage1->sprite.texture, g.listIconGun[3].texture);
    EXPECT_EQ(g.iconGunImage2->sprite.texture, g.listIconGun[9].texture);
    EXPECT_TRUE(Shown(&g.iconGunImage2->gameObject()) && Shown(&g.ammoText2->gameObject()));
    EXPECT_EQ(g.iconGunImage2->GetComponent<RectTransform>()->sizeDelta, g.adjustPositionItems[1]->listSize[9]);
    EXPECT_TRUE(Shown(g.backgroundChoose1));
    EXPECT_FALSE(Shown(g.backgroundChoose2));
}

// A stored id outside 0..21 reads as the slot's default (0 main, 9 sub).
TEST_F(SlotsTest, StoredLoadoutOutOfRangeReadsTheDefault) {
    struct Row {
        int main, sub, gun1, gun2;
    };
    for (Row r : {Row{-1, 22, 0, 9}, Row{1000, -7, 0, 9}, Row{21, 5, 21, 5}}) {
        Prefs::Set(key::MainWeapon, r.main);
        Prefs::Set(key::SubWeapon, r.sub);
        Respawn();
        ASSERT_TRUE(player->gun1 && player->gun2) << r.main << " " << r.sub;
        EXPECT_EQ(player->gun1->idGun, r.gun1);
        EXPECT_EQ(player->gun2->idGun, r.gun2);
    }
}

TEST_F(SlotsTest, WeaponButtonsSwapAndTheCardsFollow) {
    G& g = match();
    Gun* rifle = player->gun1;
    Gun* pistol = player->gun2;
    Click(g.weapon2.Get());
    engine->StepFrames(2);
    EXPECT_EQ(player->currentGun, pistol);
    EXPECT_TRUE(pistol->gameObject().activeSelf());
    EXPECT_FALSE(rifle->gameObject().activeSelf());
    EXPECT_EQ(emitter->spawnLocator, pistol->spawnLocator);
    EXPECT_TRUE(player->GetComponent<IKPlayer>()->enabled()) << "the left hand supports a handgun";
    EXPECT_FALSE(Shown(g.backgroundChoose1));
    EXPECT_TRUE(Shown(g.backgroundChoose2));
    EXPECT_EQ(Text(g.ammoText2), AmmoLoad(pistol->currentAmmo, pistol->maxAmmo).Text());
    EXPECT_EQ(animator().GetInteger("WeaponType_int"), pistol->idTypeGunAnimation);

    Click(g.weapon2.Get()); // the slot already in hand
    engine->StepFrames(1);
    EXPECT_EQ(player->currentGun, pistol);

    pistol->isAimingSniper = true; // looking through a scope: no switching
    Click(g.weapon1.Get());
    engine->StepFrames(1);
    EXPECT_EQ(player->currentGun, pistol);
    pistol->isAimingSniper = false;
    Click(g.weapon1.Get());
    engine->StepFrames(1);
    EXPECT_EQ(player->currentGun, rifle);
    EXPECT_TRUE(Shown(g.backgroundChoose1));
}

// The HUD's fire and reload buttons work the gun in hand and its card's text.
TEST_F(SlotsTest, FireAndReloadThroughTheHudUpdateTheAmmunitionText) {
    G& g = match();
    Gun* gun = player->currentGun;
    const int full = gun->ammo;
    Press(fire);
    engine->StepFrames(2);
    Lift(fire);
    engine->StepFrames(2);
    EXPECT_EQ(emitter->shotsFired, 1);
    EXPECT_EQ(gun->currentAmmo, full - 1);
    EXPECT_EQ(Text(g.ammoText1), AmmoLoad(full - 1, gun->maxAmmo).Text());
    const int reserve = gun->maxAmmo;
    Click(g.reloadButton.Get());
    engine->StepFrames(3);
    EXPECT_EQ(gun->currentAmmo, full);
    EXPECT_EQ(Text(g.ammoText1), AmmoLoad(full, reserve - 1).Text());

    // The gun put away fires no more; the one in hand does.
    Click(g.weapon2.Get());
    engine->StepSeconds(1.5f);
    Press(fire);
    engine->StepFrames(2);
    Lift(fire);
    engine->StepFrames(1);
    EXPECT_EQ(gun->currentAmmo, full);
    EXPECT_EQ(player->gun2->currentAmmo, player->gun2->ammo - 1);
    EXPECT_EQ(emitter->idGun, player->gun2->idGun) << "the kill credit names the gun in hand";
    EXPECT_EQ(emitter->shotsFired, 2);
}

// Offline the picked-up gun takes the slot in hand and refills at the stored level; the
// old weapon lies where the player stands, at the template's height, with its template's
// counts; the other slot is untouched.
TEST_F(SlotsTest, PickupReplacesOnlyTheSlotInHandAndDropsTheOldGun) {
    Prefs::Set(key::LevelWeapon[14], 3);
    for (int slot : {0, 1}) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        Respawn();
        if (slot == 1) {
            Click(match().weapon2.Get());
            engine->StepFrames(1);
        }
        const int kept = (slot == 0 ? player->gun2 : player->gun1)->idGun;
        const int dropped = player->currentGun->idGun;
        Ref<ParentGunItem> ground = Drop(14);
        ASSERT_TRUE(player->isCanPickup);
        EXPECT_EQ(player->idGunPickup, 14);
        G& g = match();
        EXPECT_EQ(Shown(g.pickupGun1), slot == 0);
        EXPECT_EQ(Shown(g.pickupGun2), slot == 1);
        const std::string& card = slot == 0 ? g.nameGunText3->text : g.nameGunText4->text;
        EXPECT_EQ(card, WeaponCatalogue::Category(14)->label);
        EXPECT_EQ(Text(slot == 0 ? g.ammoText3 : g.ammoText4), "4/8");

        player->rotY = 90;
        Click(slot == 0 ? g.weaponPickup1.Get() : g.weaponPickup2.Get());
        engine->StepFrames(2);
        Gun* taken = slot == 0 ? player->gun1 : player->gun2;
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->idGun, 14);
        EXPECT_EQ(player->currentGun, taken);
        EXPECT_EQ((slot == 0 ? player->gun2 : player->gun1)->idGun, kept);
        EXPECT_FALSE(ground) << "the whole ground gun is gone";
        const GunSetup setup{.idGun = 14, .levelGun = 3, .isSniper = true, .isPickupGun = true};
        const AmmoLoad refill = *StatFormula::Offline(setup).firstLoad;
        EXPECT_EQ(taken->currentAmmo, refill.currentAmmo);
        EXPECT_EQ(taken->maxAmmo, refill.maxAmmo);

        std::vector<GunItem*> ground2 = GroundGuns();
        ASSERT_EQ(ground2.size(), 1u);
        GunItem* old = ground2[0];
        EXPECT_EQ(old->idGun, dropped);
        const Transform& root = old->Root()->transform();
        EXPECT_FLOAT_EQ(root.position().y, kGunItemHeight);
        EXPECT_NEAR(root.position().x, player->transform().position().x, 1e-3f);
        EXPECT_NEAR(root.position().z, player->transform().position().z, 1e-3f);
        EXPECT_NEAR(root.eulerAngles().y, player->transform().eulerAngles().y, 0.1f);
        EXPECT_NEAR(root.eulerAngles().y, 90, 1);
        EXPECT_EQ(AmmoLoad(old->currentAmmo, old->maxAmmo), AmmoLoad()) << "the template's counts, not the old gun's";
        engine->DestroyImmediate(&old->Root()->gameObject());
    }
}

// C2: a ground gun that went away while the player stood in it (a destroyed volume
// reports no exit) clears the pickup; a press then does nothing.
TEST_F(SlotsTest, PickupOfAGroundGunThatIsGoneDoesNothing) {
    ParentGunItem* ground = Drop(14);
    ASSERT_TRUE(player->isCanPickup);
    ASSERT_TRUE(Shown(match().pickupGun1));
    engine->DestroyImmediate(&ground->gameObject());
    player->ButtonPickup();
    engine->StepFrames(2);
    EXPECT_FALSE(player->isCanPickup);
    EXPECT_EQ(player->idGunPickup, -1);
    EXPECT_FALSE(Shown(match().pickupGun1));
    EXPECT_FALSE(player->isPressButtonPickUp);
    EXPECT_EQ(player->gun1->idGun, 3);
    EXPECT_TRUE(GroundGuns().empty());
}

TEST_F(SlotsTest, LeavingOneVolumeWhileInAnotherClearsThePickup) {
    Drop(14, {0, 0, 0});
    ParentGunItem* second = Drop(16, {0.6f, 0, 0});
    ASSERT_TRUE(player->isCanPickup);
    EXPECT_EQ(player->idGunPickup, 16);
    second->transform().SetPosition({6, kGunItemHeight, 0}); // the player still stands in the first
    engine->StepFrames(3);
    EXPECT_FALSE(player->isCanPickup);
    EXPECT_EQ(player->idGunPickup, -1);
    EXPECT_FALSE(Shown(match().pickupGun1) || Shown(match().pickupGun2));
}

// C3: a pickup destroys the ground gun it belongs to, never a blind grandparent: an item
// placed straight under a map root (a template slip) takes nothing else with it.
TEST_F(SlotsTest, PickupOfALooseItemDestroysNothingAboveIt) {
    GameObject* map = engine->CreateGameObject("MapRoot");
    GameObject* ground = engine->Instantiate(NetworkTemplates::Of(*engine).GunItemTemplate(14));
    GameObject* item = &ground->GetComponentInChildren<GunItem>()->gameObject();
    item->transform().SetParent(&map->transform(), false);
    engine->DestroyImmediate(ground);
    engine->StepFrames(3);
    ASSERT_TRUE(player->isCanPickup);
    player->ButtonPickup();
    engine->StepFrames(2);
    EXPECT_EQ(player->gun1->idGun, 14);
    EXPECT_TRUE(engine->Find("MapRoot")) << "the map stays";
}

TEST_F(SlotsTest, ExportedSlotFields) {
    const FieldRegistry::Type* type = FieldRegistry::Find("Player");
    ASSERT_NE(type, nullptr);
    std::map<std::string, FieldValue> values;
    for (const FieldRegistry::Field& f : type->fields)
        values[f.name] = f.get(*player);
    EXPECT_EQ(values["gun1"], FieldValue(3));
    EXPECT_EQ(values["gun2"], FieldValue(9));
    EXPECT_EQ(values["currentGun"], FieldValue(3));
    EXPECT_EQ(values["idGunPickup"], FieldValue(-1));
    EXPECT_EQ(values["hp"], FieldValue(100.0f)) << "the character's own fields stay";
}

} // namespace
} // namespace bf::test
