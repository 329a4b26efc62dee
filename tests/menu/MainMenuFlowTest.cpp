// The menu as a player meets it: the real scene, its real buttons pressed through the
// event system, and what the screen and the stored profile say afterwards.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu/MainMenu.h"
#include "menu/SoundManager.h"
#include "menu/StoreLinks.h"
#include "menu/MenuScene.h"
#include "platform/core/Application.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

using namespace bf;
using test::MenuScene;

namespace {

// Ends in a slash because only button names are appended to it; the two panel paths have none,
// since they are also looked up whole.
const std::string kHome = "Canvas/HomePage/";
const std::string kNamePanel = "Canvas/NamePlayerPanel";
const std::string kRatePanel = "Canvas/RateGamePanel";
const char* kModes[] = {"BattleRoyaleButton", "DeathmatchButton", "LevelButton", "SurvivalButton"};

// The mode buttons that show their marker.
std::vector<std::string> MarkedModes(MenuScene& menu) {
    // The result follows the order of kModes, not the order of taps. Comparing the whole vector
    // with a one-element list proves both that the expected marker shows and that the other three
    // do not.
    std::vector<std::string> marked;
    for (const char* mode : kModes)
        if (menu.Marked(kHome + mode))
            marked.push_back(mode);
    return marked;
}

} // namespace

