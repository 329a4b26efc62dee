// Scripts play a match through the automation driver as a QA script does: Play in the
// menu, then the HUD's buttons and sticks pressed by the paths docs/hud.md lists.
#include <string>

#include <nlohmann/json.hpp>

#include "MatchScript.h"
#include "platform/ui/Joystick.h"

namespace bf::test {
namespace {

using nlohmann::json;

struct HudScript : MatchScript {
    // The controller's exported field, as `objects` reads it.
    json Field(const char* name) { return Objects("GameManager").at(0)["fields"][name]; }
};

// From the home page: the mode button, then Play; the scene loads about a second later.
struct ModeRow {
    const char* button;
    const char* scene;
    G::StatusGame first; // offline plays at once; online waits for the room in Nothing
};
const ModeRow kModes[] = {
    {"Canvas/HomePage/LevelButton", "OfflineGameplay", G::StatusGame::Playing},
    {"Canvas/HomePage/BattleRoyaleButton", "BattleRoyale", G::StatusGame::Nothing},
    {"Canvas/HomePage/DeathmatchButton", "Deathmatch", G::StatusGame::Nothing},
};

TEST(HudDriverScript, PlayFromTheMenuLoadsEachSceneAndItsControllerStarts) {
    for (const ModeRow& mode : kModes) {
        SCOPED_TRACE(mode.scene);
        HudScript game;
        game.Named();
        game.MenuScene::Open();
        game.Ask({{"cmd", "tap"}, {"path", mode.button}});
        game.Ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/PlayButton"}});
        game.Step(1.5f);
        json scenes = game.Ask({{"cmd", "scene"}})["scenes"];
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes[0], mode.scene);
        EXPECT_EQ(game.Field("statusGame"), static_cast<int>(mode.first));
    }
}

TEST(HudDriverScript, EveryDocumentedControlTakesThePressAndTheSticksHold) {
    HudScript game;
    game.Named();
    game.MenuScene::Open();
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/LevelButton"}});
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/PlayButton"}});
    game.Step(2.5f); // the scene, then its fade-in

    for (const char* path : {"Canvas/Controls/Reload", "Canvas/Controls/Aim", "Canvas/Controls/Jump", "Canvas/Weapon1",
                             "Canvas/Weapon2"}) {
        json answer = game.Ask({{"cmd", "tap"}, {"path", path}});
        EXPECT_TRUE(answer["hit"].get<bool>()) << path << " " << answer.dump();
        EXPECT_EQ(answer["target"], path);
    }
    json run = game.Ask({{"cmd", "down"}, {"path", "Canvas/Controls/Run"}});
    EXPECT_EQ(run["target"], "Canvas/Controls/Run");
    game.Ask({{"cmd", "up"}, {"path", "Canvas/Controls/Run"}});
    for (const char* path : {"Canvas/JoystickMovement", "Canvas/JoystickRoateCamera", "Canvas/Controls/Fire"}) {
        json answer = game.Ask({{"cmd", "stick"}, {"path", path}, {"h", 0.6}, {"v", -0.4}});
        EXPECT_TRUE(answer["hit"].get<bool>()) << path;
        game.Step(0.1f);
        auto* stick = game.At(path)->GetComponent<Joystick>();
        EXPECT_NEAR(stick->Horizontal(), 0.6f, 0.05f) << path;
        EXPECT_NEAR(stick->Vertical(), -0.4f, 0.05f) << path;
        game.Ask({{"cmd", "stick"}, {"path", path}, {"h", 0}, {"v", 0}});
        game.Step(0.1f);
        EXPECT_FALSE(stick->isPressed()) << path;
    }
    // A pickup prompt hidden takes no tap; shown, its button does.
    EXPECT_FALSE(game.Ask({{"cmd", "tap"}, {"path", "Canvas/PickupGun1/WeaponPickup1"}})["hit"].get<bool>());
    game.match().pickupGun1->SetActive(true);
    game.Step(0.02f);
    EXPECT_TRUE(game.Ask({{"cmd", "tap"}, {"path", "Canvas/PickupGun1/WeaponPickup1"}})["hit"].get<bool>());

    // Pause stops an offline match; resume lets it run again.
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/SettingButton"}});
    game.Step(0.1f);
    EXPECT_EQ(game.Ask({{"cmd", "ui"}, {"path", "Canvas/PanelSetting"}})["active"], true);
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/PanelSetting/CloseButton"}});
    game.Step(0.1f);
    EXPECT_EQ(game.Ask({{"cmd", "ui"}, {"path", "Canvas/PanelSetting"}})["active"], false);
    // Exit from the pause panel goes back to the menu.
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/SettingButton"}});
    game.Ask({{"cmd", "tap"}, {"path", "Canvas/PanelSetting/ExitButton"}});
    game.Step(0.5f);
    EXPECT_EQ(game.Ask({{"cmd", "scene"}})["scenes"][0], "MainMenu");
}

} // namespace
} // namespace bf::test
