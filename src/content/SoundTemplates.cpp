/*
 * Registers one object template per sound effect and builds the manager object that refers to them
 * by name, so both functions must use the same three names.
 */
#include "content/SoundTemplates.h"

#include "menu/SoundManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bf {

void RegisterSoundTemplates(Engine& engine) {
    const struct {
        const char* name;
        const char* clip;
    } sounds[] = {{"SoundJump", "jump"}, {"SoundGunHit", "hit"}, {"SoundCoin", "coin"}};
    // Each builder copies the pointer to its clip name, a string literal, because the table is
    // gone by the time a template is built.
    for (const auto& s : sounds)
        engine.RegisterTemplate(s.name, [clip = s.clip](GameObject& root) {
            auto* source = root.AddComponent<AudioSource>();
            source->clip = AudioClips::Builtin().Get(clip);
            source->playOnAwake = true;
        });
}

void BuildSoundManager(Engine& engine) {
    GameObject* go = engine.CreateGameObject("SoundManager");
    go->AddComponent<AudioSource>()->playOnAwake = false;
    auto* sound = go->AddComponent<SoundManager>();
    sound->soundJump = "SoundJump";
    sound->soundGunHit = "SoundGunHit";
    sound->soundCoin = "SoundCoin";
}

} // namespace bf
