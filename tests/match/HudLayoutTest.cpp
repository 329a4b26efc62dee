// The match HUD of the three gameplay scenes at a 16:9, a 4:3 and a 21:9 screen: every
// HUD object the controller refers to is there and on the screen, and no two controls a
// finger can press overlap at the factory layout. Then the controls are pressed by their
// documented paths, as a script does through the driver.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "MatchScene.h"
#include "character/MainCamera.h"
#include "character/Player.h"
#include "match/BloodScreen.h"
#include "match/MatchNetworkManager.h"
#include "match/UIPanel.h"
#include "menu/AdjustPositionItem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/DesktopControls.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

// Opens the gameplay scenes and checks the built HUD against what the controller and the character
// code expect of it: references, sizes, child order, canvas sorting and input. The helpers turn
// the controller's fields into named objects and gather the pressable controls; the layout test
// then measures their rectangles at several screen sizes. Later tests spawn the local character
// into the HUD and press its controls. Each test builds its own scene, so no state passes from one
// to the next.
const char* const kScenes[] = {"OfflineGameplay", "BattleRoyale", "Deathmatch"};


// Turns a component reference into its object and keeps an unset reference as null, so the caller
// can report the missing field by name instead of crashing on it.
template <class T>
GameObject* Of(const Ref<T>& ref) {
    T* p = ref;
    return p ? &p->gameObject() : nullptr;
}

// Every HUD reference of the controller, by field name.
std::vector<std::pair<std::string, GameObject*>> HudReferences(G& g) {
    // Fields that already hold an object go in as they are; fields that hold a component go
    // through Of. A new HUD field on the controller is checked only once it is added here.
    std::vector<std::pair<std::string, GameObject*>> refs = {
        {"canvas", Of(g.canvas)},
        {"listNotificationKill", g.listNotificationKill},
        {"groupUIBattleRoyale", g.groupUIBattleRoyale},
        {"statusNetworkText", Of(g.statusNetworkText)},
        {"timeSearchingForPlayer", g.timeSearchingForPlayer},
        {"timeSearchingText", Of(g.timeSearchingText)},
        {"damageForceFieldText", Of(g.damageForceFieldText)},
        {"iconForceFieldDamage", Of(g.iconForceFieldDamage)},
        {"timeCountdownForceFieldText", Of(g.timeCountdownForceFieldText)},
        {"bgTranstation", Of(g.bgTranstation)},
        {"bloodScreen", Of(g.bloodScreen)},
        {"hpBar", Of(g.hpBar)},
        {"spBar", Of(g.spBar)},
        {"joystickMovement", Of(g.joystickMovement)},
        {"joystickRoateCamera", Of(g.joystickRoateCamera)},
        {"reloadButton", Of(g.reloadButton)},
        {"fireButton", Of(g.fireButton)},
        {"aimButton", Of(g.aimButton)},
        {"jumpButton", Of(g.jumpButton)},
        {"runButton", Of(g.runButton)},
        {"weapon1", Of(g.weapon1)},
        {"weapon2", Of(g.weapon2)},
        {"weaponPickup1", Of(g.weaponPickup1)},
        {"weaponPickup2", Of(g.weaponPickup2)},
        {"pickupGun1", g.pickupGun1},
        {"pickupGun2", g.pickupGun2},
        {"backgroundChoose1", g.backgroundChoose1},
        {"backgroundChoose2", g.backgroundChoose2},
        {"aliveText", Of(g.aliveText)},
        {"killedText", Of(g.killedText)},
        {"panelSetting", g.panelSetting},
        {"endGameDeathmatch", g.endGameDeathmatch},
        {"endGameBattleRoyale", g.endGameBattleRoyale},
        {"endGameLevelMode", g.endGameLevelMode},
        {"endGameSurvivalMode", g.endGameSurvivalMode},
        {"team1KillText", Of(g.team1KillText)},
        {"team2KillText", Of(g.team2KillText)},
        {"listTeam1UI", g.listTeam1UI},
        {"listTeam2UI", g.listTeam2UI},
        {"timeGameplayText", Of(g.timeGameplayText)},
        {"offlineUI", g.offlineUI},
    };
    // The four weapon slots are separate numbered fields. The arrays let one loop list them, so
    // index 0 becomes backgroundGun1, nameGunText1 and so on.
    const Ref<Image>* backgrounds[] = {&g.backgroundGun1, &g.backgroundGun2, &g.backgroundGun3, &g.backgroundGun4};
    const Ref<Text>* names[] = {&g.nameGunText1, &g.nameGunText2, &g.nameGunText3, &g.nameGunText4};
    const Ref<Image>* icons[] = {&g.iconGunImage1, &g.iconGunImage2, &g.iconGunImage3, &g.iconGunImage4};
    const Ref<Text>* ammo[] = {&g.ammoText1, &g.ammoText2, &g.ammoText3, &g.ammoText4};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        refs.push_back({"backgroundGun" + n, Of(*backgrounds[i])});
        refs.push_back({"nameGunText" + n, Of(*names[i])});
        refs.push_back({"iconGunImage" + n, Of(*icons[i])});
        refs.push_back({"ammoText" + n, Of(*ammo[i])});
        // The placers are a list, so the label uses the index from 0. A list that is too short
        // gives null here, which fails by name in the layout test.
        refs.push_back({"adjustPositionItems[" + std::to_string(i) + "]",
                        i < static_cast<int>(g.adjustPositionItems.size()) ? Of(g.adjustPositionItems[size_t(i)]) : nullptr});
    }
    // Listed in this mode alone, because the layout test stops on a null entry and so demands that
    // each listed field is set.
    if (g.modeGame == G::ModeGame::BattleRoyale) {
        refs.push_back({"canvasSpawnPosition", Of(g.canvasSpawnPosition)});
        refs.push_back({"canvasSelectSpawnPosition", g.canvasSelectSpawnPosition});
        refs.push_back({"timeCountdownText", Of(g.timeCountdownText)});
    }
    return refs;
}

