// What the automation driver's `objects` command reads of the match components.
#include <nlohmann/json.hpp>

#include "MatchScene.h"

#include "support/DriverFields.h"

namespace bf::test {
namespace {

using nlohmann::json;

// Puts known values into an offline match, ends it, and reads the components back through the
// automation driver as JSON. Some values are written straight to the controller and others arrive
// through its methods, so the test covers both the exported names and the numbers behind them.
// Everything is set before the driver reads, because the checks compare one finished state.
TEST(ExportedFields, TheDriverReadsTheControllerThePanelTheFlashAndTheFeed) {
    MatchScene game;
    // Stored before the scene opens: with no stored mode the offline scene plays survival.
    game.store.SetString("OfflineMode", "Level");
    G& match = game.Open("OfflineGameplay");
    match.money = 25;
    match.isOfflineWin = true;
    match.ShowKillNotification(0, "Ann", "Bob", 5);
    match.PlayBloodScreen();
    game.End();
    Driver driver(*game.engine);
    // The one that is on screen: the result panels are listed while hidden too.
    auto fields = [&](const char* type) { return ActiveFields(driver, type); };

    const json controller = fields("GameManager");
    for (const char* name : {"statusGame", "modeGame", "statusNetwork", "typeOffline", "isEndGame", "isDisableAll",
                             "kill", "money", "team1Kill", "team2Kill", "maxTimeGameplay", "timeCountdown",
                             "countAlivePlayer", "idTeamMainPlayer", "currentWave", "zombieKilled", "bossKilled",
                             "countRescue", "maxRescue", "portalKilled", "maxPortal", "listPlayer", "listPlayerTeam1",
                             "listPlayerTeam2"})
        EXPECT_TRUE(controller.contains(name)) << name;
    EXPECT_EQ(controller["statusGame"], 6);
    EXPECT_EQ(controller["modeGame"], 2);
    EXPECT_EQ(controller["isEndGame"], true);
    EXPECT_EQ(controller["money"], 25);

    // Equality on the whole object, so an extra exported field fails as well as a missing one. The
    // 25 was set on the controller and has to reach the panel.
    EXPECT_EQ(fields("EndGamePanel"), (json{{"statusEndGame", 0}, {"money", 25}, {"position", 0}}));
    EXPECT_TRUE(fields("BloodScreen").contains("opacity"));
    EXPECT_EQ(fields("NotificationKill"), (json{{"namePlayerKill", "Ann"}, {"namePlayerToBeKilled", "Bob"}, {"idGun", 5}}));
}

} // namespace
} // namespace bf::test
