// The kill feed, the kill banners, the red hit flash and the billboards, on one peer.
#include "MatchScene.h"

#include "match/BloodScreen.h"
#include "match/FaceCamera.h"
#include "match/NotificationKill.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

// Drives the controller's hit and kill feedback directly and watches what appears on the canvas as
// frames are stepped. Kill entries and banners are objects created under the canvas and removed by
// time, so most tests call a method, step a frame and then look the objects up again. The flash
// and its colour pulse are read from the image's colour at chosen times. The billboard and light
// tests use the same scene setup without the feed.
constexpr const char* kFeed = "Canvas/ListNotificationKill";

struct Feed : ::testing::Test {
    MatchScene game;
    G* match = nullptr;
    void SetUp() override {
        match = &game.Open("Deathmatch");
        // The tests index this list up to 21, its last valid index at 22 entries; the assertion
        // stops a test before it reads past the end.
        ASSERT_EQ(match->listIconGun.size(), 22u) << "the scene draws the weapon icons";
    }
    // Collects the feed's children afresh on each call, in child order, so index 0 is the oldest
    // entry. Call it again after stepping time, since expired entries leave the list.
    std::vector<GameObject*> Entries() {
        std::vector<GameObject*> out;
        for (Transform* child : game.At(kFeed)->transform().children())
            out.push_back(&child->gameObject());
        return out;
    }
    // Throws through at() when the feed has no entry i.
    NotificationKill& EntryAt(size_t i) { return *Entries().at(i)->GetComponent<NotificationKill>(); }
};

TEST_F(Feed, EachTypeHasItsStyleAndTheWeaponsIcon) {
    match->ShowKillNotification(1, "Ann", "Bob", 3);  // a victim of team 1: team 2's style
    match->ShowKillNotification(0, "Cid", "Dee", 21);
    match->ShowKillNotification(2, "Eve", "Fay", 0);  // no such type
    game.engine->StepFrames(1);
    // Three calls but two entries: type 2 adds nothing to the feed.
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[0]->name(), "NotificationTeam2UI");
    EXPECT_EQ(Entries()[1]->name(), "NotificationTeam1UI");
    const std::string feed = kFeed;
    EXPECT_EQ(game.TextOf(feed + "/#0/Killer"), "Ann");
    EXPECT_EQ(game.TextOf(feed + "/#0/Victim"), "Bob");
    // Without this the next two checks could pass with the same picture for both weapons.
    EXPECT_NE(match->listIconGun[3].texture, match->listIconGun[21].texture);
    EXPECT_EQ(EntryAt(0).iconGun->sprite.texture, match->listIconGun[3].texture);
    EXPECT_EQ(EntryAt(1).iconGun->sprite.texture, match->listIconGun[21].texture);
    EXPECT_EQ(EntryAt(1).idGun, 21);
}

TEST(FeedType, TheKillersTeamInADeathmatchElseTheFirstStyle) {
    struct Case {
        const char* scene;
        int victimTeam;
        int type;
    };
    // In a Deathmatch the type is the other team: victim 0 gives 1 and victim 1 gives 0. Elsewhere
    // it is 0 whatever the victim's team, even 1004.
    const Case cases[] = {{"Deathmatch", 0, 1}, {"Deathmatch", 1, 0}, {"BattleRoyale", 0, 0},
                          {"BattleRoyale", 1004, 0}, {"OfflineGameplay", 0, 0}};
    for (const Case& c : cases) {
        MatchScene game;
        EXPECT_EQ(game.Open(c.scene).KillNotificationType(c.victimTeam), c.type) << c.scene << " " << c.victimTeam;
    }
}

