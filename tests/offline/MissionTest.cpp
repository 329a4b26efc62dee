/*
 * Checks the rules for what a mission is played around: objects to protect, caged captives and
 * supply props. A typical test starts a level, whose number picks the mission, steps a second so
 * that the local player has joined, and stops the waves so that new zombies do not disturb the
 * result. It then hurts, bumps or visits an object directly, steps past the time limit in question
 * and reads fields, texts and bar widths. RescueStage bundles this set-up for the captive tests.
 */
#include <fmt/format.h>

#include "OfflineGame.h"
#include "character/Player.h"
#include "offline/Cage.h"
#include "offline/Captive.h"
#include "offline/ProtectObject.h"
#include "offline/SupportProp.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "weapons/Gun.h"

namespace bf::test {
namespace {

constexpr float kFrame = 1.0f / 60;

GameObject* MapRoot(OfflineGame& game) { return game.match().listMap[static_cast<size_t>(game.rooms().idMap)]; }
Player* LocalPlayer(OfflineGame& game) { return dynamic_cast<Player*>(game.match().mainPlayer.Get()); }
// A missing text yields a marker that matches no expected value, so the comparison fails readably
// instead of crashing.
std::string TextOf(const Ref<Text>& text) { return text ? text->text : "<none>"; }

// --- Protected objects ------------------------------------------------------------------

std::vector<ProtectObject*> Objects(OfflineGame& game) {
    // A missing object keeps its place as null, so the indices still agree with the match's own
    // list.
    std::vector<ProtectObject*> found;
    for (const Ref<GameObject>& go : game.match().listProtectObject)
        found.push_back(go ? go->GetComponent<ProtectObject>() : nullptr);
    return found;
}

TEST(ProtectObject, HealthFollowsTheLevelUpToItsCap) {
    // Level 2 gives 1000 + 2 * 25 = 1050 and level 10 gives 1250; level 42 would reach 2050 and is
    // held at 2000.
    const std::pair<int, float> rows[] = {{2, 1050}, {10, 1250}, {42, 2000}};
    for (auto [level, hp] : rows) {
        SCOPED_TRACE(level);
        OfflineGame game;
        game.Start("Level", level);
        game.engine->StepFrames(1);
        for (ProtectObject* o : Objects(game)) {
            ASSERT_TRUE(o);
            EXPECT_EQ(o->hp, hp);
            EXPECT_EQ(o->maxHP, hp);
            EXPECT_EQ(TextOf(o->hpText), fmt::format("{}/{}", hp, hp));
            EXPECT_NEAR(o->bar->sizeDelta.x, 1215, 0.01f);
        }
    }
}

TEST(ProtectObject, ASwingThroughItsTriggerWearsItDownAndThePanelFollows) {
    OfflineGame game;
    game.Start("Level", 10);
    game.engine->StepSeconds(1, kFrame);
    game.StopWaves();
    game.match().mainPlayer = nullptr; // nobody to pull the zombie away
    ProtectObject* object = Objects(game).at(1);
    const Vector3 at = object->transform().position() + Vector3(4.5f, 0, 0);
    Enemy* zombie = game.Place("Zombie1", at);
    zombie->protectObject = &object->gameObject();
    game.engine->StepSeconds(0.5f, kFrame);
    EXPECT_EQ(zombie->target.Get(), &object->gameObject());
    EXPECT_EQ(zombie->distanceAttack, 6);
    EXPECT_EQ(object->hp, 1250 - 20) << "the first swing at once, 20 at level 10";
    // A zombie swings every 2 s and the first swing came at once, so 2.5 s in all holds two: 1250
    // - 2 * 20 = 1210.
    game.engine->StepSeconds(2, kFrame);
    EXPECT_EQ(object->hp, 1250 - 40) << "the box leaves and enters again each swing";
    EXPECT_EQ(TextOf(object->hpText), "1210/1250");
    // The HUD panel has its own bar, which must match the bar of the object itself: 1215 * 0.968,
    // about 1176.
    RectTransform* display = ChildAt(game.match().offlineUI.Get(), 5, 1, 2, 0)->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(display->sizeDelta.x, object->bar->sizeDelta.x);
    EXPECT_NEAR(object->bar->sizeDelta.x, 1215 * 1210 / 1250.0f, 0.01f);
}

TEST(ProtectObject, TheMissionIsLostOnlyWhenTheLastObjectFallsAndZombiesMoveOn) {
    OfflineGame game;
    G& match = game.Start("Level", 10);
    game.engine->StepSeconds(1, kFrame);
    game.StopWaves();
    game.match().mainPlayer = nullptr;
    std::vector<ProtectObject*> objects = Objects(game);
    ASSERT_EQ(objects.size(), 2u);
    Enemy* zombie = game.Place("Zombie1", objects[0]->transform().position() + Vector3(4.5f, 0, 0));
    zombie->protectObject = &objects[0]->gameObject();

    objects[0]->TakeHit(5000);
    EXPECT_TRUE(objects[0]->isDestroy);
    EXPECT_EQ(objects[0]->hp, 0);
    Transform& t = objects[0]->transform();
    // The parts are found by position from the end, so children added in front do not matter: the
    // last is the wreck, and the two before it are hidden at the fall.
    const int n = t.childCount();
    EXPECT_TRUE(t.GetChild(n - 1)->gameObject().activeSelf()) << "the wreck shows";
    EXPECT_FALSE(t.GetChild(n - 2)->gameObject().activeSelf());
    EXPECT_FALSE(t.GetChild(n - 3)->gameObject().activeSelf());
    EXPECT_EQ(TextOf(objects[0]->hpText), "0/1250");
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing) << "one object still stands";
    // A second fall counted for the same object would bring the total to two and end the match
    // while the other still stands.
    objects[0]->TakeHit(20);
    EXPECT_EQ(objects[0]->hp, -20) << "a fallen object takes no further part";
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing);

