// The online ends of a match in a room of this client alone (its own master): the
// deathmatch clock and score ends, the battle royale placings, quitting and leaving.
#include "MatchScene.h"

#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// Drives online matches to their end in one engine and checks what the end panels show and what
// the store keeps. Most tests join a local room, open a match scene, write the match's fields
// directly instead of playing them out, and step the engine until the match reacts. The order
// matters: the room comes before the scene, and the fields before the steps. The quit test instead
// shuts a whole engine down and reads the rating back from its profile file.
constexpr const char* kDeathmatchPanel = "Canvas/EndGameDeathmatch";
constexpr const char* kBattleRoyalePanel = "Canvas/EndGameBattleRoyale";

// A deathmatch past its search, in Playing.
G& PlayDeathmatch(MatchScene& game) {
    game.JoinLocalRoom();
    G& match = game.Open("Deathmatch");
    // In the room: the status display has started the search, and a deathmatch plays.
    game.engine->StepFrames(2);
    // An ASSERT would return without a value, which this function cannot do, so a failure is only
    // recorded and the caller runs on.
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing);
    return match;
}

TEST(DeathmatchEnd, TheSideAtThirtyWinsAndEqualScoresAtTheClockAreADraw) {
    struct Case {
        // Team 0 scores in team1Kill and team 1 in team2Kill, so 30 to 29 is a win for 0 and a
        // loss for 1.
        int team;  // of the local player
        int team1Kill, team2Kill;
        // 150 leaves only the score to end the match. 1.5 has about 0.9 left after the 0.6 s step,
        // and the match must be over by then: the end does not wait for zero.
        float clock; // seconds left
        const char* status;
        const char* elo;
        int rating;
    };
    const Case cases[] = {
        {0, 30, 29, 150, "WIN!", "ELO: 115 [+15]", 115},
        {1, 30, 29, 150, "LOSE!", "ELO: 92 [-8]", 92},
        {1, 12, 30, 150, "WIN!", "ELO: 115 [+15]", 115},
        {0, 10, 10, 1.5f, "DRAW!", "ELO: 107 [+7]", 107},
        {1, 3, 9, 1.5f, "WIN!", "ELO: 115 [+15]", 115},
    };
    for (const Case& c : cases) {
        MatchScene game;
        // A known start makes the stored result checkable: 100 + 15 = 115, 100 - 8 = 92, 100 + 7 =
        // 107.
        game.store.SetInt("Elo", 100);
        G& match = PlayDeathmatch(game);
        // No local character: it may be between a death and the respawn.
        match.idTeamMainPlayer = c.team;
        match.maxTimeGameplay = c.clock;
        match.team1Kill = c.team1Kill;
        match.team2Kill = c.team2Kill;
        game.engine->StepSeconds(0.6f);
        EXPECT_EQ(match.statusGame, G::StatusGame::End);
        EXPECT_TRUE(match.isDisableAll) << "a deathmatch freezes everything at its end";
        // The panel's texts are read one frame after the status has turned to End.
        game.engine->StepFrames(1);
        const std::string panel = kDeathmatchPanel;
        EXPECT_EQ(game.TextOf(panel + "/StatusEndGameText"), c.status) << c.team1Kill;
        EXPECT_EQ(game.TextOf(panel + "/EloText"), c.elo);
        EXPECT_EQ(game.store.GetInt("Elo"), c.rating);
    }
}

TEST(DeathmatchEnd, TheMatchRunsOnBelowThirtyWithTimeLeft) {
    MatchScene game;
    G& match = PlayDeathmatch(game);
    match.team1Kill = 29;
    match.team2Kill = 29;
    game.engine->StepSeconds(2.1f);
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing);
    // The fraction of a second is dropped: about 197.9 s left shows as 197 = 3 * 60 + 17.
    EXPECT_EQ(game.TextOf("Canvas/Clock/TimeGameplayText"), "03:17");
    EXPECT_EQ(game.TextOf("Canvas/TeamScores/Team1Kill/Team1KillText"), "29");
}