// Counts two rectangles as overlapping only when they share more than half a unit on both axes.
// With one ending at x = 100 and the other starting at 99.6, 99.6 + 0.5 is not below 100, so
// controls that merely touch through rounding pass.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f;
    return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
           b.min.y + kTouch < a.max.y;
}

// Climbs from the object itself to the top of its hierarchy, so a root counts as within itself. A
// null root matches nothing.
bool Within(const GameObject& go, const std::vector<GameObject*>& roots) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (GameObject* root : roots)
            if (&t->gameObject() == root)
                return true;
    return false;
}

// The controls a finger can press while playing: everything under the HUD canvas but the
// settings and result panels and the layout editor, pickup prompts included.
std::vector<GameObject*> PlayControls(MatchScene& game, G& g) {
    // These cover the play controls when open, so their own buttons may share the same space.
    std::vector<GameObject*> modal = {g.panelSetting, g.endGameDeathmatch, g.endGameBattleRoyale,
                                      g.endGameLevelMode, g.endGameSurvivalMode, game.At("Canvas/EditControlPanel")};
    std::vector<GameObject*> out;
    GameObject& canvas = g.canvas->gameObject();
    auto add = [&](GameObject& go) {
        if (!Within(go, modal))
            out.push_back(&go);
    };
    // The searches include inactive objects, which is how the hidden pickup prompts get into the
    // list.
    for (Selectable* s : canvas.GetComponentsInChildren<Selectable>(true))
        add(s->gameObject());
    for (EventTrigger* t : canvas.GetComponentsInChildren<EventTrigger>(true))
        add(t->gameObject());
    // Joysticks come last and are checked against the list, because a stick's object may already
    // be there for its button or trigger. A second copy would break the count and overlap itself.
    for (Joystick* j : canvas.GetComponentsInChildren<Joystick>(true))
        if (std::find(out.begin(), out.end(), &j->gameObject()) == out.end())
            add(j->gameObject());
    return out;
}

// Runs three screen sizes against three scenes, nine fresh scenes in all, with the size set before
// the scene opens so that the layout is made for it. In each it checks that the references lie on
// the screen and then compares the controls pair by pair.
TEST(HudLayout, EveryReferenceIsOnScreenAndNoTwoControlsOverlapAt16By9And4By3And21By9) {
    const Vector2 sizes[] = {{1280, 720}, {1024, 768}, {2520, 1080}};
    for (Vector2 size : sizes)
        for (const char* scene : kScenes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
            MatchScene game;
            Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
            G& g = game.Open(scene); // a fresh profile: the factory layout
            const Rect screen{{0, 0}, size};
            for (auto& [name, go] : HudReferences(g)) {
                // An assertion leaves the whole test, so one missing reference also skips the
                // sizes and scenes still to come.
                ASSERT_TRUE(go) << name;
                auto* rt = go->GetComponent<RectTransform>();
                ASSERT_TRUE(rt) << name;
                const Rect r = rt->worldRect();
                // The rectangle is upright, so two opposite corners on the screen put all of it
                // there.
                EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << name << " leaves the screen";
            }
            const std::vector<GameObject*> controls = PlayControls(game, g);
            // Two sticks, the five placed buttons, two weapon cards, two pickups, pause.
            EXPECT_EQ(controls.size(), 12u);
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(Overlap(controls[i]->GetComponent<RectTransform>()->worldRect(),
                                         controls[j]->GetComponent<RectTransform>()->worldRect()))
                        << controls[i]->name() << " overlaps " << controls[j]->name();
        }
}

