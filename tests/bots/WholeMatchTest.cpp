// Whole matches on a real room server, from the scene on: real game engines load the
// battle royale or the deathmatch through the menu, connect by themselves, fill the room
// with bots and play it out. Nobody steers the humans; the bots and the zone decide.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "bots/AI.h"
#include "character/Player.h"
#include "match/ForceFieldEffect.h"
#include "match/NotificationKill.h"
#include "platform/net/NetworkView.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "support/GamePeers.h"
#include "weapons/Gun.h"

namespace bf::test {
namespace {

using G = GameManager;
constexpr int kFlashlight = 21;

class WholeMatch : public GamePeers {
protected:
    float played = 0; // seconds of game time since every peer was in Playing

    void SetUp() override {
        wallSpeedUp = 100; // minutes of play in seconds of wall time
        frameTime = 1.0f / 60;
        ASSERT_NO_FATAL_FAILURE(StartServer());
    }
    bool AllPlaying() {
        for (size_t peer = 0; peer < engines.size(); ++peer)
            if (Match(peer).statusGame != G::StatusGame::Playing)
                return false;
        return true;
    }
    KeyValueStore& Store(size_t peer) { return *engines[peer]->Get<KeyValueStore>(); }

    // What the players see of the match, gathered frame by frame on one peer.
    struct Watch {
        std::set<int> armedWithFlashlight; // bots (view ids) seen with the flashlight in hand
        bool replacedFlashlight = false;
        std::set<int> outside;             // bots seen running for the zone
        bool cameBackIn = false;
        bool botKill = false;
        std::vector<int> eloSeen;
        std::vector<int> moneySeen;
    };
    void Look(size_t peer, Watch& w) {
        Engine& e = *engines[peer];
        for (AI* ai : e.FindObjectsOfType<AI>()) {
            const Player* p = ai->player.Get();
            const NetworkView* view = ai->GetComponent<NetworkView>();
            if (!p || p->isDeath || !view)
                continue;
            const int id = view->viewID();
            if (const Gun* gun = p->currentGun.Get()) {
                if (gun->idGun == kFlashlight)
                    w.armedWithFlashlight.insert(id);
                else if (w.armedWithFlashlight.count(id))
                    w.replacedFlashlight = true;
            }
            if (ai->priorityHandle == AI::PriorityHandle::Priority1)
                w.outside.insert(id);
            else if (w.outside.count(id))
                w.cameBackIn = true;
        }
        for (NotificationKill* entry : e.FindObjectsOfType<NotificationKill>())
            if (entry->namePlayerKill.rfind("PLAYER#", 0) == 0 && entry->namePlayerKill != entry->namePlayerToBeKilled)
                w.botKill = true;
        const int elo = Store(peer).GetInt("Elo"), money = Store(peer).GetInt("Money");
        if (w.eloSeen.empty() || w.eloSeen.back() != elo)
            w.eloSeen.push_back(elo);
        if (w.moneySeen.empty() || w.moneySeen.back() != money)
            w.moneySeen.push_back(money);
    }
};

// One player and nine bots: bots trade the flashlight for ground guns, kill, run back into
// the zone, and the match comes down to one survivor within eight minutes; the player's
// placing and rating are paid once.
// Disabled: bots now aim, fire and kill, and alone this passes (five runs of 5 to 9 s), but
// in the loaded parallel suite the bots once finished the match before any of them was
// outside the zone, so the "ran for the zone" and "came back in" checks are not reliable yet.
TEST_F(WholeMatch, DISABLED_ABattleRoyaleOfOnePlayerAndNineBotsEndsWithOneSurvivor) {
    OpenFromMenu("BattleRoyale", "ROOK");
    ASSERT_TRUE(StepUntilSeconds([&] { return AllPlaying(); }, 60)) << "search, spawn map and spawning";
    G& match = Match(0);
    Watch w;
    for (; played < 8 * 60 && match.countAlivePlayer != 1; played += frameTime) {
        Step();
        Look(0, w);
    }
    EXPECT_EQ(match.countAlivePlayer, 1) << "after " << played << " s";
    for (int i = 0; i < 240; ++i) { // the result panel's payment comes after the end
        Step();
        Look(0, w);
    }
    EXPECT_TRUE(w.replacedFlashlight) << "a bot took a ground gun";
    EXPECT_TRUE(w.botKill) << "a bot's kill in the feed";
    EXPECT_FALSE(w.outside.empty()) << "a bot ran for the zone";
    EXPECT_TRUE(w.cameBackIn) << "and came back in";
    EXPECT_EQ(w.eloSeen.size(), 2u) << "the rating paid once";
    EXPECT_EQ(w.moneySeen.size(), 2u) << "the money paid once";
}

// The whole seconds the zone's HUD clock shows on `peer`, or -1.
int ZoneClockSeconds(GameManager& g) {
    const std::string text = g.timeCountdownForceFieldText ? g.timeCountdownForceFieldText->text : "";
    return text.size() == 5 ? std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3)) : -1;
}

