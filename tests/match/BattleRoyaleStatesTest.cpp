// The battle royale's way to Playing on the master of a room of its own: the search
// with its bot records, the spawn selection and the spawning, against stand-ins of the
// room setup, the identity records and the spawn map.
#include <regex>
#include <set>

#include "MatchScene.h"

#include "match/InformationPlayer.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

struct BattleRoyale : ::testing::Test {
    MatchScene game;
    // These three pointers are null until Open has run.
    G* match = nullptr;
    StandInRoomSetup* setup = nullptr;
    StandInSpawnMap* map = nullptr;

    void Open() {
        game.JoinLocalRoom();
        match = &game.Open("BattleRoyale");
        setup = StandInRoomSetup::ReplaceIn(*game.engine);
        map = StandInSpawnMap::ReplaceIn(*game.engine);
        for (int i = 0; i < 10; ++i) {
            GameObject* point = game.engine->CreateGameObject("Spawn" + std::to_string(i));
            // Every point differs in place and heading, so a mix-up shows: point 3 is at (3, 5,
            // 6), turned 30 degrees. The height of 5 tells a player's spawn from a bot's, which is
            // at 0.
            point->transform().SetPositionAndRotation({float(i), 5, 2.0f * float(i)},
                                                      glm::angleAxis(glm::radians(10.0f * float(i)), Vector3{0, 1, 0}));
            setup->points.emplace_back(point);
        }
    }
    // Keeps the order in which the engine finds the records; the bot record test relies on it
    // matching the ids 1000, 1001 and so on.
    std::vector<StandInIdentity*> Bots() {
        std::vector<StandInIdentity*> out;
        for (auto* r : game.engine->FindObjectsOfType<StandInIdentity>())
            if (r->isBot)
                out.push_back(r);
        return out;
    }
    std::string SearchLine() { return game.TextOf("Canvas/StatusNetwork/StatusNetworkText"); }
};

TEST_F(BattleRoyale, AStoredRoomSizeOutsideTwoToTenReadsAsTen) {
    const std::pair<int, int> cases[] = {{0, 10}, {1, 10}, {-5, 10}, {11, 10}, {256, 10},
                                         {2147483647, 10}, {2, 2}, {5, 5}, {10, 10}};
    for (auto [stored, size] : cases) {
        game.store.SetInt("SizeRoom", stored);
        EXPECT_EQ(G::SizeRoom(), size) << stored;
    }
    // The same rule must reach the screen: a stored million shows as a room of 10.
    game.store.SetInt("SizeRoom", 1000000);
    Open();
    setup->countPlayer = 3;
    match->statusGame = G::StatusGame::SearchingForPlayer;
    game.engine->StepFrames(1);
    // 27 is the length of the text up to the closing bracket; the dots that follow vary with time
    // and are left out.
    EXPECT_EQ(SearchLine().substr(0, 27), "SEARCHING FOR PLAYER [3/10]");
}

TEST_F(BattleRoyale, TheSearchLineCountsAndItsDotsCycleThreeTimesASecond) {
    Open();
    setup->countPlayer = 2;
    match->statusGame = G::StatusGame::SearchingForPlayer;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 180; ++frame) {
        game.engine->StepFrames(1);
        // Dropping 27 characters leaves just the dots, which holds while the player count has one
        // digit and the room size two.
        const std::string dots = SearchLine().substr(27);
        // An entry is added only when the dots change, so the length of seen counts steps, not
        // frames.
        if (seen.empty() || seen.back() != dots)
            seen.push_back(dots);
    }
    ASSERT_GE(seen.size(), 5u);
    const std::vector<std::string> cycle = {"", " .", " . .", " . . ."};
    // The test does not assume where the cycle starts. If the first dots seen are " .", at index
    // 1, then seen[3] must be cycle[(1 + 3) % 4], the empty one.
    auto at = std::find(cycle.begin(), cycle.end(), seen[0]);
    ASSERT_NE(at, cycle.end()) << seen[0];
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], cycle[(static_cast<size_t>(at - cycle.begin()) + i) % 4]);
    EXPECT_LE(seen.size(), 6u) << "four steps a cycle, three steps a second";
    EXPECT_EQ(game.TextOf("Canvas/TimeSearchingForPlayer/TimeSearchingText"), "00:01");
}

