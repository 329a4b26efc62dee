// A QA script plays level 0 to its end through the automation driver, as a player would:
// Play from the menu on a fresh profile, then every twentieth of a second it reads the
// nearest live enemy from `objects`, turns toward it with the look stick and walks up to
// it when it is far; automatic fire (on by default) shoots, and the script takes the
// second gun when the first is empty.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "../match/MatchScript.h"

namespace bf::test {
namespace {

using nlohmann::json;

TEST(OfflineWinScript, LevelZeroIsWonByAScriptedPlayerAndPays95) {
    MatchScript game;
    game.Named();
    game.MenuScene::Open();
    const int money = game.Ask({{"cmd", "pref"}, {"key", "Money"}, {"kind", "int"}})["value"];
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/LevelButton"}});
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/PlayButton"}});
    game.Step(2.5);
    ASSERT_EQ(game.Ask({{"cmd", "scene"}})["scenes"][0], "OfflineGameplay");
    bool won = false, second = false;
    for (int tick = 0; tick < 6000 && !won; ++tick) { // at most 300 s of play
        json me;
        for (const json& p : game.Objects("Player"))
            if (p["fields"]["isMainPlayer"].get<bool>())
                me = p;
        ASSERT_FALSE(me.is_null());
        ASSERT_FALSE(me["fields"]["isDeath"].get<bool>()) << "the player fell at tick " << tick;
        const json& at = me["position"];
        double nearest = 1e9, yawTo = 0;
        for (const json& e : game.Objects("Enemy")) {
            if (e["fields"]["isDeath"].get<bool>() || !e["active"].get<bool>())
                continue;
            const double dx = e["position"][0].get<double>() - at[0].get<double>();
            const double dz = e["position"][2].get<double>() - at[2].get<double>();
            if (const double d = std::hypot(dx, dz); d < nearest)
                nearest = d, yawTo = std::atan2(dx, dz) * 180 / M_PI;
        }
        const bool seen = nearest < 1e9;
        const double error = seen ? std::remainder(yawTo - me["fields"]["rotY"].get<double>(), 360.0) : 0;
        // The look stick turns about 800 degrees a second at full tilt: half the error a step.
        game.Ask({{"cmd", "stick"}, {"path", "Canvas/JoystickRoateCamera"}, {"h", std::clamp(error / 80, -1.0, 1.0)},
                  {"v", 0}});
        game.Ask({{"cmd", "stick"}, {"path", "Canvas/JoystickMovement"}, {"h", 0},
                  {"v", seen && nearest > 10 && std::abs(error) < 15 ? 1 : 0}});
        // Automatic fire shoots while the aiming line rests on an enemy; the second gun
        // once the first is empty.
        for (const json& g : game.Objects("Gun"))
            if (g["active"].get<bool>() && !second && g["fields"]["currentAmmo"] == 0 && g["fields"]["maxAmmo"] == 0) {
                game.Ask({{"cmd", "tap"}, {"path", "Canvas/Weapon2"}});
                second = true;
            }
        game.Step(0.05);
        won = game.Objects("GameManager")[0]["fields"]["isOfflineWin"].get<bool>();
    }
    ASSERT_TRUE(won);
    const json match = game.Objects("GameManager")[0]["fields"];
    EXPECT_EQ(match["zombieKilled"], 15) << "every enemy fell to the player's shots";
    EXPECT_EQ(match["bossKilled"], 1);
    game.Step(1.5);
    EXPECT_EQ(game.Ask({{"cmd", "ui"}, {"path", "Canvas/EndGameLevelMode"}})["active"], true);
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "Money"}, {"kind", "int"}})["value"], money + 95);
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "Level"}, {"kind", "int"}})["value"], 1);
}

} // namespace
} // namespace bf::test