TEST(MainMenuFlow, AFirstLaunchAsksForANameAndClosingItGeneratesOne) {
    MenuScene menu;
    // Open leaves the menu ready for taps. After StartMenu, which the fade test uses, the fade
    // still covers the buttons for about a second.
    menu.Open();
    EXPECT_TRUE(menu.Active(kNamePanel));
    EXPECT_EQ(MarkedModes(menu), std::vector<std::string>{"BattleRoyaleButton"});
    EXPECT_EQ(menu.store.GetInt("SizeRoom"), 10);
    EXPECT_EQ(menu.TextOf("Canvas/Header/Elo/EloText"), "ELO: 1000");
    EXPECT_EQ(menu.TextOf("Canvas/Header/Money/MoneyText"), "5000");
    EXPECT_EQ(menu.TextOf("Canvas/Header/Gem/GemText"), "25");
    EXPECT_EQ(menu.TextOf("Canvas/Header/NameButton/NamePlayerText"), "");

    menu.Tap(kNamePanel + "/Box/CloseButton");
    EXPECT_FALSE(menu.Active(kNamePanel));
    EXPECT_TRUE(menu.Clicking());
    // The generated number is not known in advance, so the stored name is checked for its shape
    // and then reused as the expected value. regex_match has to consume the whole string: PLAYER#7
    // and PLAYER#40321 pass, while six digits or a trailing character fail.
    const std::string name = menu.store.GetString("NamePlayer");
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(PLAYER#\d{1,5})"))) << name;
    EXPECT_EQ(menu.store.GetString("FirstPlayername"), "OK");
    EXPECT_EQ(menu.TextOf("Canvas/Header/NameButton/NamePlayerText"), name);

    // The next start keeps the panel closed; opening and closing it again keeps the name.
    menu.Open();
    // The second Open works on the same store, so it stands for the next launch of the same
    // profile. The "OK" under FirstPlayername keeps the panel closed.
    EXPECT_FALSE(menu.Active(kNamePanel));
    EXPECT_EQ(menu.TextOf("Canvas/Header/NameButton/NamePlayerText"), name);
    menu.Tap("Canvas/Header/NameButton");
    ASSERT_TRUE(menu.Active(kNamePanel));
    menu.Tap(kNamePanel + "/Box/CloseButton");
    EXPECT_FALSE(menu.Active(kNamePanel));
    // Closing the panel generates a name only while none is stored; otherwise the player would be
    // renamed each time the panel is dismissed.
    EXPECT_EQ(menu.store.GetString("NamePlayer"), name);
}

// Lengths count characters, not bytes ("é" is two bytes), after the spaces around the
// name are trimmed; control and format characters refuse the name.
TEST(MainMenuFlow, ANameNeedsThreeToTwelveVisibleCharacters) {
    struct Case {
        std::string typed;
        std::string stored; // empty: refused
    };
    // Twelve characters but 24 bytes, so a byte count would refuse it. The case "éé" covers the
    // other limit: its four bytes would pass a minimum of three, its two characters must not.
    std::string twelveAccents;
    for (int i = 0; i < 12; ++i)
        twelveAccents += "é";
    // Trimming comes before counting. " ab " is four characters typed but two counted, so it is
    // refused; "  abcdefghijkl  " is sixteen typed but twelve counted, so it is accepted. A space
    // inside the name stays and counts, which makes "a b" long enough.
    const Case cases[] = {
        {"ab", ""},
        {"abc", "abc"},
        {"abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", ""},
        {"éé", ""},
        {twelveAccents, twelveAccents},
        {"      ", ""},
        {"  bob  ", "bob"},
        {" ab ", ""},
        {"\u00A0ann\u3000", "ann"}, // no-break and ideographic spaces
        {"a b", "a b"},
        {"\u202E\u202E\u202E", ""}, // right-to-left overrides only
        {"evil\u202Eeno", ""},
        {"ab\u200Bc", ""}, // a zero-width space
        {"ab\u0085cd", ""}, // a C1 control (the field itself drops C0 and DEL)
        {"  abcdefghijkl  ", "abcdefghijkl"},
    };
    for (const Case& c : cases) {
        // A new scene for each case gives an empty profile, so the name panel opens by itself and
        // no name from the previous case can satisfy the checks.
        MenuScene menu;
        menu.Open();
        const bool accepted = !c.stored.empty();
        menu.At(kNamePanel + "/Box/InputField")->GetComponent<InputField>()->SetText(c.typed);
        menu.Tap(kNamePanel + "/Box/ConfirmButton");
        // A refused name leaves the panel open and both NamePlayer and FirstPlayername unwritten,
        // so a refusal does not count as having answered the first-launch question.
        EXPECT_EQ(menu.Active(kNamePanel), !accepted) << c.typed;
        EXPECT_EQ(menu.Clicking(), accepted) << c.typed << ": only an accepted name clicks";
        EXPECT_EQ(menu.store.GetString("NamePlayer"), c.stored) << c.typed;
        EXPECT_EQ(menu.store.GetString("FirstPlayername"), accepted ? "OK" : "") << c.typed;
        EXPECT_EQ(menu.TextOf("Canvas/Header/NameButton/NamePlayerText"), c.stored);
    }
}

TEST(MainMenuFlow, TheRatePromptOpensAfterSixMatchesUntilRatedOrDeclined) {
    struct Case {
        int count;
        const char* rated;
        bool opens;
        int countAfter;
    };
    // The counter goes back to 0 only when the prompt opens. Five matches stay 5, and a profile
    // already marked "OK" keeps its 6.
    const Case cases[] = {{6, "", true, 0}, {5, "", false, 5}, {6, "OK", false, 6}};
    for (const Case& c : cases) {
        MenuScene menu;
        // The counter and the flag must be stored before Open, because the decision to show the
        // prompt is made while the menu starts.
        menu.store.SetInt("CountRateGame", c.count);
        menu.store.SetString("RateGame", c.rated);
        menu.Open();
        // FirstPlayername is not set here, so the name panel opens as well. That does no harm
        // because nothing is tapped; the next test taps the prompt and therefore sets the flag.
        EXPECT_EQ(menu.Active(kRatePanel), c.opens) << c.count << " '" << c.rated << "'";
        EXPECT_EQ(menu.store.GetInt("CountRateGame"), c.countAfter);
    }
}

TEST(MainMenuFlow, LaterBringsThePromptBackAndNeverOrRateEndIt) {
    struct Case {
        const char* button;
        bool comesBack;
        const char* opened; // the link handed to the desktop, if any
    };
    const Case cases[] = {
        {"LaterButton", true, ""},
        {"NeverButton", false, ""},
        {"RateButton", false, StoreLinks::kOwnDetails.data()},
    };
    for (const Case& c : cases) {
        MenuScene menu;
        std::vector<std::string> opened;
        // Links are recorded instead of reaching the desktop, so the test can compare exactly what
        // was opened and how often.
        menu.engine->SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
        menu.store.SetString("FirstPlayername", "OK"); // no name panel over the prompt
        menu.store.SetInt("CountRateGame", 6);
        menu.Open();
        ASSERT_TRUE(menu.Active(kRatePanel));
        menu.Tap(kRatePanel + "/Box/" + c.button);
        EXPECT_FALSE(menu.Active(kRatePanel)) << c.button;
        EXPECT_TRUE(menu.Clicking()) << c.button;
        // The dereference looks at the first character: an empty string yields an empty expected
        // list, which makes Later and Never fail if they open any link at all.
        EXPECT_EQ(opened, *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
            << c.button;

        // Opening the prompt has set the counter back to 0. Without a new 6 the panel would stay
        // closed for all three buttons and the last check could not tell them apart.
        menu.store.SetInt("CountRateGame", 6); // six more matches
        menu.Open();
        EXPECT_EQ(menu.Active(kRatePanel), c.comesBack) << c.button;
    }
}

TEST(MainMenuFlow, TheChosenModeDecidesWhichSceneLoadsAboutASecondAfterPlay) {
    struct Case {
        std::vector<const char*> taps;
        const char* scene;
        const char* offlineMode;
        const char* typeGame;
        const char* marked;
    };
    // An offline mode writes OfflineMode and leaves TypeGame alone, so Survival after Deathmatch
    // still has "Deathmatch" stored. An online mode writes TypeGame and clears OfflineMode. Level
    // and Survival load the same scene, and OfflineMode is what tells them apart.
    const Case cases[] = {
        {{"LevelButton", "DeathmatchButton"}, "Deathmatch", "", "Deathmatch", "DeathmatchButton"},
        {{"DeathmatchButton", "SurvivalButton"}, "OfflineGameplay", "Survival", "Deathmatch", "SurvivalButton"},
        {{"LevelButton"}, "OfflineGameplay", "Level", "BattleRoyale", "LevelButton"},
        {{"SurvivalButton", "BattleRoyaleButton"}, "BattleRoyale", "", "BattleRoyale", "BattleRoyaleButton"},
    };
    for (const Case& c : cases) {
        MenuScene menu;
        menu.store.SetString("FirstPlayername", "OK");
        menu.Open();
        for (const char* button : c.taps)
            menu.Tap(kHome + button);
        EXPECT_EQ(MarkedModes(menu), std::vector<std::string>{c.marked});
        EXPECT_EQ(menu.store.GetString("OfflineMode"), c.offlineMode);
        EXPECT_EQ(menu.store.GetString("TypeGame"), c.typeGame);

        menu.Tap(kHome + "PlayButton");
        // The two steps bracket the delay: at 0.9 seconds the menu must still be active, at 1.1
        // the chosen scene must be. The exact frame of the switch is left open.
        menu.engine->StepSeconds(0.9f);
        EXPECT_EQ(menu.engine->activeScene()->name(), "MainMenu") << "too early";
        menu.engine->StepSeconds(0.2f);
        EXPECT_EQ(menu.engine->activeScene()->name(), c.scene);
    }
}

TEST(MainMenuFlow, TheLevelButtonShowsTheNextMission) {
    MenuScene menu;
    menu.Open();
    // The label is the stored count of won missions plus one: an absent Level gives 1, a stored 4
    // gives 5.
    EXPECT_EQ(menu.TextOf(kHome + "LevelButton/#1"), "LEVEL 1");
    menu.store.SetInt("Level", 4); // four missions won
    menu.Open();
    EXPECT_EQ(menu.TextOf(kHome + "LevelButton/#1"), "LEVEL 5") << "shown while an online mode is chosen";
    menu.store.SetString("OfflineMode", "Level");
    // 3 differs from the 10 that the default online mode stores, so a start that rewrote the room
    // size would show here.
    menu.store.SetInt("SizeRoom", 3);
    menu.Open();
    EXPECT_EQ(MarkedModes(menu), std::vector<std::string>{"LevelButton"});
    EXPECT_EQ(menu.store.GetInt("SizeRoom"), 3) << "an offline mode leaves the room size alone";
}

TEST(MainMenuFlow, AnUnknownStoredModeMarksNothing) {
    MenuScene menu;
    menu.store.SetString("FirstElo", "OK"); // an old profile with a mode no longer offered
    menu.store.SetString("TypeGame", "Teams");
    menu.Open();
    EXPECT_EQ(MarkedModes(menu), std::vector<std::string>{});
    // HasInt rather than GetInt, because a missing key and a stored 0 would read the same.
    EXPECT_FALSE(menu.store.HasInt("SizeRoom"));
    // Called directly, without a button. The unknown mode changes neither the markers nor
    // TypeGame, yet the click still sounds, so the click does not depend on the mode being
    // recognised.
    MainMenu::Instance->ButtonModeGame(4);
    EXPECT_EQ(MarkedModes(menu), std::vector<std::string>{});
    EXPECT_EQ(menu.store.GetString("TypeGame"), "Teams");
    EXPECT_TRUE(menu.Clicking());
}

TEST(MainMenuFlow, EachTabShowsItsPageAloneAndMarksItself) {
    // Tabs and pages are paired by index: tabs[i] must show pages[i]. A new tab needs an entry in
    // both arrays, a larger bound in the inner loop and its index in the list of taps.
    const char* tabs[] = {"HomeTab", "LoadoutTab", "SkinTab", "MoreGameTab", "SettingTab"};
    const char* pages[] = {"HomePage", "LoadoutPage", "SkinPage", "MoreGamePage", "SettingPage"};
    MenuScene menu;
    menu.store.SetString("FirstPlayername", "OK");
    menu.Open();
    // The menu opens on the home page (-1: no tap), then every tab in turn and home again.
    for (int tapped : {-1, 4, 3, 2, 1, 0}) {
        if (tapped >= 0)
            menu.Tap(std::string("Canvas/Tabs/") + tabs[tapped]);
        // Home is tapped last because it is already showing at the start; tapped first, a dead
        // home tab would pass unnoticed.
        const int shown = tapped < 0 ? 0 : tapped;
        // All five pages and markers are checked after each tap, so a page left visible behind the
        // new one fails too.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(menu.Active(std::string("Canvas/") + pages[i]), i == shown) << pages[i];
            EXPECT_EQ(menu.Marked(std::string("Canvas/Tabs/") + tabs[i]), i == shown) << tabs[i];
        }
    }
}

TEST(MainMenuFlow, TheMoreGamesPageOpensOneStoreLinkPerButton) {
    MenuScene menu;
    std::vector<std::string> opened;
    menu.engine->SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    menu.store.SetString("FirstPlayername", "OK");
    menu.Open();
    menu.Tap("Canvas/Tabs/MoreGameTab");
    // The first and the last button, so a mapping shifted by one at either end shows up.
    menu.Tap("Canvas/MoreGamePage/Game0");
    menu.Tap("Canvas/MoreGamePage/Game39");
    EXPECT_EQ(opened, (std::vector<std::string>{std::string(StoreLinks::kOtherGames[0]),
                                                std::string(StoreLinks::kOtherGames[39])}));
    // The nearest indexes outside 0 to 39. Neither may open anything, so the list stays at the two
    // links from the taps.
    for (int outside : {-1, 40})
        MainMenu::Instance->LinkToGooglePlay(outside);
    EXPECT_EQ(opened.size(), 2u);
    for (std::string_view link : StoreLinks::kOtherGames)
        EXPECT_TRUE(link.starts_with("https://")) << link;
}

TEST(MainMenuFlow, TheFadeInTakesASecondAndCoversTheButtonsMeanwhile) {
    MenuScene menu;
    menu.store.SetString("FirstPlayername", "OK");
    // StartMenu, not Open, because the test needs the fade still running.
    menu.StartMenu();
    Image* fade = MainMenu::Instance->bgTranstation;
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->enabled());
    menu.engine->StepSeconds(0.5f);
    // Alpha falls from 1 to 0 over one second, so half way through it is about 0.5. The tolerance
    // allows for time that lands slightly off the half second.
    EXPECT_NEAR(fade->color.a, 0.5f, 0.02f);
    menu.Tap(kHome + "DeathmatchButton");
    EXPECT_EQ(menu.store.GetString("TypeGame"), "BattleRoyale") << "the tap landed on the fade";
    // 0.5 plus 0.55 is just past the full second. The fade image is then disabled, which is what
    // lets the same tap reach the button below.
    menu.engine->StepSeconds(0.55f);
    EXPECT_FALSE(fade->enabled());
    menu.Tap(kHome + "DeathmatchButton");
    EXPECT_EQ(menu.store.GetString("TypeGame"), "Deathmatch");

    // Play fades the other way: alpha rises with the time since the press.
    menu.Tap(kHome + "PlayButton");
    EXPECT_TRUE(fade->enabled());
    menu.engine->StepSeconds(0.25f);
    // A quarter of a second after the press alpha is 0.25. The opening fade would be at about 0.75
    // by then, so the value also proves the direction.
    EXPECT_NEAR(fade->color.a, 0.25f, 0.02f);
}

