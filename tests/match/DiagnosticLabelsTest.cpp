// The ping and frame-rate labels of the gameplay HUD, headless at 1/120 s a frame.
#include "MatchScene.h"

namespace bf::test {
namespace {

TEST(DiagnosticLabels, TheHudShowsPingAndFrameRate) {
    for (const char* scene : {"OfflineGameplay", "BattleRoyale", "Deathmatch"}) {
        SCOPED_TRACE(scene);
        MatchScene game;
        game.Open(scene);
        game.engine->StepFrames(300);
        // Not connected: the client's round trip reads 0.
        EXPECT_EQ(game.TextOf("Canvas/PingText"), "PING: 0");
        EXPECT_EQ(game.TextOf("Canvas/FpsText"), "FPS: 120");
    }
}

} // namespace
} // namespace bf::test
