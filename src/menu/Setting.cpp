/*
 * Keeps the player's settings in the store and brings them into force on the audio listener,
 * post-processing, antialiasing and resolution scaler. Start writes the first-run defaults, then
 * places the widgets and applies what is stored. After that each handler writes its setting to the
 * store, and those with an immediate effect apply it as well. Render scale and sensitivity are
 * stored as real values, while their sliders run from 0 to 1, so small conversions sit between the
 * two.
 */
#include "menu/Setting.h"

#include <algorithm>
#include <array>

#include "menu/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/fx/PostProcessVolume.h"
#include "platform/fx/QualitySettings.h"
#include "platform/fx/ResolutionScaler.h"
#include "platform/ui/Slider.h"
#include "profile/ControlLayout.h"
#include "profile/Prefs.h"

namespace bf {

namespace {

// One row of the quality table; the row's index is the level stored in key::Quality.
struct QualityLevel {
    bool postProcessing;
    int antiAliasing;
    bool vignette, ambientOcclusion, depthOfField, bloom;
    float renderScale; // written into "ScaleRender" when the level is chosen
};
// Row 1 and the first-run defaults in Start both say 0.65 for the render scale; change them
// together.
constexpr std::array<QualityLevel, 6> kQualityLevels{{
    {false, 0, false, false, false, false, 0.5f},
    {true, 0, false, false, false, false, 0.65f},
    {true, 2, true, false, false, false, 0.8f},
    {true, 2, true, true, false, false, 0.9f},
    {true, 4, true, true, false, false, 0.9f},
    {true, 4, true, true, true, true, 0.9f},
}};

// Null for a level outside 0..5, which callers use as their validity test.
const QualityLevel* LevelOf(int level) {
    return level >= 0 && level < static_cast<int>(kQualityLevels.size()) ? &kQualityLevels[level] : nullptr;
}


// The render-scale slider's place for a stored scale.
float ScaleToSlider(float scaleRender) { return std::clamp((scaleRender - 0.5f) * 2.0f, 0.0f, 1.0f); }
// Maps 0..1 to 200..1400; the default slider place 0.5 gives 800, the first-run sensitivity.
float SensitivityOf(float slider) { return 200.0f + 1200.0f * slider; }

// Shows one face and hides the other; either may be missing.
void ShowFace(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
    if (on)
        on->SetActive(isOn);
    if (off)
        off->SetActive(!isOn);
}

} // namespace

// Each default has to be written before the first read of its key below, so the Once calls stay
// ahead of the widgets that show them.
void Setting::Start() {
    Prefs::Once(key::FirstQuality, [] {
        Prefs::Set(key::Quality, 1);
        Prefs::Set(key::ScaleRender, 0.65f);
    });
    Prefs::Once(key::FirstSound, [] { Prefs::Set(key::Sound, true); });
    Prefs::Once(key::FirstAutoFire, [] { Prefs::Set(key::AutoFire, true); });
    Prefs::Once(key::FirstAutoAim, [] { Prefs::Set(key::AutoAim, true); });

    if (switchOnSound && switchOffSound)
        ShowFace(switchOnSound, switchOffSound, Prefs::Get(key::Sound));
    if (switchOnAutoFire && switchOffAutoFire)
        ShowFace(switchOnAutoFire, switchOffAutoFire, Prefs::Get(key::AutoFire));
    MarkQuality(Prefs::Get(key::Quality));

    Prefs::Once(key::FirstSoundSlider, [] { Prefs::Set(key::SoundSlider, 1.0f); });
    Prefs::Once(key::FirstSensitivitySlider, [] {
        Prefs::Set(key::SensitivitySlider, 0.5f);
        Prefs::Set(key::Sensitivity, 800.0f);
    });

    // The stored volume holds with or without a slider, so that a scene's widgetless
    // instance brings it into force at start.
    if (volumeSlider)
        volumeSlider->SetValue(Prefs::Get(key::SoundSlider));
    // The mute switch wins over the slider: with sound off the listener gets 0, while the stored
    // slider value is left alone.
    AudioListener::SetVolume(Prefs::Get(key::Sound) ? Prefs::Get(key::SoundSlider) : 0.0f);

    // Sensitivity is derived again from the slider's stored place, so a change to SensitivityOf
    // reaches existing profiles wherever this slider is present.
    if (sensitivitySlider) {
        const float stored = Prefs::Get(key::SensitivitySlider);
        sensitivitySlider->SetValue(stored);
        Prefs::Set(key::Sensitivity, SensitivityOf(stored));
    }

    // Applies the level without its render scale: ApplyScaleRender uses the stored one, so a scale
    // the player chose by slider survives a restart.
    ApplyQuality(Prefs::Get(key::Quality));
    ApplyScaleRender(true);
}

// --- Quality and render scale -------------------------------------------------------------

void Setting::ApplyQuality(int level) {
    const QualityLevel* row = LevelOf(level);
    if (!row)
        return;
    // A scene without a post-processing volume skips the effects but still gets its antialiasing.
    if (auto* volume = engine().FindObjectOfType<PostProcessVolume>()) {
        volume->SetEnabled(row->postProcessing);
        volume->vignette.enabled = row->vignette;
        volume->ambientOcclusion.enabled = row->ambientOcclusion;
        volume->depthOfField.enabled = row->depthOfField;
        volume->bloom.enabled = row->bloom;
    }
    // Last, and on its own: nothing else may bring a sample count of its own.
    if (auto* quality = engine().Get<QualitySettings>(); quality && quality->antiAliasing() != row->antiAliasing)
        quality->SetAntiAliasing(row->antiAliasing);
}

// Reads the scale from the store, so callers write key::ScaleRender first. `toSlider` is false
// when the change came from the slider itself, which then needs no placing.
void Setting::ApplyScaleRender(bool toSlider) {
    const float scale = Prefs::Get(key::ScaleRender);
    if (resolutionScaler) {
        resolutionScaler->method = ResolutionScaler::Method::Quad;
        // Both factors get the same scale.
        resolutionScaler->downsamplingFactor = scale;
        resolutionScaler->staticDownsamplingFactor = scale;
        resolutionScaler->shadowManagement = false;
    }
    if (toSlider && scaleRenderSlider)
        scaleRenderSlider->SetValue(ScaleToSlider(scale));
}

// Child 0 of each button is its selected marker; a level beyond the list leaves every marker off.
void Setting::MarkQuality(int level) {
    for (size_t i = 0; i < listButton.size(); ++i)
        SetChildActive(listButton[i], 0, static_cast<int>(i) == level);
}

// Choosing a level replaces any render scale set by slider: level 2 stores 0.8 and puts the slider
// at (0.8 - 0.5) * 2 = 0.6. A type outside 0..5 is stored too, but applies no level and only puts
// the slider back on the stored scale.
void Setting::OnClickQuality(int type) {
    Prefs::Set(key::Quality, type);
    MarkQuality(type);
    SoundManager::Click();
    if (const QualityLevel* row = LevelOf(type)) {
        ApplyQuality(type);
        Prefs::Set(key::ScaleRender, row->renderScale);
        ApplyScaleRender(true);
    } else if (scaleRenderSlider) {
        scaleRenderSlider->SetValue(ScaleToSlider(Prefs::Get(key::ScaleRender)));
    }
}

// --- Sliders ------------------------------------------------------------------------------
// The first event after creation (usually the one Start causes by placing the slider)
// puts the stored value back and changes nothing.

void Setting::OnValueChangedVolume() {
    // Instances not marked as the setting panel ignore slider events and so never write the store
    // from here.
    if (!isForSettingPanel || !volumeSlider)
        return;
    if (isReady1) {
        volumeSlider->SetValue(Prefs::Get(key::SoundSlider));
        isReady1 = false;
        return;
    }
    // While sound is off the new value is stored but not heard; it takes effect once sound is
    // switched on.
    const float value = volumeSlider->value();
    Prefs::Set(key::SoundSlider, value);
    AudioListener::SetVolume(Prefs::Get(key::Sound) ? value : 0.0f);
}

void Setting::OnValueChangedScaleRender() {
    if (!isForSettingPanel || !scaleRenderSlider)
        return;
    // isReady1 is shared with the volume handler, so the first event from either slider uses it
    // up.
    if (isReady1) {
        scaleRenderSlider->SetValue(ScaleToSlider(Prefs::Get(key::ScaleRender)));
        isReady1 = false;
        return;
    }
    // The inverse of ScaleToSlider: slider 0.3 stores 0.5 + 0.5 * 0.3 = 0.65, which keeps slider
    // choices within 0.5..1.
    Prefs::Set(key::ScaleRender, 0.5f + 0.5f * scaleRenderSlider->value());
    ApplyScaleRender(false);
}

void Setting::OnValueChangedSensitivity() {
    if (!isForSettingPanel || !sensitivitySlider)
        return;
    // Sensitivity has a flag of its own, independent of the other two sliders.
    if (isReady2) {
        sensitivitySlider->SetValue(Prefs::Get(key::SensitivitySlider));
        isReady2 = false;
        return;
    }
    const float value = sensitivitySlider->value();
    // The slider's place and the value derived from it are stored together, so that they stay in
    // step.
    Prefs::Set(key::SensitivitySlider, value);
    Prefs::Set(key::Sensitivity, SensitivityOf(value));
}

// --- Switches and controls ----------------------------------------------------------------

float Setting::VolumeWhenOn() const {
    // The match's panel may have no slider; the stored volume stands in for it.
    return volumeSlider ? volumeSlider->value() : Prefs::Get(key::SoundSlider);
}

// Muting leaves the slider and its stored value untouched, so with the slider at 0.7, off gives 0
// and on gives 0.7 again.
void Setting::OnClickSound(int type) {
    Prefs::Set(key::Sound, type != 0);
    ShowFace(switchOnSound, switchOffSound, type != 0);
    AudioListener::SetVolume(type != 0 ? VolumeWhenOn() : 0.0f);
    SoundManager::Click();
}

// Any nonzero type means on, as for the other switches.
void Setting::OnClickAutoFire(int type) {
    Prefs::Set(key::AutoFire, type != 0);
    SoundManager::Click();
    ShowFace(switchOnAutoFire, switchOffAutoFire, type != 0);
}

void Setting::OnClickAutoAim(int type) {
    Prefs::Set(key::AutoAim, type != 0);
    SoundManager::Click();
}

// Without a panel wired, the button only clicks.
void Setting::OnClickEditControl() {
    if (editControlPanel)
        editControlPanel->SetActive(true);
    SoundManager::Click();
}

void Setting::OnClickDefaultControl() {
    ControlLayout::CopyDefaultToCurrent();
    SoundManager::Click();
}

} // namespace bf