// Coming back from a match: the menu runs at 120 frames a second and leaves the room
// service (here the offline client, which counts as connected).
TEST(MainMenuFlow, TheMenuLeavesTheRoomServiceAndRunsAt120Fps) {
    MenuScene menu;
    // A rate other than 120 is set first, so the final value can only come from the menu's start.
    Application::SetTargetFrameRate(30);
    auto& network = *menu.engine->Get<NetworkClient>();
    network.SetOfflineMode(true);
    // A precondition: without a connection beforehand, the later check would pass even if the menu
    // left nothing.
    ASSERT_TRUE(network.isConnected());
    menu.StartMenu();
    EXPECT_FALSE(network.isConnected());
    EXPECT_EQ(Application::targetFrameRate(), 120);
}

TEST(MainMenuFlow, ExitQuitsTheApplication) {
    MenuScene menu;
    menu.store.SetString("FirstPlayername", "OK");
    menu.Open();
    // Read before the tap, so the request seen afterwards is known to come from the button.
    EXPECT_FALSE(menu.engine->quitRequested());
    menu.Tap(kHome + "ExitButton");
    EXPECT_TRUE(menu.engine->quitRequested());
}

TEST(SoundManager, OneSurvivesEveryMenuStartAndLaterCopiesGo) {
    MenuScene menu;
    menu.Open();
    // The pointer from the first start is kept to show that later starts hand back the same
    // object, not an equal replacement.
    SoundManager* first = SoundManager::Instance;
    ASSERT_NE(first, nullptr);
    menu.Open();
    menu.Open();
    EXPECT_EQ(SoundManager::Instance.Get(), first);
    EXPECT_EQ(menu.engine->FindObjectsOfType<SoundManager>().size(), 1u);
    // The survivor must live in the scene that loading does not unload; in the menu's own scene it
    // would be destroyed at the next start.
    EXPECT_EQ(first->gameObject().scene(), &menu.engine->dontDestroyScene());
}