// The first entry starts at 0 s, the other two at 1 s. It is still there at about 3.4 s and gone
// at 3.6 s, when the others are 2.6 s old; one more second takes them past 3.5 s too.
TEST_F(Feed, NewestLastEachForThreeAndAHalfSeconds) {
    match->ShowKillNotification(0, "first", "a", 0);
    game.engine->StepSeconds(1);
    match->ShowKillNotification(0, "second", "b", 0);
    match->ShowKillNotification(1, "third", "c", 0);
    game.engine->StepFrames(1);
    ASSERT_EQ(Entries().size(), 3u);
    std::vector<float> y;
    for (GameObject* e : Entries())
        y.push_back(e->GetComponent<RectTransform>()->worldRect().center().y);
    EXPECT_GT(y[0], y[1]);
    EXPECT_GT(y[1], y[2]) << "each under the one before";
    EXPECT_EQ(EntryAt(2).namePlayerKill, "third");

    game.engine->StepSeconds(2.4f); // 3.4 s after the first
    EXPECT_EQ(Entries().size(), 3u);
    game.engine->StepSeconds(0.2f);
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(EntryAt(0).namePlayerKill, "second");
    // The second entry now stands exactly where the first one stood, so the layout closes the gap.
    EXPECT_FLOAT_EQ(Entries()[0]->GetComponent<RectTransform>()->worldRect().center().y, y[0])
        << "the rest move up";
    game.engine->StepSeconds(1);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(Feed, NamesFromPeersAreShortAndPrintable) {
    struct Case {
        const char* sent;
        const char* shown;
    };
    // Names are cut to 12 characters, counted as characters and not bytes: the 13 accented letters
    // lose just the last one, and PLAYER#99999 fits exactly. Tab, newline, escape and 0x7f are
    // dropped, but the printable [2J after the escape stays.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKL"},
        {"a\tb\nc\x1b[2J\x7f", "abc[2J"},
        {"ÄÖÜäöüßéèêëïî", "ÄÖÜäöüßéèêëï"},
        {"PLAYER#99999", "PLAYER#99999"},
        {"", ""},
    };
    for (const Case& c : cases) {
        match->ShowKillNotification(0, c.sent, c.sent, 0);
        game.engine->StepFrames(1);
        // Entries from earlier cases are still in the feed, as each case takes one frame, so the
        // newest is the last.
        NotificationKill& entry = EntryAt(Entries().size() - 1);
        EXPECT_EQ(entry.namePlayerKill, c.shown);
        EXPECT_EQ(entry.namePlayerToBeKilledText->text, c.shown);
    }
}

TEST_F(Feed, BannersAndTheFlashTakeNoTouches) {
    match->ShowKillNotification(0, "a", "b", 0);
    match->HandleShowKillUI(1);
    game.engine->StepFrames(1);
    std::vector<GameObject*> roots = {Entries()[0], match->handleKillUI, game.At("Canvas/BloodScreen")};
    // The true argument takes in inactive children, so a graphic that is shown later is covered
    // too.
    for (GameObject* root : roots)
        for (Graphic* g : root->GetComponentsInChildren<Graphic>(true))
            EXPECT_FALSE(g->raycastTarget) << root->name() << "/" << g->gameObject().name();
}

TEST_F(Feed, ANewBannerReplacesTheOldAfterATenthOfASecond) {
    match->HandleShowKillUI(0);
    game.engine->StepFrames(1);
    GameObject* first = match->handleKillUI;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "KillNormalUI");
    EXPECT_EQ(first->transform().parent(), &game.At("Canvas")->transform());
    // Shorter than the 2 s a banner stays, so the first one is still up when the second is asked
    // for.
    game.engine->StepSeconds(1);

    match->HandleShowKillUI(1);
    game.engine->StepFrames(1);
    EXPECT_EQ(game.At("Canvas")->transform().Find("KillNormalUI"), nullptr) << "the old banner goes at once";
    // Between the two banners there is a gap of a tenth of a second with neither on the canvas.
    EXPECT_EQ(game.At("Canvas")->transform().Find("KillHeadshotUI"), nullptr);
    game.engine->StepSeconds(0.1f);
    ASSERT_NE(match->handleKillUI.Get(), nullptr);
    EXPECT_EQ(match->handleKillUI->name(), "KillHeadshotUI");
    // Now about 2.0 s after the call but only 1.9 s after the banner appeared; the next 0.2 s
    // takes it past its 2 s.
    game.engine->StepSeconds(1.9f);
    EXPECT_NE(match->handleKillUI.Get(), nullptr);
    game.engine->StepSeconds(0.2f);
    EXPECT_EQ(match->handleKillUI.Get(), nullptr) << "a banner stays for 2 s";
}

