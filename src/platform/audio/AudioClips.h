#pragma once
// The game's sounds, synthesised from enveloped noise and tones rather than loaded
// from files:
//
//   "click", "click_wrong"                  interface buttons
//   "shot", "shot_shotgun", "shot_sniper", "shot_launcher"
//   "reload", "reload_shotgun", "reload_sniper", "reload_launcher"
//   "footsteps_walk", "footsteps_run"       loops of two steps each
//   "jump", "explosion", "zombie_growl", "coin", "hit"
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bf {

class AudioClips {
public:
    // Made once per process on first use (the AudioSystem asks at start-up, so that no
    // frame waits for them) and never changed after, so engines may share them.
    static const AudioClips& Builtin();

    // Null, with one warning per name, for a name not in the list above.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    const std::vector<std::shared_ptr<const AudioClip>>& all() const { return clips_; }

private:
    AudioClips();

    std::vector<std::shared_ptr<const AudioClip>> clips_;
    mutable std::mutex warnedMutex_;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace bf
