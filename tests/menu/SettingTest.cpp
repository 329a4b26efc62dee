// The settings page and the scene's own settings, driven through the real menu: what the
// store, the master volume and the graphics platform end up with.
#include <string>

#include <gtest/gtest.h>

#include "content/SceneSettings.h"
#include "menu/MenuScene.h"
#include "menu/Setting.h"
#include "menu/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/QualitySettings.h"
#include "platform/fx/ResolutionScaler.h"

using namespace bf;
using test::MenuScene;

namespace {

// Each test seeds the store if it needs to, starts the menu, taps widgets by path, then compares
// three ends: the store's keys, the master volume and the graphics objects in the scene. Seeding
// comes before the start because the scene reads its settings while starting. The expected
// graphics state comes from kQuality and is checked by ExpectPlatform, which takes the render
// scale separately because a stored scale can differ from the level's own. The master volume and
// the quality settings outlive a scene, so the scene-change test resets them by hand.
const std::string kSettings = "Canvas/SettingPage/Settings"; // the page's Setting
// The paths build on one another and are initialised in the order written here, so a constant has
// to stay below the ones it is joined from.
const std::string kPage = kSettings + "/";
const std::string kVolume = kPage + "VolumeCard/VolumeSlider";
const std::string kSensitivity = kPage + "SensitivityCard/SensitivitySlider";
const std::string kScale = kPage + "ScaleRenderCard/ScaleRenderSlider";
// Ends in a slash because tests append "On" or "Off". These are the two faces of the switch:
// tapping the visible "On" face turns the setting off, and the other way round.
const std::string kSound = kPage + "SoundCard/SoundSwitch/";
const std::string kAutoFire = kPage + "AutoFireCard/AutoFireSwitch/";

struct Settings : MenuScene {
    Settings() { Named(); }
    // The menu, then the settings tab.
    void OpenPage() {
        Open();
        Tap("Canvas/Tabs/SettingTab");
    }
    // The fallback of -1 lies outside the 0 to 1 positions compared in this file, so a missing
    // slider cannot pass for one resting at 0.
    float SliderValue(const std::string& path) {
        auto* slider = Get<Slider>(path);
        return slider ? slider->value() : -1;
    }
    // Looks the object up again on every call, so it still finds the right one after LoadScene has
    // replaced the scene. It needs a started scene that holds a volume.
    PostProcessVolume& Volume() { return *engine->FindObjectOfType<PostProcessVolume>(); }
    ResolutionScaler& Scaler() { return *engine->FindObjectOfType<ResolutionScaler>(); }
    int AntiAliasing() { return engine->Get<QualitySettings>()->antiAliasing(); }
};

// One row of the quality table, typed from it.
struct Quality {
    // Whether the post-process volume as a whole is enabled; the four effect flags below are
    // checked even when it is off.
    bool volume;
    int antiAliasing;
    bool vignette, occlusion, depthOfField, bloom;
    // The scale a press on the level's button stores. Rows that are compared against a stored
    // scale leave it 0, as ExpectPlatform does not read it.
    float scale;
};
// Indexed by the number stored under "Quality", so the order of the rows matters. Row 1 is what a
// fresh install gets.
const Quality kQuality[6] = {
    {false, 0, false, false, false, false, 0.5f}, {true, 0, false, false, false, false, 0.65f},
    {true, 2, true, false, false, false, 0.8f},   {true, 2, true, true, false, false, 0.9f},
    {true, 4, true, true, false, false, 0.9f},    {true, 4, true, true, true, true, 0.9f},
};

// Compares the live platform objects with one row. The scale is a parameter of its own: level 5
// with a stored 0.7 expects that row's effects but 0.7 in place of 0.9.
void ExpectPlatform(Settings& s, const Quality& q, float scale) {
    PostProcessVolume& v = s.Volume();
    EXPECT_EQ(v.enabled(), q.volume);
    EXPECT_EQ(v.vignette.enabled, q.vignette);
    EXPECT_EQ(v.ambientOcclusion.enabled, q.occlusion);
    EXPECT_EQ(v.depthOfField.enabled, q.depthOfField);
    EXPECT_EQ(v.bloom.enabled, q.bloom);
    EXPECT_EQ(s.AntiAliasing(), q.antiAliasing);
    ResolutionScaler& r = s.Scaler();
    EXPECT_FLOAT_EQ(r.downsamplingFactor, scale);
    EXPECT_FLOAT_EQ(r.staticDownsamplingFactor, scale);
    // These two do not depend on the level, so they are expected the same for every row.
    EXPECT_EQ(r.method, ResolutionScaler::Method::Quad);
    EXPECT_FALSE(r.shadowManagement);
}

} // namespace