// What the kill feed lists, in order: killer, victim and weapon of each entry.
std::vector<std::string> Feed(Engine& e) {
    std::vector<std::string> out;
    for (NotificationKill* entry : e.FindObjectsOfType<NotificationKill>())
        out.push_back(entry->namePlayerKill + ">" + entry->namePlayerToBeKilled + "#" + std::to_string(entry->idGun));
    std::sort(out.begin(), out.end());
    return out;
}

// Two players and eight bots: both peers show the same alive count and zone clock within
// a second, and the same kill feed.
TEST_F(WholeMatch, TwoPlayersOfABattleRoyaleSeeTheSameMatch) {
    OpenFromMenu("BattleRoyale", "ALICE");
    ASSERT_TRUE(StepUntilSeconds([&] { return Client(0).inRoom(); }, 5));
    OpenFromMenu("BattleRoyale", "BOB");
    ASSERT_TRUE(StepUntilSeconds([&] { return AllPlaying(); }, 60)) << "search, spawn map and spawning";
    int bots = 0;
    for (AI* ai : engines[0]->FindObjectsOfType<AI>())
        bots += ai->player && !ai->player->isDeath;
    EXPECT_EQ(bots, 8);
    // Each second: a difference must be gone a second later.
    int aliveMismatch = 0, clockMismatch = 0;
    for (int second = 0; second < 150; ++second) {
        StepSeconds(1);
        G& a = Match(0);
        G& b = Match(1);
        aliveMismatch = a.countAlivePlayer == b.countAlivePlayer ? 0 : aliveMismatch + 1;
        clockMismatch = std::abs(ZoneClockSeconds(a) - ZoneClockSeconds(b)) <= 1 ? 0 : clockMismatch + 1;
        ASSERT_LE(aliveMismatch, 1) << "alive " << a.countAlivePlayer << " and " << b.countAlivePlayer << " at " << second;
        ASSERT_LE(clockMismatch, 1) << "zone clock " << ZoneClockSeconds(a) << " and " << ZoneClockSeconds(b);
        ASSERT_GE(ZoneClockSeconds(a), 0);
    }
    StepSeconds(1);
    EXPECT_EQ(Feed(*engines[0]), Feed(*engines[1]));
}

// Two players and bots in a deathmatch: the room tops up to five characters, and the match
// ends on both peers, by the clock or at 30 kills, with the same score.
TEST_F(WholeMatch, ATwoPlayerDeathmatchEndsWithTheSameScoreOnBoth) {
    OpenFromMenu("Deathmatch", "ALICE");
    ASSERT_TRUE(StepUntilSeconds([&] { return Client(0).inRoom(); }, 5));
    OpenFromMenu("Deathmatch", "BOB");
    ASSERT_TRUE(StepUntilSeconds([&] { return AllPlaying(); }, 20));
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(0).listPlayer.size() >= 5 || Match(0).listPlayerTeam1.size() +
                                                                             Match(0).listPlayerTeam2.size() >= 5; },
                          20))
        << "bots until five characters";
    ASSERT_TRUE(StepUntilSeconds([&] { return Match(0).statusGame == G::StatusGame::End &&
                                       Match(1).statusGame == G::StatusGame::End; },
                          220));
    for (size_t peer = 0; peer < 2; ++peer) {
        G& g = Match(peer);
        EXPECT_TRUE(g.maxTimeGameplay < 1 || g.team1Kill >= 30 || g.team2Kill >= 30) << peer;
    }
    EXPECT_EQ(Match(0).team1Kill, Match(1).team1Kill);
    EXPECT_EQ(Match(0).team2Kill, Match(1).team2Kill);
}

} // namespace
} // namespace bf::test