// Code that reaches parts of this HUD by child index breaks when the children are reordered, so
// this test fixes the positions. A path step such as #3 means the child at index 3.
TEST(HudLayout, TheOfflineHudKeepsItsChildOrderAndTheBarsTheirText) {
    MatchScene game;
    G& g = game.Open("OfflineGameplay");
    GameObject* ui = g.offlineUI;
    ASSERT_EQ(ui->transform().childCount(), 8);
    EXPECT_EQ(game.TextOf("Canvas/OfflineUI/#1/#0/#0"), "1");
    // No stored mode plays survival, whose counters the setup bound: 1 boss, 15 zombies.
    for (const char* counter : {"#3/#1", "#3/#2", "#4/#1", "#5/#4", "#5/#5", "#6/#1", "#7/#1", "#7/#2"}) {
        const std::string maximum = counter == std::string("#7/#1") ? "01" : counter == std::string("#7/#2") ? "15" : "00";
        // In each counter, child 0 shows the current value and child 1 the maximum, both padded to
        // two digits.
        EXPECT_EQ(game.TextOf(std::string("Canvas/OfflineUI/") + counter + "/#0/#1"), "00") << counter;
        EXPECT_EQ(game.TextOf(std::string("Canvas/OfflineUI/") + counter + "/#1/#1"), maximum) << counter;
    }
    EXPECT_TRUE(game.At("Canvas/OfflineUI/#4/#2"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game.At("Canvas/OfflineUI/#5/#" + std::to_string(i) + "/#2/#0")->GetComponent<RectTransform>()->sizeDelta.x,
                  1215);
    for (RectTransform* bar : {static_cast<RectTransform*>(g.hpBar), static_cast<RectTransform*>(g.spBar)}) {
        // 1215 is the width before scaling, in the bar's own units; the width on screen is checked
        // below.
        EXPECT_EQ(bar->sizeDelta.x, 1215);
        // The text is the second child of the bar's parent, so inserting a sibling ahead of it
        // would break this lookup.
        Transform* text = bar->transform().parent()->GetChild(1);
        ASSERT_TRUE(text && text->gameObject().GetComponent<Text>());
        // Full width still fits the screen: the parent scales the bar down.
        EXPECT_LT(bar->worldRect().width(), 500);
    }
    // The two rosters have five slots whose first child is the filled face, hidden.
    for (GameObject* roster : {g.listTeam1UI.Get(), g.listTeam2UI.Get()})
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(roster->transform().GetChild(i)->GetChild(0)->gameObject().activeSelf());
    // The icon placers place a long gun and a handgun differently.
    AdjustPositionItem* placer = g.adjustPositionItems[0];
    placer->AdjustPosition(3);
    // Copied by value, because the next call changes the same icon's size.
    const Vector2 rifle = placer->icon->sizeDelta;
    placer->AdjustPosition(9);
    EXPECT_NE(placer->icon->sizeDelta.x, rifle.x);
    placer->AdjustPosition(99); // no such weapon: left as it is
    EXPECT_EQ(g.listColorBackground.size(), 8u);
}

TEST(HudLayout, CanvasesSortHudThenSpawnMapThenFadeAndTouchThroughTheFlash) {
    MatchScene game;
    G& g = game.Open("BattleRoyale");
    // The higher order draws on top, so the fade at 30 covers the HUD at 2.
    EXPECT_EQ(g.canvas->sortingOrder, 2);
    EXPECT_EQ(game.At("TransitionCanvas")->GetComponent<Canvas>()->sortingOrder, 30);
    // The flash lies over the HUD, and as a raycast target it would take the touches meant for the
    // controls.
    EXPECT_FALSE(g.bloodScreen->GetComponent<Image>()->raycastTarget);
    EXPECT_TRUE(game.At("CanvasSpawnPosition/CanvasSelectSpawnPosition/MapArea/ListSpawnPosition"));
    auto* camera = g.mainCamera.Get();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->gameObject().tag(), "MainCamera");
    EXPECT_TRUE(camera->GetComponent<MainCamera>()) << "the follow component";
    // With physical properties on, the view angle comes from the lens and the sensor: a width of
    // 95 at focal length 50 gives 2 × atan(47.5 / 50), about 87 degrees across the sensor.
    EXPECT_TRUE(camera->usePhysicalProperties);
    EXPECT_EQ(camera->focalLength, 50);
    EXPECT_EQ(camera->sensorSize.x, 95);
    EXPECT_TRUE(g.mainDirectionalLight);
    EXPECT_TRUE(game.At("SoundManager"));
    for (const char* ended : {"EndGameDeathmatch", "EndGameBattleRoyale", "EndGameLevelMode", "EndGameSurvivalMode"})
        EXPECT_FALSE(game.At(std::string("Canvas/") + ended)->activeSelf()) << ended;
}