TEST(DeathmatchPlay, SmallRoomsGetABotASecondAndTheRoomClosesAtTen) {
    MatchScene game;
    G& match = PlayDeathmatch(game);
    auto* setup = StandInRoomSetup::ReplaceIn(*game.engine);
    for (int i = 0; i < 4; ++i)
        game.AddCharacter(i % 2);
    game.engine->StepSeconds(2.6f);
    // Each entry is the type of one requested bot. 2.6 s crosses two whole seconds, hence two
    // entries; type 0 fills a small room, while type 1 evens out the teams of a larger one.
    EXPECT_EQ(setup->deathmatchBots, (std::vector<int>{0, 0})) << "one bot a second while at most four";
    EXPECT_TRUE(game.engine->Get<NetworkClient>()->currentRoom()->isOpen());
    // Slots count from 0, so two characters fill Slot0 and Slot1 and leave Slot2 empty.
    EXPECT_TRUE(game.Active("Canvas/TeamScores/ListTeam1UI/Slot1/Filled"));
    EXPECT_FALSE(game.Active("Canvas/TeamScores/ListTeam1UI/Slot2/Filled")) << "two characters in team 1";

    for (int i = 0; i < 8; ++i)
        game.AddCharacter(i % 2); // six a side
    // Without this the two requests of the first half would fail the emptiness check below.
    setup->deathmatchBots.clear();
    game.engine->StepSeconds(2.1f);
    EXPECT_TRUE(setup->deathmatchBots.empty());
    EXPECT_FALSE(game.engine->Get<NetworkClient>()->currentRoom()->isOpen());
    EXPECT_TRUE(game.Active("Canvas/TeamScores/ListTeam2UI/Slot4/Filled")) << "six show five slots";
    EXPECT_EQ(match.listPlayerTeam2.size(), 6u);
}

// Battle royale placings: the local player dead with `position - 1` others alive, or
// the last one standing.
TEST(BattleRoyaleEnd, PlacingsPayRatingAndMoney) {
    struct Case {
        int position;
        int killMoney;
        const char* place;
        // The rating change is 29 - 4 * position: 25 for the first, 1 for the seventh, -3 for the
        // eighth. The rating starts at 0 here and may go negative.
        const char* elo;
        const char* money;
        // A place pays 160 - 10 * position and the kill money comes on top: the third gets 130 + 5
        // = 135, the winner 150 + 12 = 162.
        int totalMoney;
    };
    const Case cases[] = {
        {1, 12, "1ST", "ELO: 25 [+25]", "MONEY: +162$", 162},
        {2, 0, "2ND", "ELO: 21 [+21]", "MONEY: +140$", 140},
        {3, 5, "3RD", "ELO: 17 [+17]", "MONEY: +135$", 135},
        {4, 0, "4TH", "ELO: 13 [+13]", "MONEY: +120$", 120},
        {7, 0, "7TH", "ELO: 1 [+1]", "MONEY: +90$", 90},
        {8, 0, "8TH", "ELO: -3 [-3]", "MONEY: +80$", 80},
        {10, 0, "10TH", "ELO: -11 [-11]", "MONEY: +60$", 60},
    };
    for (const Case& c : cases) {
        MatchScene game;
        game.JoinLocalRoom();
        G& match = game.Open("BattleRoyale");
        const bool winner = c.position == 1;
        match.mainPlayer = game.AddCharacter(1, !winner);
        // Position 4 adds three others. Position 1 would add none, so the minimum of 2 gives the
        // winner one dead opponent.
        for (int i = 1; i < std::max(c.position, 2); ++i)
            game.AddCharacter(1000 + i, winner); // the others: dead behind a winner, alive ahead of a loser
        // A winner counts itself; a dead player does not, so fourth place means three alive.
        match.countAlivePlayer = winner ? 1 : c.position - 1;
        match.money = c.killMoney;
        game.End();
        const std::string panel = kBattleRoyalePanel;
        // Stops the whole test, as the texts below mean nothing without the panel.
        ASSERT_TRUE(game.Active(panel)) << c.position;
        EXPECT_FALSE(game.Active("Canvas/GroupUIBattleRoyale"));
        EXPECT_EQ(game.TextOf(panel + "/StatusEndGameText"), c.place);
        EXPECT_EQ(game.TextOf(panel + "/EloText"), c.elo);
        EXPECT_EQ(game.TextOf(panel + "/MoneyText"), c.money);
        EXPECT_EQ(game.store.GetInt("Money"), c.totalMoney);
        EXPECT_EQ(EndGamePanel::Instance->position, c.position);
        EXPECT_EQ(game.TextOf("Canvas/GroupUIBattleRoyale/Alive/AliveText"), std::to_string(winner ? 1 : c.position - 1));
    }
}

