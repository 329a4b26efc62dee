// The settings body and layout editor in a gameplay scene's pause panel: what changes
// there reaches the store, and the HUD's layout-placed buttons follow once time runs.
#include <string>

#include <gtest/gtest.h>

#include "match/MatchScene.h"
#include "platform/core/Time.h"

namespace bf::test {
namespace {

const std::string kPanel = "Canvas/PanelSetting/Body/Settings/";
const std::string kEditor = "Canvas/EditControlPanel";
const Vector2 kFire{-168, 154};

TEST(InMatchSettings, ADragInThePausedMatchsEditorMovesTheHudButtonOnceTimeRuns) {
    MatchScene game;
    game.StartMenu(); // the menu writes the layout on a fresh install
    game.Open("OfflineGameplay");
    GameObject* fire = game.At("Canvas/Controls/Fire"); // the HUD's own
    ASSERT_TRUE(fire);
    ASSERT_EQ(fire->GetComponent<RectTransform>()->anchoredPosition, kFire);

    game.Tap("Canvas/SettingButton");
    ASSERT_EQ(Time::timeScale(), 0.0f) << "offline, the panel pauses";
    game.Tap(kPanel + "ControlsCard/EditControlButton");
    ASSERT_TRUE(game.Active(kEditor));
    game.Drag(kEditor + "/Buttons/Fire", {{12, 0}, {-150, 80}});
    const Vector2 moved = kFire + Vector2(-150, 80);
    EXPECT_EQ(Vector2(game.store.GetFloat("CurrentFireX"), game.store.GetFloat("CurrentFireY")), moved);

    // Its timer runs on game time, so the paused match keeps the button where it was.
    game.engine->StepSeconds(1.5f);
    EXPECT_EQ(fire->GetComponent<RectTransform>()->anchoredPosition, kFire);
    game.Tap(kEditor + "/Bar/DoneButton");
    game.Tap("Canvas/PanelSetting/CloseButton");
    ASSERT_EQ(Time::timeScale(), 1.0f);
    game.engine->StepSeconds(1.05f);
    EXPECT_EQ(fire->GetComponent<RectTransform>()->anchoredPosition, moved);

    // The default layout from the panel brings it back.
    game.Tap("Canvas/SettingButton");
    game.Tap(kPanel + "ControlsCard/DefaultControlButton");
    game.Tap("Canvas/PanelSetting/CloseButton");
    game.engine->StepSeconds(1.05f);
    EXPECT_EQ(fire->GetComponent<RectTransform>()->anchoredPosition, kFire);
}

TEST(InMatchSettings, ThePanelsSettingsReachTheStore) {
    MatchScene game;
    game.Open("OfflineGameplay");
    game.Tap("Canvas/SettingButton");
    game.SlideTo(kPanel + "SensitivityCard/SensitivitySlider", 1.05f);
    EXPECT_FLOAT_EQ(game.store.GetFloat("Sensitivity"), 1400.0f);
    game.Tap(kPanel + "AutoFireCard/AutoFireSwitch/On");
    EXPECT_EQ(game.store.GetString("AutoFire"), "");
    game.Tap(kPanel + "QualityCard/Quality4");
    EXPECT_EQ(game.store.GetInt("Quality"), 4);
    EXPECT_FLOAT_EQ(game.store.GetFloat("ScaleRender"), 0.9f);
}

} // namespace
} // namespace bf::test