    game.engine->StepSeconds(0.5f, kFrame);
    EXPECT_EQ(zombie->protectObject.Get(), &objects[1]->gameObject()) << "the next one standing";

    objects[1]->TakeHit(5000);
    EXPECT_EQ(match.statusGame, G::StatusGame::End);
    EXPECT_FALSE(match.isOfflineWin);
}

// --- Captives -----------------------------------------------------------------------------

struct RescueStage {
    OfflineGame game;
    Player* player = nullptr;
    Captive* captive = nullptr;
    Cage* cage = nullptr;
    explicit RescueStage(int level = 1) {
        game.Start("Level", level);
        game.engine->StepSeconds(1, kFrame);
        game.StopWaves();
        player = LocalPlayer(game);
        // The first captive is child 0 of the map's child 1, and its cage is its own child 1.
        // Either may come out null, so the tests that use them assert them first.
        GameObject* go = ChildAt(MapRoot(game), 1, 0);
        captive = go ? go->GetComponent<Captive>() : nullptr;
        cage = captive ? ChildAt(go, 1)->GetComponent<Cage>() : nullptr;
    }
    // The player bumps into the cage from one side.
    void Bump() {
        const Vector3 c = cage->transform().position();
        // Moves in from x + 1.1 by 0.02 a frame, since one big jump could skip the contact. Step
        // 55 reaches the centre and step 59 ends just beyond it at -0.08; the loop stops once the
        // captive is free.
        for (int i = 0; i < 60 && captive->isArrested; ++i) {
            OfflineGame::Teleport(*player, c + Vector3(1.1f - 0.02f * static_cast<float>(i), 0.05f, 0));
            game.engine->StepSeconds(kFrame, kFrame);
        }
    }
};

TEST(Captive, CagedItHoldsItsPoseAndAgainAfterTheRootIsShownAgain) {
    RescueStage s;
    ASSERT_TRUE(s.captive && s.cage);
    Animator* a = s.captive->animator;
    EXPECT_EQ(a->GetInteger("Animation_int"), 4);
    EXPECT_EQ(a->GetInteger("WeaponType_int"), 0);
    EXPECT_TRUE(s.captive->isArrested);
    // Spoils the pose, so that only a reset on showing the root again can bring back 4, 0 and 0.
    a->SetInteger("Animation_int", 0);
    a->SetInteger("WeaponType_int", 3);
    a->SetFloat("Head_Horizontal_f", 0.5f);
    MapRoot(s.game)->SetActive(false);
    MapRoot(s.game)->SetActive(true);
    EXPECT_EQ(a->GetInteger("Animation_int"), 4);
    EXPECT_EQ(a->GetInteger("WeaponType_int"), 0);
    EXPECT_EQ(a->GetFloat("Head_Horizontal_f"), 0);
    s.game.engine->StepSeconds(3, kFrame);
    EXPECT_TRUE(s.captive->isArrested) << "nothing opens the cage but a player";
    EXPECT_EQ(s.captive->agent->speed(), 0);
}

