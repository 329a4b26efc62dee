/*
 * Plays the clicks through one shared source and spawns template copies for the other sounds.
 * Awake has to run first, as it claims Instance and fills in a missing source and missing clips.
 */
#include "menu/SoundManager.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace bf {

void SoundManager::Awake() {
    // A second manager leaves here, before it can take over Instance or be kept across scenes.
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
}

void SoundManager::Play(const std::shared_ptr<const AudioClip>& clip) {
    if (!audioSource || !clip)
        return;
    // With a single source, a new click replaces the one still sounding.
    audioSource->clip = clip;
    audioSource->Play();
}

void SoundManager::PlayClickRight() { Play(clickRight); }
void SoundManager::PlayClickWrong() { Play(clickWrong); }

void SoundManager::PlayCopy(const std::string& templateName) {
    GameObject* copy = engine().Instantiate(templateName, Vector3(0, 0, 0), Quat::identity);
    if (!copy)
        return;
    // The copy sounds through its own source, which the mute flag of the manager's source does not
    // reach.
    if (audioSource && audioSource->mute)
        if (auto* source = copy->GetComponent<AudioSource>())
            source->mute = true;
    engine().Destroy(copy, 1.0f);
}

void SoundManager::PlaySoundJump() { PlayCopy(soundJump); }
void SoundManager::PlaySoundGunHit() { PlayCopy(soundGunHit); }
void SoundManager::PlaySoundCoin() { PlayCopy(soundCoin); }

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
