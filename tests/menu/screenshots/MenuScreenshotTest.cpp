// The settings page and the layout editor drawn in a window (the X display, or SDL's
// offscreen driver), and read back from the picture. Set BOXFIRE_SHOT_DIR to keep the
// pictures for a look.
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/GameSetup.h"
#include "content/MenuBuilder.h"
#include "platform/render/GLFixture.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"

namespace bf::test {
namespace {

class MenuScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = CreateGame({.profilePath = "", .seed = 1, .headless = false});
        renderer = engine->Get<Renderer>();
        if (!renderer->hasWindow())
            GTEST_SKIP() << "no display and no EGL: an OpenGL 3.3 context could not be created";
        engine->Get<KeyValueStore>()->SetString("FirstPlayername", "OK");
        engine->Get<KeyValueStore>()->SetString("NamePlayer", "TESTER");
        engine->LoadScene("MainMenu");
        engine->StepSeconds(1.2f, 1.0f / 30); // past the menu's fade-in
    }

    Picture Shot(const std::string& name) {
        engine->StepFrames(1);
        const char* keep = std::getenv("BOXFIRE_SHOT_DIR");
        const std::string dir = keep && *keep ? std::string(keep) : ::testing::TempDir();
        const std::string path = dir + "/boxfire-menu-" + std::to_string(getpid()) + "-" + name + ".png";
        EXPECT_TRUE(renderer->Screenshot(path));
        Picture p{1, 1, {0, 0, 0}};
        int channels = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3)) {
            p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
            stbi_image_free(data);
        } else {
            ADD_FAILURE() << "could not read back " << path;
        }
        if (!keep || !*keep)
            std::remove(path.c_str());
        return p;
    }
    Rect RectOf(const std::string& path) {
        auto found = ObjectPath::Find(*engine, path);
        EXPECT_TRUE(found) << found.error;
        return found ? found.object->GetComponent<RectTransform>()->worldRect() : Rect{};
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

    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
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