TEST_F(BattleRoyale, AfterTheWaitTheMasterClosesTheRoomAndAddsBotRecords) {
    Open();
    setup->countPlayer = 1;
    match->maxTimeWaitingForPlayer = 1;
    match->statusGame = G::StatusGame::SearchingForPlayer;
    // Just short of the one-second wait: still no bots, and the room is still open.
    game.engine->StepSeconds(0.9f);
    EXPECT_TRUE(Bots().empty());
    EXPECT_TRUE(game.engine->Get<NetworkClient>()->currentRoom()->isOpen());
    game.engine->StepSeconds(2.6f);
    EXPECT_FALSE(game.engine->Get<NetworkClient>()->currentRoom()->isOpen());
    const std::vector<StandInIdentity*> bots = Bots();
    // 0.9 s and 2.6 s make 3.5 s, which is 2.5 s past the wait. At the slowest pace 2.5 / 0.75
    // gives 3 bots, at the fastest 2.5 / 0.25 gives 10.
    EXPECT_GE(bots.size(), 3u) << "one every 0.25 to 0.75 s for 2.5 s";
    EXPECT_LE(bots.size(), 10u);
    // A number from 0 to 99999 without leading zeros.
    const std::regex name("PLAYER#(0|[1-9][0-9]{0,4})");
    for (size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(bots[i]->idPlayer, 1000 + static_cast<int>(i));
        EXPECT_TRUE(std::regex_match(bots[i]->namePlayer, name)) << bots[i]->namePlayer;
    }
    // countPlayer is still 1, so the bot records alone do not end the search; setting it to the
    // room size of 10 does.
    EXPECT_EQ(match->statusGame, G::StatusGame::SearchingForPlayer);

    setup->countPlayer = 10;
    game.engine->StepFrames(2);
    EXPECT_EQ(match->statusGame, G::StatusGame::SelectSpawnPosition);
    EXPECT_EQ(match->canvasSpawnPosition->sortingOrder, 10);
    EXPECT_FALSE(game.Active("Canvas/StatusNetwork"));
    EXPECT_FALSE(game.Active("Canvas/TimeSearchingForPlayer"));
    EXPECT_TRUE(game.At("TransitionCanvas/BgTranstation")->GetComponent<Image>()->enabled()) << "the fade-in";
}

TEST_F(BattleRoyale, SpawnSelectionPlacesBotsAndAWaitingPlayerThenSpawnsEveryone) {
    Open();
    StandInIdentity* own = game.AddIdentity(1, false);
    map->local = own;
    for (int id = 1000; id < 1003; ++id)
        game.AddIdentity(id, true);
    match->statusGame = G::StatusGame::SelectSpawnPosition;
    game.engine->StepFrames(1);
    EXPECT_EQ(game.TextOf("CanvasSpawnPosition/CanvasSelectSpawnPosition/Countdown/TimeCountdownText"), "15");
    // With the first frame this leaves slightly over five of the fifteen seconds, so the bots are
    // placed but the player is not yet.
    game.engine->StepSeconds(9.9f);
    EXPECT_EQ(map->forBots.size(), 3u);
    EXPECT_TRUE(map->chosen.empty()) << "the player's own choice waits until the last five seconds";
    // About 13.1 s have passed and 1.9 s remain, so a position has been chosen for the idle
    // player.
    game.engine->StepSeconds(3.2f);
    ASSERT_EQ(map->chosen.size(), 1u);
    std::set<int> positions;
    for (auto* r : game.engine->FindObjectsOfType<StandInIdentity>())
        positions.insert(r->idSpawnPosition);
    EXPECT_EQ(positions.size(), 4u) << "every participant on a free position of its own";
    // Four different values could still include one -1, the mark for no position, so that is ruled
    // out separately.
    EXPECT_EQ(positions.count(-1), 0u);

    // 13.1 s and 2 s pass the fifteen-second countdown.
    game.engine->StepSeconds(2);
    EXPECT_EQ(match->statusGame, G::StatusGame::Playing);
    EXPECT_FALSE(game.Active("CanvasSpawnPosition/CanvasSelectSpawnPosition"));
    ASSERT_EQ(setup->spawns.size(), 4u);
    for (const auto& s : setup->spawns) {
        // Used only in the failure message: the bot's index counted from 0, or -1 for the player.
        const int p = s.bot ? s.team - 1000 : -1;
        const StandInIdentity* r = nullptr;
        // A spawn carries the id of its participant in team, which leads back to the record and
        // its chosen position.
        for (auto* x : game.engine->FindObjectsOfType<StandInIdentity>())
            if (x->idPlayer == s.team)
                r = x;
        ASSERT_NE(r, nullptr);
        const Vector3 point = setup->points[static_cast<size_t>(r->idSpawnPosition)]->transform().position();
        // For position 3 a bot is expected at (3, 0, 6), the player at (3, 5, 6).
        EXPECT_EQ(s.position, s.bot ? Vector3(point.x, 0, point.z) : point) << "bots stand at height 0 " << p;
    }
}