TEST(HitFlash, RisesInAFifthOfASecondAndClearsByOnePointSixFive) {
    MatchScene game;
    G& match = game.Open("OfflineGameplay");
    Image* red = game.At("Canvas/BloodScreen")->GetComponent<Image>();
    constexpr float kFrame = 0.025f;
    auto stepTo = [&](float& now, float t) {
        // Stops within half a frame of t, so rounding in the summed frame times can't add or lose
        // a frame: reaching 0.1 s from 0 takes exactly four frames of 0.025 s.
        for (; now + kFrame / 2 < t; now += kFrame)
            game.engine->Frame(kFrame);
    };
    struct Sample {
        float t;
        float opacity;
    };
    // Opacity climbs from 0 to 1 in 0.2 s, then falls evenly over 0.45 s. Halfway down is 0.2 +
    // 0.225 = 0.425 s, and it is clear at 0.65 s, while the flash still counts as active.
    const Sample samples[] = {{0.1f, 0.5f}, {0.2f, 1.0f}, {0.425f, 0.5f}, {0.65f, 0.0f}};
    float now = 0;
    match.PlayBloodScreen();
    for (const Sample& s : samples) {
        stepTo(now, s.t);
        EXPECT_NEAR(red->color.a, s.opacity, 0.01f) << "at " << s.t;
        EXPECT_TRUE(match.isActiveBloodScreen);
    }
    stepTo(now, 0.7f + kFrame); // the frame that reaches 0.7 s (summed frame times fall just short)
    EXPECT_FALSE(match.isActiveBloodScreen) << "over at 0.7 s";
    EXPECT_EQ(match.timeBloodScreen, 0.0f);

    // A hit at 0.3 s of a new flash starts it over.
    now = 0;
    match.PlayBloodScreen();
    stepTo(now, 0.3f);
    // 0.1 s into the 0.45 s fall, which gives about 0.78.
    EXPECT_NEAR(red->color.a, 1 - 0.1f / 0.45f, 0.01f);
    match.PlayBloodScreen();
    // Times below count from the second hit.
    now = 0;
    stepTo(now, 0.1f);
    EXPECT_NEAR(red->color.a, 0.5f, 0.01f);
    stepTo(now, 0.65f);
    // Had the second hit not reset the timer, the flash would have ended 0.7 s after the first.
    EXPECT_TRUE(match.isActiveBloodScreen) << "0.95 s after the first hit";
    EXPECT_NEAR(red->color.a, 0.0f, 0.01f);
}

TEST(HitFlash, TheColourPulsesDownToEightyAndBack) {
    MatchScene game;
    game.Open("OfflineGameplay");
    Image* red = game.At("Canvas/BloodScreen")->GetComponent<Image>();
    auto* pulse = red->GetComponent<BloodScreen>();
    // Starts the pulse from a known point, so its lowest value, 80/255 or about 0.31, falls near
    // 0.3 s and full brightness near 0.6 s.
    pulse->time1 = 0;
    game.engine->StepSeconds(0.3f - 0.5f / 120);
    EXPECT_NEAR(red->color.g, 80.0f / 255, 0.01f);
    EXPECT_EQ(red->color.r, red->color.b);
    game.engine->StepSeconds(0.3f);
    EXPECT_NEAR(red->color.r, 1.0f, 0.02f);
}

TEST(Billboard, TurnsItsBackToTheLocalPlayersCameraUpright) {
    MatchScene game;
    G& match = game.Open("OfflineGameplay");
    GameObject* label = game.engine->CreateGameObject("Label");
    label->transform().SetPosition({0, 2, 5});
    label->transform().SetEulerAngles({30, 0, 0});
    label->AddComponent<FaceCamera>();
    game.engine->StepFrames(2);
    EXPECT_NEAR(label->transform().eulerAngles().x, 30, 1e-3f) << "idle until the local player exists";

    StandInCharacter* player = game.AddCharacter(0, false, "Player");
    GameObject* camera = game.engine->CreateGameObject("Camera", &player->transform());
    camera->transform().SetLocalPosition({3, 6, -5});
    match.mainPlayer = player;
    game.engine->StepFrames(1);
    // Points from the camera to the label, the direction the label's forward should take on the
    // ground plane.
    const Vector3 away = label->transform().position() - camera->transform().position();
    const Vector3 forward = label->transform().forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f) << "no tilt about its own x axis";
    // A zero cross product in x and z means parallel or opposite; the positive dot product below
    // rules out opposite.
    EXPECT_NEAR(forward.x * away.z - forward.z * away.x, 0, 1e-4f);
    EXPECT_GT(forward.x * away.x + forward.z * away.z, 0) << "facing away from the camera";
}

TEST(MainLight, ItsRemovalIsSafeTwice) {
    MatchScene game;
    G& match = game.Open("Deathmatch");
    ASSERT_NE(match.mainDirectionalLight.Get(), nullptr);
    match.DestroyMainDirectionalLight();
    game.engine->StepFrames(1);
    EXPECT_EQ(game.engine->Find("Directional Light"), nullptr);
    match.DestroyMainDirectionalLight(); // the second wiring after a respawn
    game.engine->StepFrames(1);
}

} // namespace
} // namespace bf::test