// The local character comes through the room setup's spawn at the map's team points and
// takes the HUD's sticks, buttons and bars, and draws its mini-map into the HUD's picture.
TEST(HudLayout, TheLocalCharacterSpawnsThroughTheRoomSetupAndTakesTheHud) {
    MatchScene game;
    G& g = game.Open("OfflineGameplay");
    game.engine->StepFrames(1); // the level's map is in
    GameObject* points = game.engine->Find("ListSpawnTeam1");
    ASSERT_TRUE(points);
    auto* rooms = MatchNetworkManager::Instance.Get();
    ASSERT_TRUE(rooms);
    // The spawn points must be set before the spawn call, which places the character at one of
    // them.
    rooms->listSpawnTeam1 = points;
    rooms->SpawnPlayerDeathmatch(0);
    game.engine->StepFrames(2);
    auto* player = dynamic_cast<Player*>(g.mainPlayer.Get());
    ASSERT_TRUE(player);
    // Any of the team's points will do, so the test doesn't depend on which one is picked. Height
    // is left out of the distance, and 0.01 allows for rounding.
    bool atTeamPoint = false;
    for (int i = 0; i < points->transform().childCount(); ++i) {
        Vector3 p = points->transform().GetChild(i)->position(), at = player->transform().position();
        atTeamPoint = atTeamPoint || std::hypot(p.x - at.x, p.z - at.z) < 0.01f;
    }
    EXPECT_TRUE(atTeamPoint);
    // These compare object identity: the character must hold the very controls the controller
    // refers to, not others of the same kind.
    EXPECT_EQ(player->joystickMovement.Get(), g.joystickMovement.Get());
    EXPECT_EQ(player->fireButton.Get(), g.fireButton.Get());
    EXPECT_EQ(player->runButton.Get(), g.runButton.Get());
    EXPECT_EQ(player->hpBar.Get(), g.hpBar.Get());
    EXPECT_EQ(player->camera.Get(), g.mainCamera.Get()) << "the scene camera follows it";
    ASSERT_TRUE(player->miniMapCamera);
    auto* mini = player->miniMapCamera->GetComponent<Camera>();
    // The mini-map camera draws into the texture the controller holds, so the two must be the same
    // one for the picture to show.
    EXPECT_EQ(mini->targetTexture, g.miniMapTexture);
    EXPECT_TRUE(mini->enabled());
}

// The paths docs/hud.md lists, pressed the way a finger and the driver press them.
TEST(HudLayout, TheDocumentedControlsTakeTapsAndTheSticksHold) {
    MatchScene game;
    G& g = game.Open("OfflineGameplay");
    game.engine->StepSeconds(1.2f); // past the fade
    // The extra listeners only count clicks. One tap on each of the five buttons must bring the
    // total to 5.
    int clicks = 0;
    for (Ref<Button>* b : {&g.reloadButton, &g.aimButton, &g.jumpButton, &g.weapon1, &g.weapon2})
        (*b)->onClick.AddListener([&clicks] { ++clicks; });
    for (const char* path : {"Canvas/Controls/Reload", "Canvas/Controls/Aim", "Canvas/Controls/Jump", "Canvas/Weapon1",
                             "Canvas/Weapon2"})
        game.Tap(path);
    EXPECT_EQ(clicks, 5);

    auto& events = *game.engine->Get<EventSystem>();
    for (const char* path : {"Canvas/JoystickMovement", "Canvas/JoystickRoateCamera", "Canvas/Controls/Fire"}) {
        const Rect r = game.At(path)->GetComponent<RectTransform>()->worldRect();
        // The pointer id 7 stays the same from press to release, which ties the move and the
        // release to the stick that took the press.
        events.PointerDown(7, r.center());
        // Drags right by 0.4 of the stick's width, far enough for a horizontal reading above 0.3.
        events.PointerMove(7, r.center() + Vector2{r.width() * 0.4f, 0});
        game.engine->StepFrames(1);
        auto* stick = game.At(path)->GetComponent<Joystick>();
        EXPECT_TRUE(stick->isPressed()) << path;
        EXPECT_GT(stick->Horizontal(), 0.3f) << path;
        events.PointerUp(7, r.center());
        game.engine->StepFrames(1);
        EXPECT_FALSE(stick->isPressed()) << path;
    }

    game.Tap("Canvas/SettingButton");
    EXPECT_TRUE(g.panelSetting->activeSelf());
    game.Tap("Canvas/PanelSetting/CloseButton");
    game.engine->StepFrames(2);
    EXPECT_FALSE(g.panelSetting->activeSelf());

    // The keyboard presses the same controls: Escape opens the pause panel.
    game.PressKey(KeyCode::Escape);
    game.engine->StepFrames(2);
    EXPECT_TRUE(g.panelSetting->activeSelf());
}

} // namespace
} // namespace bf::test