TEST_F(BattleRoyale, EveryoneWithoutAPositionAtSpawningGetsOne) {
    Open();
    StandInIdentity* own = game.AddIdentity(1, false);
    map->local = own;
    game.AddIdentity(1000, true, 3);
    StandInIdentity* late = game.AddIdentity(1001, true);
    // Entering this state directly skips the selection, so own and late arrive without a position
    // while bot 1000 already holds 3.
    match->statusGame = G::StatusGame::SpawnCharacter;
    game.engine->StepFrames(1);
    EXPECT_EQ(match->statusGame, G::StatusGame::Playing);
    ASSERT_EQ(setup->spawns.size(), 3u);
    EXPECT_GE(own->idSpawnPosition, 0);
    EXPECT_GE(late->idSpawnPosition, 0);
    // Three different values mean that neither newcomer took the other's position or the bot's 3.
    EXPECT_EQ((std::set<int>{own->idSpawnPosition, late->idSpawnPosition, 3}).size(), 3u);
}

TEST_F(BattleRoyale, AFullMapDrawsNoFreePositionButStillSpawnsEveryone) {
    Open();
    // Only positions 0 and 1 exist now, although setup still has ten points, and the two bots take
    // both.
    map->count = 2;
    StandInIdentity* own = game.AddIdentity(1, false);
    map->local = own;
    game.AddIdentity(1000, true, 0);
    game.AddIdentity(1001, true, 1);
    EXPECT_EQ(match->FreeSpawnPosition(), -1);
    match->statusGame = G::StatusGame::SelectSpawnPosition;
    game.engine->StepSeconds(14.9f);
    EXPECT_TRUE(map->chosen.empty()) << "no free position to choose";
    // 14.9 s and 0.2 s pass the fifteen seconds, so the match starts although no choice was
    // possible.
    game.engine->StepSeconds(0.2f);
    EXPECT_EQ(match->statusGame, G::StatusGame::Playing);
    EXPECT_EQ(setup->spawns.size(), 3u);
    // With nothing free the player shares a position with a bot. It must still be one the map has,
    // not -1.
    EXPECT_TRUE(own->idSpawnPosition == 0 || own->idSpawnPosition == 1);
}

// The master owns the bots' records too: the spawn map takes the record that is mine and
// no bot's, and unlocks its buttons only then.
TEST(SpawnMapScan, TheOwnRecordIsTheOneThatIsMineAndNoBots) {
    // Uses MatchScene directly, because the fixture's Open would replace the real spawn map that
    // is tested here.
    MatchScene game;
    game.JoinLocalRoom();
    game.Open("BattleRoyale");
    auto* client = game.engine->Get<NetworkClient>();
    auto* map = game.engine->FindObjectOfType<ListSpawnPosition>();
    ASSERT_TRUE(map);
    ASSERT_GT(map->SpawnPositionCount(), 0);
    // The bot's record is created first and left alone for a while, so a map that wrongly accepted
    // it would show that before the player's own record exists. Both come from the same client, so
    // isBot is what tells them apart.
    GameObject* bot = client->Instantiate("InformationPlayer", Vec3::zero, Quat::identity);
    bot->GetComponent<InformationPlayer>()->isBot = true;
    game.engine->StepSeconds(1.2f);
    EXPECT_FALSE(map->LocalIdentity()) << "a bot's record is not the player's";
    EXPECT_FALSE(map->listButton[0]->interactable());
    GameObject* own = client->Instantiate("InformationPlayer", Vec3::zero, Quat::identity);
    game.engine->StepSeconds(1.2f);
    // With both records present the map must pick the player's, though the bot's is older.
    EXPECT_EQ(map->LocalIdentity(), own->GetComponent<InformationPlayer>());
    EXPECT_TRUE(map->isReadyForSelectButton);
    EXPECT_TRUE(map->listButton[0]->interactable());
}

} // namespace
} // namespace bf::test
