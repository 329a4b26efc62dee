#include "menu/SoundManager.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "profile/Prefs.h"

namespace bf {

void SoundManager::Awake() {
    if (Instance && Instance.Get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (!audioSource)
        audioSource = GetComponent<AudioSource>();
    if (!clickRight)
        clickRight = AudioClips::Builtin().Get("click");
    if (!clickWrong)
        clickWrong = AudioClips::Builtin().Get("click_wrong");
    engine().DontDestroyOnLoad(&gameObject());
    ApplyStoredVolume();
}

void SoundManager::ApplyStoredVolume() {
    // The settings page writes both keys on its first frame; before that they read empty
    // and 0, which must not mean silence.
    const bool on = !Prefs::Get(key::FirstSound) || Prefs::Get(key::Sound);
    const float volume = Prefs::Get(key::FirstSoundSlider) ? Prefs::Get(key::SoundSlider) : 1.0f;
    AudioListener::SetVolume(on ? volume : 0.0f);
}

void SoundManager::Play(const std::shared_ptr<const AudioClip>& clip) {
    if (!audioSource || !clip)
        return;
    audioSource->clip = clip;
    audioSource->Play();
}

void SoundManager::PlayClickRight() { Play(clickRight); }
void SoundManager::PlayClickWrong() { Play(clickWrong); }

void SoundManager::Mute() {
    if (audioSource)
        audioSource->mute = true;
}

void SoundManager::Normal() {
    if (audioSource)
        audioSource->mute = false;
}

void SoundManager::Click() {
    if (Instance)
        Instance->PlayClickRight();
}

} // namespace bf
