// Whole matches on a real room server, from the scene on: real game engines load the
// battle royale or the deathmatch through the menu, connect by themselves, fill the room
// with bots and play it out. Nobody steers the humans; the bots and the zone decide.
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
    float frameTime = 1.0f / 60;
    float played = 0; // seconds of game time since every peer was in Playing

    void SetUp() override {
        wallSpeedUp = 100; // minutes of play in seconds of wall time
        ASSERT_NO_FATAL_FAILURE(StartServer());
    }
    // A game whose player chose `typeGame` in the menu (which writes the weapon catalogue);
    // its scene connects and matches by itself.
    Engine& Open(const std::string& typeGame, const std::string& name) {
        Engine& e = AddEngine();
        e.LoadScene("MainMenu");
        e.Frame(frameTime);
        e.Frame(frameTime);
        KeyValueStore& store = *e.Get<KeyValueStore>();
        store.SetString("TypeGame", typeGame);
        store.SetInt("SizeRoom", 10);
        store.SetString("NamePlayer", name);
        e.LoadScene(typeGame);
        e.Frame(frameTime);
        return e;
    }
    void Tick() {
        server->Poll(0);
        for (auto& e : engines)
            e->Frame(frameTime);
    }
    bool TickUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / frameTime); ++i) {
            Tick();
            if (done())
                return true;
        }
        return false;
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
TEST_F(WholeMatch, ABattleRoyaleOfOnePlayerAndNineBotsEndsWithOneSurvivor) {
    Open("BattleRoyale", "ROOK");
    ASSERT_TRUE(TickUntil([&] { return AllPlaying(); }, 60)) << "search, spawn map and spawning";
    G& match = Match(0);
    Watch w;
    for (; played < 8 * 60 && match.countAlivePlayer != 1; played += frameTime) {
        Tick();
        Look(0, w);
    }
    EXPECT_EQ(match.countAlivePlayer, 1) << "after " << played << " s";
    for (int i = 0; i < 240; ++i) { // the result panel's payment comes after the end
        Tick();
        Look(0, w);
    }
    EXPECT_TRUE(w.replacedFlashlight) << "a bot took a ground gun";
    EXPECT_TRUE(w.botKill) << "a bot's kill in the feed";
    EXPECT_FALSE(w.outside.empty()) << "a bot ran for the zone";
    EXPECT_TRUE(w.cameBackIn) << "and came back in";
    EXPECT_EQ(w.eloSeen.size(), 2u) << "the rating paid once";
    EXPECT_EQ(w.moneySeen.size(), 2u) << "the money paid once";
}

} // namespace
} // namespace bf::test
