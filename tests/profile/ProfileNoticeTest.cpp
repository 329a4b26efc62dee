/*
 * Starts the game with a profile path that cannot be a file and with one that can, loads the menu,
 * steps frames and counts the matching texts the engine holds.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

using namespace bf;

namespace {

// The texts on screen that say progress is lost.
int NoticesShown(Engine& engine) {
    int shown = 0;
    // Only the opening words are matched, so the rest of the notice can change freely.
    for (Text* text : engine.FindObjectsOfType<Text>())
        shown += text->text.starts_with("Progress will not be saved") ? 1 : 0;
    return shown;
}

} // namespace

TEST(ProfileNotice, AProfileThatWillNotBeSavedIsSaidOnScreenOnceARun) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "profile.db"); // a folder where the file should be
    auto engine = CreateGame({.profilePath = dir / "profile.db", .seed = 1, .headless = true});
    engine->LoadScene("MainMenu");
    engine->StepFrames(2);
    EXPECT_EQ(NoticesShown(*engine), 1);
    engine->LoadScene("MainMenu");
    engine->StepFrames(2);
    // A count of 0 would mean the scene change lost the notice, 2 that the second load added
    // another.
    EXPECT_EQ(NoticesShown(*engine), 1) << "kept across the scene change, not shown twice";
    engine->StepFrames(9 * 120);
    EXPECT_EQ(NoticesShown(*engine), 0) << "gone after a few seconds";
    // The notice has already gone, so any text found now would come from this load.
    engine->LoadScene("MainMenu");
    engine->StepFrames(2);
    EXPECT_EQ(NoticesShown(*engine), 0) << "once a run";
}

TEST(ProfileNotice, ASavedProfileShowsNone) {
    test::TempDir dir;
    auto engine = CreateGame({.profilePath = dir / "profile.db", .seed = 1, .headless = true});
    engine->LoadScene("MainMenu");
    engine->StepFrames(2);
    EXPECT_EQ(NoticesShown(*engine), 0);
}
