#pragma once
// The game as `boxfire --headless` composes it, with a fresh in-memory profile: what a
// player on a new install would have. The online match scenes load without connecting
// (tests of rooms start a server of their own, see GamePeers.h).
#include <memory>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace bf::test {

class HeadlessGame {
public:
    std::unique_ptr<Engine> engine = CreateGame({.profilePath = "", .seed = 1, .headless = true, .network = {.autoConnect = false}});
    KeyValueStore& store = *engine->Get<KeyValueStore>();

    // Loads "MainMenu" as the game does (at the end of a frame) and runs its first frame.
    void StartMenu() {
        engine->LoadScene("MainMenu");
        engine->StepFrames(2);
    }
};

} // namespace bf::test
