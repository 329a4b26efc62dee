#pragma once
// The settings of sound, automatic fire, volume, camera sensitivity, graphics quality,
// render scale and the control layout, as the settings page of the menu and the match's
// settings panel show them. Every widget is optional: an instance without any, on an
// always-active object of a scene, writes the first-run settings and brings the stored
// volume, quality and render scale into force when that scene starts.
//
// Quality levels 0..5 set the scene's post-processing volume (off at 0), its vignette,
// ambient occlusion, depth of field and bloom, the anti-aliasing samples (0, 0, 2, 2, 4,
// 4) and the render scale "ScaleRender" (0.5, 0.65, 0.8, 0.9, 0.9, 0.9). Sliders run 0..1:
// render scale 0.5 + 0.5 × value, sensitivity 200 + 1200 × value.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class GameObject;
class ResolutionScaler;
class Slider;

class Setting : public Component {
public:
    // --- Fields (set by the scene) ---------------------------------------------------
    bool isForSettingPanel = false; // the slider handlers act only when set
    Ref<GameObject> editControlPanel;
    // The two faces of each switch; exactly one shows.
    Ref<GameObject> switchOffSound, switchOnSound;
    Ref<GameObject> switchOffAutoFire, switchOnAutoFire;
    Ref<Slider> volumeSlider, scaleRenderSlider, sensitivitySlider;
    // The six quality buttons, level 0 first; child 0 of each is its selected marker.
    std::vector<Ref<GameObject>> listButton;
    Ref<ResolutionScaler> resolutionScaler;
    // Each swallows the first event of its sliders after creation: isReady1 the volume
    // and render-scale sliders together, isReady2 the sensitivity slider.
    bool isReady1 = true, isReady2 = true;

    // --- Lifecycle -------------------------------------------------------------------
    // The first-run settings, the switch faces and quality marker, then volume,
    // sensitivity, quality and render scale from the store.
    void Start() override;

    // --- Handlers --------------------------------------------------------------------
    void OnValueChangedVolume();
    void OnValueChangedScaleRender();
    void OnValueChangedSensitivity();
    // For the three switches 0 is off and anything else on.
    void OnClickSound(int type);
    void OnClickAutoFire(int type);
    void OnClickAutoAim(int type); // stored only; nothing reads "AutoAim"
    // A level outside 0..5 is stored, marks no button and applies nothing but the slider.
    void OnClickQuality(int type);
    void OnClickEditControl();
    // Back to the factory layout; the placed buttons follow within a second.
    void OnClickDefaultControl();

    static void Expose(FieldRegistry::Builder<Setting>& f) {
        f.Field("isReady1", &Setting::isReady1).Field("isReady2", &Setting::isReady2);
    }

private:
    // Post-processing, effects and anti-aliasing of one row of the table.
    void ApplyQuality(int level);
    // The stored "ScaleRender" to the scaler, and to the slider when `toSlider`.
    void ApplyScaleRender(bool toSlider);
    void MarkQuality(int level);
    float VolumeWhenOn() const;
};

} // namespace bf