TEST(Settings, AFreshInstallStartsWithTheFactorySettingsInForce) {
    Settings s;
    s.Open(); // the scene's own settings act before the page was ever opened
    EXPECT_EQ(s.store.GetString("Sound"), "OK");
    EXPECT_EQ(s.store.GetString("AutoFire"), "OK");
    EXPECT_EQ(s.store.GetString("AutoAim"), "OK");
    EXPECT_EQ(s.store.GetInt("Quality"), 1);
    EXPECT_FLOAT_EQ(s.store.GetFloat("ScaleRender"), 0.65f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("SoundSlider"), 1.0f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("SensitivitySlider"), 0.5f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 800.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    ExpectPlatform(s, kQuality[1], 0.65f);
    // A second volume or scaler would leave it open which one Volume() and Scaler() return, and so
    // what the checks above looked at.
    EXPECT_EQ(s.engine->FindObjectsOfType<PostProcessVolume>().size(), 1u);
    EXPECT_EQ(s.engine->FindObjectsOfType<ResolutionScaler>().size(), 1u);

    s.Tap("Canvas/Tabs/SettingTab");
    EXPECT_TRUE(s.Active(kSound + "On"));
    EXPECT_FALSE(s.Active(kSound + "Off"));
    EXPECT_TRUE(s.Active(kAutoFire + "On"));
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(s.Marked(kPage + "QualityCard/Quality" + std::to_string(level)), level == 1) << level;
    EXPECT_FLOAT_EQ(s.SliderValue(kVolume), 1.0f);
    EXPECT_FLOAT_EQ(s.SliderValue(kSensitivity), 0.5f);
    // The slider runs from 0 to 1 over scales 0.5 to 1.0, so 0.65 rests at (0.65 - 0.5) * 2 = 0.3.
    EXPECT_FLOAT_EQ(s.SliderValue(kScale), 0.3f);
    // Read again because opening the page positions the sliders, and that must not write changed
    // values back to the store.
    EXPECT_FLOAT_EQ(s.store.GetFloat("ScaleRender"), 0.65f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 800.0f);
}

// Covers sound on, off and unwritten against a written and an unwritten slider. An empty "Sound"
// means off and wins over any slider value, while an unwritten one counts as on: unwritten with
// 0.25 gives 0.25, empty with 0.4 gives 0.
TEST(Settings, TheStoredSoundSettingsSetTheMasterVolumeAtSceneStart) {
    struct Case {
        const char* sound; // nullptr: never written
        float slider;      // negative: never written
        float volume;
    };
    const Case cases[] = {
        {nullptr, -1, 1.0f}, {"OK", 0.4f, 0.4f}, {"", 0.4f, 0.0f}, {nullptr, 0.25f, 0.25f}, {"", -1, 0.0f},
    };
    for (const Case& c : cases) {
        MenuScene menu;
        // The "First..." key goes in together with its value, so that the start treats the profile
        // as already set up and keeps the value. A nullptr case leaves both out and gets the
        // default.
        if (c.sound) {
            menu.store.SetString("FirstSound", "OK");
            menu.store.SetString("Sound", c.sound);
        }
        if (c.slider >= 0) {
            menu.store.SetString("FirstSoundSlider", "OK");
            menu.store.SetFloat("SoundSlider", c.slider);
        }
        // No wait for the fade-in: the volume has to be right as soon as the scene has started.
        menu.StartMenu();
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume) << (c.sound ? c.sound : "unset") << " " << c.slider;
    }
}