TEST(BattleRoyaleEnd, APeerThatHasNotSeenTheOthersDoesNotWinAtOnce) {
    MatchScene game;
    game.JoinLocalRoom();
    G& match = game.Open("BattleRoyale");
    // Three participants are announced, but only the first gets a character at the start. The
    // difference is what must hold back the win.
    game.AddIdentity(1, false, 0);
    game.AddIdentity(1000, true, 1);
    game.AddIdentity(1001, true, 2);
    match.mainPlayer = game.AddCharacter(1);
    match.statusGame = G::StatusGame::Playing;
    game.engine->StepSeconds(3);
    // One alive would otherwise mean victory.
    EXPECT_EQ(match.countAlivePlayer, 1);
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing) << "the bots' characters have not arrived yet";

    StandInCharacter* bot1 = game.AddCharacter(1000);
    StandInCharacter* bot2 = game.AddCharacter(1001);
    // Just over a second, enough for the periodic recount to see the new characters.
    game.engine->StepSeconds(1.1f);
    EXPECT_EQ(match.countAlivePlayer, 3);
    // Now every announced participant has had a character, so the single survivor wins without a
    // further wait.
    bot1->isDeath = bot2->isDeath = true;
    game.engine->StepSeconds(1.1f);
    EXPECT_EQ(match.statusGame, G::StatusGame::End);
    game.engine->StepFrames(2);
    const std::string panel = kBattleRoyalePanel;
    EXPECT_EQ(game.TextOf(panel + "/StatusEndGameText"), "1ST");
}

TEST(BattleRoyaleEnd, ACharacterThatNeverArrivesHoldsTheEndOnlyForAFewSeconds) {
    MatchScene game;
    game.JoinLocalRoom();
    G& match = game.Open("BattleRoyale");
    game.AddIdentity(1, false, 0);
    game.AddIdentity(1000, true, 1);
    match.mainPlayer = game.AddCharacter(1);
    match.statusGame = G::StatusGame::Playing;
    // The two steps bracket the wait: still held at 4.5 s, given up by 6.5 s.
    game.engine->StepSeconds(4.5f);
    EXPECT_EQ(match.statusGame, G::StatusGame::Playing);
    game.engine->StepSeconds(2);
    EXPECT_EQ(match.statusGame, G::StatusGame::End);
}

// Quitting the application: the rating pays for a match left in Start or Playing.
TEST(QuitOnline, CostsFifteenInStartOrPlayingOnly) {
    struct Case {
        const char* scene;
        G::StatusGame state;
        // The start is 100, so 85 means the 15 was charged. The offline scene stays at 100 even in
        // Playing.
        int elo;
    };
    const Case cases[] = {
        {"Deathmatch", G::StatusGame::Start, 85},
        {"Deathmatch", G::StatusGame::Playing, 85},
        {"BattleRoyale", G::StatusGame::Playing, 85},
        {"BattleRoyale", G::StatusGame::Nothing, 100},
        {"BattleRoyale", G::StatusGame::SearchingForPlayer, 100},
        {"BattleRoyale", G::StatusGame::SelectSpawnPosition, 100},
        {"Deathmatch", G::StatusGame::End, 100},
        {"OfflineGameplay", G::StatusGame::Playing, 100},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps one case's rating out of the next.
        TempDir dir;
        {
            auto engine = CreateGame({.profilePath = dir / "profile.db", .seed = 1, .headless = true, .network = {.autoConnect = false}});
            PlayerPrefs::SetInt("Elo", 100);
            engine->LoadScene(c.scene);
            engine->StepFrames(2);
            // Set after the last frame, so that the scene cannot move the status on before the
            // shutdown.
            G::Instance->statusGame = c.state;
            engine->Shutdown(); // as the application quits
        }
        // Opened only after the engine's scope has closed, so the value comes from the file and
        // not from the engine's memory.
        KeyValueStore profile(dir / "profile.db");
        EXPECT_EQ(profile.GetInt("Elo"), c.elo) << c.scene << " " << static_cast<int>(c.state);
    }
}

TEST(LeaveOnline, LeavingTheRoomLeavesTheMatchAsExitDoes) {
    MatchScene game;
    PlayDeathmatch(game);
    // The scale must differ from 1 beforehand, or the check for its reset would pass without any
    // reset.
    Time::SetTimeScale(0.5f);
    game.engine->Get<NetworkClient>()->LeaveRoom();
    game.engine->StepFrames(3);
    EXPECT_EQ(game.engine->activeScene()->name(), "MainMenu");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Leaving ends the connection as well, not just the stay in the room.
    EXPECT_FALSE(game.engine->Get<NetworkClient>()->isConnected());
}

} // namespace
} // namespace bf::test
