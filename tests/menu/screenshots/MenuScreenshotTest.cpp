// The settings page and the layout editor drawn in a window (the X display, or SDL's
// offscreen driver), and read back from the picture. Set BOXFIRE_SHOT_DIR to keep the
// pictures for a look.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "content/MenuBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"
#include "support/WindowedGame.h"

namespace bf::test {
namespace {

class MenuScreenshot : public WindowedGame<::testing::Test> {
protected:
    MenuScreenshot() : WindowedGame("menu") {}

    void SetUp() override {
        OpenWindow();
        if (IsSkipped())
            return;
        engine->Get<KeyValueStore>()->SetString("FirstPlayername", "OK");
        engine->Get<KeyValueStore>()->SetString("NamePlayer", "TESTER");
        engine->LoadScene("MainMenu");
        engine->StepSeconds(1.2f, 1.0f / 30); // past the menu's fade-in
    }

    void Tap(const std::string& path) {
        Vector2 at = RectOf(path).center();
        engine->Get<EventSystem>()->PointerDown(5000, at);
        engine->Get<EventSystem>()->PointerUp(5000, at);
        engine->StepFrames(2);
    }
    // The colour a little inside the widget's left edge, halfway up.
    static Color LeftOf(const Picture& p, Rect r, float inset) {
        return p.At(int(r.min.x + inset), int(r.center().y));
    }
    static bool Near(Color a, Color b, float tolerance = 0.08f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
};

TEST_F(MenuScreenshot, TheSettingsPageShowsItsSwitchesMarkerAndSliders) {
    Tap("Canvas/Tabs/SettingTab");
    const std::string page = "Canvas/SettingPage/Settings/";
    Tap(page + "SoundCard/SoundSwitch/On"); // sound off, auto fire still on
    Picture p = Shot("settings");
    EXPECT_TRUE(Near(LeftOf(p, RectOf(page + "AutoFireCard/AutoFireSwitch/On"), 12), menukit::kPlay));
    EXPECT_TRUE(Near(LeftOf(p, RectOf(page + "SoundCard/SoundSwitch/Off"), 4), menukit::kPlate, 0.12f))
        << "the off face, knob aside";
    EXPECT_TRUE(Near(LeftOf(p, RectOf(page + "QualityCard/Quality1"), 3), menukit::kAccent)) << "LOW framed";
    EXPECT_FALSE(Near(LeftOf(p, RectOf(page + "QualityCard/Quality0"), 3), menukit::kAccent));
    // The volume fill runs the whole track at full volume; the render scale's stops early.
    const Rect volume = RectOf(page + "VolumeCard/VolumeSlider");
    const Rect scale = RectOf(page + "ScaleRenderCard/ScaleRenderSlider");
    EXPECT_TRUE(Near(p.At(int(volume.max.x - 60), int(volume.center().y)), menukit::kAccent));
    EXPECT_FALSE(Near(p.At(int(scale.max.x - 60), int(scale.center().y)), menukit::kAccent));
}

TEST_F(MenuScreenshot, TheLayoutEditorCoversTheMenuWithTheMatchControls) {
    Tap("Canvas/Tabs/SettingTab");
    Tap("Canvas/SettingPage/Settings/ControlsCard/EditControlButton");
    Picture p = Shot("editor");
    const Rect fire = RectOf("Canvas/EditControlPanel/Buttons/Fire");
    const Color centre = p.At(int(fire.center().x - fire.width() * 0.3f), int(fire.center().y));
    EXPECT_GT(centre.r, centre.b + 0.2f) << "the fire button is red";
    // Nothing of the settings page shows through: the sky is one flat colour there.
    const Rect hidden = RectOf("Canvas/SettingPage/Settings/QualityCard/Quality1");
    EXPECT_TRUE(Near(p.At(int(hidden.min.x + 3), int(hidden.center().y)), p.At(int(hidden.center().x), int(hidden.max.y + 30))));
}

} // namespace
} // namespace bf::test
