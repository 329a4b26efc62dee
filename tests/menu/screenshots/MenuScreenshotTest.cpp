// The home, loadout, skin and settings pages and the layout editor drawn in a window (the X display, or SDL's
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
    // The share of the rect's pixels (every 4th on each axis) far from `ground`.
    static float Drawn(const Picture& p, Rect r, Color ground) {
        int far = 0, all = 0;
        for (int y = int(r.min.y) + 2; y < int(r.max.y) - 2; y += 4)
            for (int x = int(r.min.x) + 2; x < int(r.max.x) - 2; x += 4, ++all)
                far += !Near(p.At(x, y), ground, 0.1f);
        return all ? float(far) / float(all) : 0;
    }
};

// The preview character stands in its picture with its weapon on every page that shows it.
TEST_F(MenuScreenshot, ThePreviewCharacterShowsOnTheHomeLoadoutAndSkinPages) {
    struct Case {
        const char* tab;
        const char* page;
        const char* shot;
    };
    const Case cases[] = {{nullptr, "Canvas/HomePage", "home"},
                          {"Canvas/Tabs/LoadoutTab", "Canvas/LoadoutPage", "loadout"},
                          {"Canvas/Tabs/SkinTab", "Canvas/SkinPage", "skins"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        if (c.tab)
            Tap(c.tab);
        engine->StepSeconds(0.5f, 1.0f / 30);
        Picture p = Shot(c.shot);
        const float figure = Drawn(p, RectOf(std::string(c.page) + "/Preview/Picture"), menukit::kBar);
        EXPECT_GT(figure, 0.08f) << "the figure and its turntable";
        EXPECT_LT(figure, 0.7f) << "on the stage's own colour";
    }
    // The damage bar of weapon 0 (55 of 400) is filled in the accent colour at its left.
    Tap("Canvas/Tabs/LoadoutTab");
    Picture p = Shot("loadout-bars");
    EXPECT_TRUE(Near(LeftOf(p, RectOf("Canvas/LoadoutPage/Detail/Damage/Bars/Current"), 4),
                     Color(0.80f, 0.42f, 0.08f, 1), 0.12f))
        << "the level-0 bar over the current one";
}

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
