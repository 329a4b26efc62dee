// The logo scene the game opens on: its fade and its hand-over to the menu.
#include <gtest/gtest.h>

#include "menu/BackgroundLogo.h"
#include "menu/MainMenu.h"
#include "platform/core/FieldRegistry.h"
#include "platform/ui/Image.h"
#include "support/HeadlessGame.h"

using namespace bf;

TEST(BackgroundLogo, IsSceneZeroAndFadesIntoTheMenuAfterSixSeconds) {
    test::HeadlessGame game;
    ASSERT_EQ(game.engine->SceneBuildIndex("Logo"), 0);
    game.engine->LoadScene(0);
    game.engine->StepFrames(1);
    auto* logo = game.engine->FindObjectOfType<BackgroundLogo>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->background && logo->logo);

    struct Sample {
        float at;         // seconds since the scene started
        float grey, alpha; // background grey level, logo alpha
    };
    // White to black by 0.25 s, then both rise together until 1.75 s.
    const Sample samples[] = {{0.1f, 0.6f, 0}, {0.25f, 0, 0}, {1.0f, 0.5f, 0.5f}, {1.75f, 1, 1}, {5.9f, 1, 1}};
    for (const Sample& s : samples) {
        game.engine->StepSeconds(s.at - logo->time);
        EXPECT_NEAR(logo->background->color.r, s.grey, 0.02f) << s.at;
        EXPECT_NEAR(logo->background->color.g, s.grey, 0.02f) << s.at;
        EXPECT_NEAR(logo->logo->color.a, s.alpha, 0.02f) << s.at;
        EXPECT_EQ(logo->logo->color.r, 1.0f);
    }
    EXPECT_EQ(game.engine->activeScene()->name(), "Logo");
    game.engine->StepSeconds(0.2f);
    EXPECT_EQ(game.engine->activeScene()->name(), "MainMenu");
    EXPECT_TRUE(MainMenu::Instance);
}

// The content registration exports the menu folder's fields, each declared by its type.
TEST(BackgroundLogo, ExportsItsClockToTheDriver) {
    test::HeadlessGame game;
    game.engine->LoadScene(0);
    game.engine->StepSeconds(1.0f);
    const FieldRegistry::Type* type = FieldRegistry::Find("BackgroundLogo");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->fields.size(), 1u);
    EXPECT_EQ(type->fields[0].name, "time");
    auto* logo = game.engine->FindObjectOfType<BackgroundLogo>();
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(std::get<float>(type->fields[0].get(*logo)), 1.0f, 0.02f);
    ASSERT_NE(FieldRegistry::Find("MainMenu"), nullptr);
    EXPECT_EQ(FieldRegistry::Find("MainMenu")->fields.at(0).name, "maxTimeTry");
}
