#pragma once
// The interface sounds, created once and kept across scene changes: every scene that
// carries one hands over to the first, and later copies destroy themselves. It plays
// the click that every menu button ends with, and the jump, hit and coin sounds as
// short-lived objects made from templates, silent while the manager is muted. The
// master volume belongs to Setting.
#include <memory>
#include <string>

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
    // Templates of objects that sound when created.
    std::string soundGunHit, soundJump, soundCoin;

    // Becomes Instance and survives scene loads, or destroys itself when one exists.
    void Awake() override;

    // Restarts the source on the click.
    void PlayClickRight();
    void PlayClickWrong();
    // A copy of the sound's template at the origin, muted when this source is, gone
    // after a second.
    void PlaySoundJump();
    void PlaySoundGunHit();
    void PlaySoundCoin();
    void Mute();
    void Normal();
    // PlayClickRight on the instance, when there is one: how menu handlers end.
    static void Click();

private:
    void Play(const std::shared_ptr<const AudioClip>& clip);
    void PlayCopy(const std::string& templateName);
};

} // namespace bf
