#pragma once
// The interface sounds, created once and kept across scene changes: every scene that
// carries one hands over to the first, and later copies destroy themselves. It plays
// the click that every menu button ends with, and brings the stored sound settings into
// force ("Sound" switches the master volume off, "SoundSlider" sets it) until the
// settings page has written them, sound is on at full volume.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace bf {

class AudioClip;
class AudioSource;

class SoundManager : public Component {
public:
    static inline StaticRef<SoundManager> Instance;

    Ref<AudioSource> audioSource; // its own source; found on the object when not set
    std::shared_ptr<const AudioClip> clickRight; // the built-in "click" when not set
    std::shared_ptr<const AudioClip> clickWrong; // the built-in "click_wrong" when not set

    // Becomes Instance and survives scene loads, or destroys itself when one exists.
    void Awake() override;

    // Restarts the source on the click.
    void PlayClickRight();
    void PlayClickWrong();
    void Mute();
    void Normal();
    // The master volume from "Sound" and "SoundSlider".
    static void ApplyStoredVolume();
    // PlayClickRight on the instance, when there is one: how menu handlers end.
    static void Click();

private:
    void Play(const std::shared_ptr<const AudioClip>& clip);
};

} // namespace bf