TEST(Settings, TheSlidersReachTheirRangesAtTheirEnds) {
    Settings s;
    s.OpenPage();
    // A tap past the end is clamped to 0. Sensitivity is 200 + 1200 * position, which gives 200
    // here, 1400 at the right end and 500 at a quarter. This first tap already counts because
    // placing the slider at its factory 0.5 used up the swallowed event.
    s.SlideTo(kSensitivity, -0.05f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("SensitivitySlider"), 0.0f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 200.0f);
    s.SlideTo(kSensitivity, 1.05f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 1400.0f);
    s.SlideTo(kSensitivity, 0.25f);
    EXPECT_NEAR(s.store.GetFloat("Sensitivity"), 500.0f, 1.0f);

    // Render scale is 0.5 + 0.5 * position, so the ends give exactly 0.5 and 1.0. One end checks
    // the dynamic factor and the other the static one.
    s.SlideTo(kScale, -0.05f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("ScaleRender"), 0.5f);
    EXPECT_FLOAT_EQ(s.Scaler().downsamplingFactor, 0.5f);
    s.SlideTo(kScale, 1.05f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("ScaleRender"), 1.0f);
    EXPECT_FLOAT_EQ(s.Scaler().staticDownsamplingFactor, 1.0f);

    // Positions between the ends come from a screen point, hence the tolerance; the clamped ends
    // can be compared exactly.
    s.SlideTo(kVolume, 0.5f);
    EXPECT_NEAR(s.store.GetFloat("SoundSlider"), 0.5f, 0.01f);
    EXPECT_NEAR(AudioListener::volume(), 0.5f, 0.01f);
}