TEST(Captive, APlayerBumpingTheCageFreesItAndItFollowsOnceASecond) {
    RescueStage s;
    ASSERT_TRUE(s.captive && s.cage && s.player);
    GameObject* hint = ChildAt(s.game.match().offlineUI.Get(), 4, 2);
    EXPECT_FALSE(hint->activeSelf());
    s.Bump();
    ASSERT_FALSE(s.captive->isArrested) << "a solid contact with the player";
    EXPECT_TRUE(s.cage->isOpened());
    s.game.engine->StepSeconds(0.1f, kFrame);
    EXPECT_FALSE(s.cage->gameObject().activeSelf()) << "shrunk and hidden after 0.04 s";
    EXPECT_EQ(s.captive->target.Get(), &s.player->gameObject());
    EXPECT_EQ(s.captive->animator->GetInteger("Animation_int"), 0);
    EXPECT_TRUE(hint->activeSelf());

    // Close by it stands; once the player is away it walks after it.
    s.game.engine->StepSeconds(1.1f, kFrame);
    // The 1.1 s just stepped is longer than the once-a-second check, so the captive has looked at
    // the distance and chosen to stay.
    EXPECT_EQ(s.captive->agent->speed(), 0);
    EXPECT_EQ(s.captive->animator->GetFloat("Speed_f"), 0);
    Vector3 away = s.captive->transform().position() + Vector3(0, 0, 8);
    s.game.engine->Get<NavMesh>()->SamplePosition(away, 4, away);
    OfflineGame::Teleport(*s.player, away);
    s.game.engine->StepSeconds(1.05f, kFrame);
    EXPECT_EQ(s.captive->agent->speed(), 5);
    EXPECT_FLOAT_EQ(s.captive->animator->GetFloat("Speed_f"), 0.3f);
    // 3 s at speed 5 could cover 15 units, more than the way there, so this also shows that it
    // stops near the player.
    s.game.engine->StepSeconds(3, kFrame);
    EXPECT_LE(Vec3::Distance(s.captive->transform().position(), away), 3.5f);
}

TEST(Captive, TheLastCaptiveAtTheHelicopterWinsAtOnceAndEachPaysFifty) {
    RescueStage s(9); // two captives
    G& match = s.game.match();
    ASSERT_EQ(match.maxRescue, 2);
    GameObject* heli = s.game.engine->FindWithTag("Helicopter");
    ASSERT_TRUE(heli);
    const int money = match.money;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Captive* c = ChildAt(MapRoot(s.game), 1, i)->GetComponent<Captive>();
        // Freed directly, without its cage; one frame lets it react before it is moved.
        c->isArrested = false;
        s.game.engine->StepFrames(1);
        // Agent and transform are both moved, so the agent does not pull the body back to its old
        // place.
        c->agent->Warp(heli->transform().position());
        c->transform().SetPosition(heli->transform().position());
        s.game.engine->StepSeconds(0.1f, kFrame);
        EXPECT_TRUE(c->isDisable);
        EXPECT_EQ(match.countRescue, i + 1);
        EXPECT_EQ(TextOf(match.rescuePortalText), i == 0 ? "01" : "02");
        EXPECT_EQ(c->animator->GetInteger("Animation_int"), 4);
        EXPECT_EQ(match.statusGame, i == 0 ? G::StatusGame::Playing : G::StatusGame::End);
    }
    EXPECT_TRUE(match.isOfflineWin);
    EXPECT_EQ(match.money - money, 100);
}

// --- Supply props -------------------------------------------------------------------------

TEST(SupportProp, HealthAndAmmunitionPropsAsATable) {
    OfflineGame game;
    game.Start("Level", 0);
    game.engine->StepSeconds(1, kFrame);
    game.StopWaves();
    Player* player = LocalPlayer(game);
    ASSERT_TRUE(player);
    SupportProp *hp = nullptr, *ammo = nullptr;
    for (SupportProp* p : game.engine->FindObjectsOfType<SupportProp>())
        (p->type == SupportProp::Type::HP ? hp : ammo) = p;
    ASSERT_TRUE(hp && ammo);
    // Must lie outside both triggers, as each visit relies on leaving so that the next one enters
    // again.
    const Vector3 home = player->transform().position();
    // The player walks into the prop's trigger and out again.
    auto visit = [&](SupportProp* prop) {
        OfflineGame::Teleport(*player, prop->transform().position());
        game.engine->StepSeconds(0.1f, kFrame);
        OfflineGame::Teleport(*player, home);
        game.engine->StepSeconds(0.1f, kFrame);
    };
    struct Row {
        const char* what;
        SupportProp* prop;
        float hp, armor;            // before the visit
        float hpAfter, armorAfter;
        bool readyAfter;
    };
    // The order matters: the first row must leave the health prop ready, as the second uses it up
    // and no wait between rows lets it recharge.
    const Row rows[] = {
        {"health prop at full health stays ready", hp, 100, 40, 100, 40, true},
        {"health prop heals and leaves the armor", hp, 30, 40, 100, 40, false},
        {"ammunition prop refills the armor", ammo, 30, 10, 30, 100, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        player->hp = r.hp;
        player->armor = r.armor;
        visit(r.prop);
        EXPECT_EQ(player->hp, r.hpAfter);
        EXPECT_EQ(player->armor, r.armorAfter);
        EXPECT_EQ(r.prop->isReady, r.readyAfter);
    }
    ASSERT_FALSE(ammo->isReady);

    // Both guns emptied come back full from the stored level, and so do their HUD counts.
    game.engine->StepSeconds(121, 0.1f);
    ASSERT_TRUE(ammo->isReady);
    Gun* guns[] = {player->gun1.Get(), player->gun2.Get()};
    Text* texts[] = {game.match().ammoText1.Get(), game.match().ammoText2.Get()};
    ASSERT_TRUE(guns[0] && guns[1] && texts[0] && texts[1]);
    // Stored stats of the two weapons: a magazine of 12 + 2 a level, 60 + 10 a level in
    // all, at level 3: 18 in the magazine and 72 in reserve.
    for (Gun* gun : guns) {
        // Keys are the stat's name followed by the gun's id. The total at level 3 is 90, and the
        // 18 in the magazine comes out of it, which leaves 72.
        const std::string id = std::to_string(gun->idGun);
        game.store.SetFloat("AmmoMin" + id, 12);
        game.store.SetFloat("UnitAmmo" + id, 2);
        game.store.SetFloat("MaxAmmoMin" + id, 60);
        game.store.SetFloat("UnitMaxAmmo" + id, 10);
        game.store.SetInt("LevelWeapon" + id, 3);
        gun->currentAmmo = 0;
        gun->maxAmmo = 0;
    }
    // Blanked, so the expected 18/72 can only come from this refill.
    for (Text* text : texts)
        text->text = "";
    visit(ammo);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guns[i]->currentAmmo, 18);
        EXPECT_EQ(guns[i]->maxAmmo, 72);
        EXPECT_EQ(texts[i]->text, "18/72");
    }
    game.engine->StepSeconds(60, 0.1f);
    // The bar fills with the recharge: about 60.3 of 120 s gives half of 1215, around 611, with 1
    // percent of slack for the exact moment of the pick-up.
    EXPECT_NEAR(ammo->bar->sizeDelta.x, 1215 * 60.3f / 120, 1215 * 0.01f);
    player->armor = 0;
    visit(ammo);
    EXPECT_EQ(player->armor, 0) << "not ready while recharging";
    // Adds up to just over 120 s since the refill, so this also shows that the visit in between
    // did not start the recharge again.
    game.engine->StepSeconds(60, 0.1f);
    EXPECT_TRUE(ammo->isReady) << "ready again after 120 s";
    EXPECT_NEAR(ammo->bar->sizeDelta.x, 1215, 1215 * 0.01f);
}

} // namespace
} // namespace bf::test