// Volume and render scale share one swallowed first event, sensitivity has its own.
// Stored values at the sliders' resting place leave the first event to the player.
TEST(Settings, TheFirstSliderEventAfterCreationChangesNothing) {
    struct Case {
        const char* first;  // swallowed
        const char* second; // takes effect
    };
    // Both orders are run, since a flag per slider would let the second tap be swallowed as well.
    const Case cases[] = {{"Volume", "ScaleRender"}, {"ScaleRender", "Volume"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // A new scene per case, because the swallowed event is spent once per created page.
        Settings s;
        for (const char* guard : {"FirstQuality", "FirstSoundSlider", "FirstSensitivitySlider"})
            s.store.SetString(guard, "OK");
        s.store.SetInt("Quality", 1);
        // 0.5 is the low end of the scale range, so this slider rests at 0 like the other two.
        // Setting a slider to the position it already has raises no event, which keeps the first
        // one for the tap.
        s.store.SetFloat("ScaleRender", 0.5f);
        s.store.SetFloat("SoundSlider", 0.0f);
        s.store.SetFloat("SensitivitySlider", 0.0f);
        s.OpenPage();
        // Builds, for instance, "VolumeCard/VolumeSlider" from "Volume", matching the path
        // constants above.
        auto slider = [&](const char* name) { return kPage + name + "Card/" + name + "Slider"; };

        s.SlideTo(slider(c.first), 0.8f);
        EXPECT_FLOAT_EQ(s.store.GetFloat("SoundSlider"), 0.0f);
        EXPECT_FLOAT_EQ(s.store.GetFloat("ScaleRender"), 0.5f);
        EXPECT_FLOAT_EQ(s.SliderValue(slider(c.first)), 0.0f) << "put back";
        // The flag shared by volume and render scale is down after either one's first event, which
        // is why the next tap on the other slider takes effect.
        EXPECT_EQ(s.Get<Setting>(kSettings)->isReady1, false);

        s.SlideTo(slider(c.second), 0.8f);
        const bool volume = std::string(c.second) == "Volume";
        // Position 0.8 is a volume of 0.8 but a render scale of 0.5 + 0.5 * 0.8 = 0.9.
        EXPECT_NEAR(s.store.GetFloat(volume ? "SoundSlider" : "ScaleRender"), volume ? 0.8f : 0.9f, 0.01f);
    }
    // Here volume and scale keep their factory values, so opening the page spends their shared
    // event. The sensitivity tap is swallowed all the same, which shows that its flag is separate.
    Settings s;
    s.store.SetString("FirstSensitivitySlider", "OK");
    s.store.SetFloat("SensitivitySlider", 0.0f);
    s.OpenPage();
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 200.0f);
    s.SlideTo(kSensitivity, 1.05f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 200.0f);
    EXPECT_FLOAT_EQ(s.SliderValue(kSensitivity), 0.0f);
    // The same tap again: the slider was put back to 0, so this is a real change, and now it is
    // stored.
    s.SlideTo(kSensitivity, 1.05f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Sensitivity"), 1400.0f);
}

TEST(Settings, EachQualityButtonReachesThePlatform) {
    Settings s;
    s.OpenPage();
    // Neighbours in this order differ, and the first differs from the factory level 1, so every
    // press has to change something. Level 1 comes last so that it too is reached by a press.
    for (int level : {5, 0, 2, 4, 3, 1}) {
        SCOPED_TRACE(level);
        s.Tap(kPage + "QualityCard/Quality" + std::to_string(level));
        EXPECT_EQ(s.store.GetInt("Quality"), level);
        EXPECT_FLOAT_EQ(s.store.GetFloat("ScaleRender"), kQuality[level].scale);
        ExpectPlatform(s, kQuality[level], kQuality[level].scale);
        // The slider follows the button: a scale of 0.9 puts it at 0.8. The tolerance absorbs
        // float rounding.
        EXPECT_NEAR(s.SliderValue(kScale), (kQuality[level].scale - 0.5f) * 2, 1e-5f);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(s.Marked(kPage + "QualityCard/Quality" + std::to_string(i)), i == level) << i;
        EXPECT_TRUE(s.Clicking());
    }
    // Checks one position against a plain number, 0.8 giving 0.6, independently of the formula in
    // the loop.
    s.Tap(kPage + "QualityCard/Quality2");
    EXPECT_NEAR(s.SliderValue(kScale), 0.6f, 1e-5f);
}

// The stored render scale wins over the level's at scene start; a level outside the
// table applies none of it.
TEST(Settings, TheStoredQualityAppliesWhenTheSceneStarts) {
    struct Case {
        int quality;
        float scale;
        Quality expected;
    };
    // Level 5 keeps its effects but takes the stored 0.7 over its own 0.9. Level 9 has no row: the
    // volume stays on with no effects and no anti-aliasing, yet the stored 0.8 still applies.
    const Case cases[] = {
        {5, 0.7f, {true, 4, true, true, true, true, 0}},
        {0, 0.55f, {false, 0, false, false, false, false, 0}},
        {9, 0.8f, {true, 0, false, false, false, false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        Settings s;
        s.store.SetString("FirstQuality", "OK");
        s.store.SetInt("Quality", c.quality);
        s.store.SetFloat("ScaleRender", c.scale);
        s.Open();
        ExpectPlatform(s, c.expected, c.scale);
    }
}

// What a gameplay scene gets from the one call it makes, in a process that starts there.
TEST(Settings, ASceneWithTheSceneSettingsStartsWithTheStoredOnes) {
    Settings s;
    s.OpenPage();
    s.Tap(kPage + "QualityCard/Quality3");
    s.SlideTo(kVolume, 0.5f);
    s.Tap(kSound + "On"); // off
    // The menu has already put its values into these two, and they survive the scene change.
    // Moving them away first makes sure that what is read later was set by the new scene.
    AudioListener::SetVolume(1);
    s.engine->Get<QualitySettings>()->SetAntiAliasing(0);

    s.engine->RegisterScene("Arena", [&s](Scene&) { BuildSceneSettings(*s.engine); });
    s.engine->LoadScene("Arena");
    s.engine->StepFrames(2);
    ASSERT_FALSE(s.engine->Find("Canvas")) << "the menu is gone";
    // The volume slider was left at 0.5, but the stored sound is off, so the result is 0 and not
    // 0.5 or the 1 set above.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    ExpectPlatform(s, kQuality[3], 0.9f);

    // Written straight to the store, with no page open, so the reload below is what turns it into
    // a volume of 0.5.
    s.store.SetString("Sound", "OK");
    s.engine->LoadScene("Arena");
    s.engine->StepFrames(2);
    EXPECT_NEAR(AudioListener::volume(), 0.5f, 0.01f);
}

TEST(Settings, SoundOffSilencesAndKeepsTheVolumeForWhenItComesBack) {
    Settings s;
    s.OpenPage();
    s.SlideTo(kVolume, 0.4f);
    // Keeps the value the tap really produced, so that the later check can demand it unchanged
    // instead of merely near 0.4.
    const float volume = s.store.GetFloat("SoundSlider");
    ASSERT_NEAR(volume, 0.4f, 0.01f);

    s.Tap(kSound + "On");
    // Off is stored as an empty string, which is not the same as a missing key: a missing one
    // reads as on.
    EXPECT_EQ(s.store.GetString("Sound"), "");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(s.store.GetFloat("SoundSlider"), volume);
    EXPECT_TRUE(s.Active(kSound + "Off"));
    EXPECT_FALSE(s.Active(kSound + "On"));
    s.SlideTo(kVolume, 0.9f); // moved while off: stored, still silent
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);

    // The volume that returns is 0.9, from the move made while silent, not the 0.4 from before the
    // switch.
    s.Tap(kSound + "Off");
    EXPECT_EQ(s.store.GetString("Sound"), "OK");
    EXPECT_NEAR(AudioListener::volume(), 0.9f, 0.01f);
    EXPECT_TRUE(s.Active(kSound + "On"));

    s.Tap(kAutoFire + "On");
    EXPECT_EQ(s.store.GetString("AutoFire"), "");
    EXPECT_TRUE(s.Active(kAutoFire + "Off"));
    s.Tap(kAutoFire + "Off");
    EXPECT_EQ(s.store.GetString("AutoFire"), "OK");
}

// A settings panel without a volume slider (the match's may have none) turns the sound
// back on at the stored volume.
TEST(Settings, SoundBackOnWithoutAVolumeSliderUsesTheStoredVolume) {
    Settings s;
    s.store.SetString("FirstSoundSlider", "OK");
    s.store.SetFloat("SoundSlider", 0.3f);
    s.Open();
    // The scene's own Setting, separate from the one on the page. Its handlers are called directly
    // because no widget is tapped for it here; 0 means off and 1 means on.
    Setting* scene = s.Get<Setting>("SceneSettings");
    ASSERT_TRUE(scene);
    scene->OnClickSound(0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    scene->OnClickSound(1);
    // Exact, since 0.3 was written to the store and did not pass through a slider tap.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    scene->OnClickAutoAim(0);
    EXPECT_EQ(s.store.GetString("AutoAim"), "");
}

// Every combination of sound and mute state gets its own menu. The sound plays on a temporary
// source, found by comparing the number of sources before and after the call.
TEST(SoundManager, JumpHitAndCoinSoundAtTheOriginMutedWithTheManagerAndGoAfterASecond) {
    struct Case {
        void (SoundManager::*play)();
        const char* clip;
    };
    const Case cases[] = {
        {&SoundManager::PlaySoundJump, "jump"},
        {&SoundManager::PlaySoundGunHit, "hit"},
        {&SoundManager::PlaySoundCoin, "coin"},
    };
    for (bool muted : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.clip) + (muted ? " muted" : ""));
            MenuScene menu;
            menu.Open();
            SoundManager& sound = *SoundManager::Instance;
            // Has to precede the call, because the new source is expected to carry the manager's
            // mute state.
            muted ? sound.Mute() : sound.Normal();
            const size_t before = menu.engine->FindObjectsOfType<AudioSource>().size();
            (sound.*c.play)();
            auto sources = menu.engine->FindObjectsOfType<AudioSource>();
            ASSERT_EQ(sources.size(), before + 1);
            // Takes the newest source to be the last one listed.
            AudioSource* copy = sources.back();
            EXPECT_EQ(copy->transform().position(), Vector3(0, 0, 0));
            ASSERT_TRUE(copy->clip);
            EXPECT_EQ(copy->clip->name(), c.clip);
            // A muted source still plays, so muting shows in its flag and not in whether it runs.
            EXPECT_TRUE(copy->isPlaying());
            EXPECT_EQ(copy->mute, muted);
            menu.engine->StepSeconds(0.9f);
            EXPECT_EQ(menu.engine->FindObjectsOfType<AudioSource>().size(), before + 1);
            // 0.9 + 0.15 = 1.05 seconds in total, just past the one-second life; the count is then
            // back to where it began.
            menu.engine->StepSeconds(0.15f);
            EXPECT_EQ(menu.engine->FindObjectsOfType<AudioSource>().size(), before);
        }
}
