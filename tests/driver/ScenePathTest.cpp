/*
 * Checks the two directions between objects and their text paths: Resolve finds the object for a
 * path or explains the failure, and Of writes a path for an object. The fixture loads two scenes
 * that both have a root named Canvas and adds an object kept across scene loads, so names alone
 * are not always enough. The final test joins the two directions by resolving the paths that Of
 * produced.
 */
#include <gtest/gtest.h>

#include "driver/ScenePath.h"
#include "platform/core/Engine.h"

using namespace bf;

namespace {
// Menu (active scene): Canvas { HomePage { Title, Button, Button }, Hidden (inactive) }
// Overlay (additive): Canvas { Popup }
// DontDestroyOnLoad: Sound
class ScenePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs when LoadSceneNow is called below, and only then are the pointers set;
        // the test bodies may use them because SetUp has finished.
        engine.RegisterScene("Menu", [this](Scene&) {
            canvas = engine.CreateGameObject("Canvas");
            home = engine.CreateGameObject("HomePage", &canvas->transform());
            title = engine.CreateGameObject("Title", &home->transform());
            play = engine.CreateGameObject("Button", &home->transform());
            quit = engine.CreateGameObject("Button", &home->transform());
            hidden = engine.CreateGameObject("Hidden", &canvas->transform());
            hidden->SetActive(false);
        });
        engine.RegisterScene("Overlay", [this](Scene&) {
            GameObject* second = engine.CreateGameObject("Canvas");
            popup = engine.CreateGameObject("Popup", &second->transform());
        });
        engine.LoadSceneNow("Menu");
        engine.LoadSceneNow("Overlay", LoadSceneMode::Additive);
        // Root numbers run across the scenes: the Canvas of Menu is #0, that of Overlay #1, and
        // this object, kept apart from both, comes last as #2.
        sound = engine.CreateGameObject("Sound");
        engine.DontDestroyOnLoad(sound);
    }

    Engine engine;
    GameObject *canvas, *home, *title, *play, *quit, *hidden, *popup, *sound;
};
} // namespace

TEST_F(ScenePathTest, ResolvesNamesChildNumbersAndEveryRoot) {
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Names and numbers may be mixed in one path. In "Canvas/#0/#2" the first child of Canvas is
    // HomePage, and its third child is the second Button, which its name alone cannot reach.
    const Case cases[] = {
        {"Canvas/HomePage/Title", title},
        {"Canvas/HomePage/Button", play}, // first of two names
        {"Canvas/#0/#2", quit},
        {"Canvas/Hidden", hidden},        // inactive objects resolve
        {"#1/Popup", popup},              // the overlay's canvas, root number 1
        {"Sound", sound},
        {"#2", sound},
    };
    for (const Case& c : cases) {
        ScenePath::Result r = ScenePath::Resolve(engine, c.path);
        EXPECT_EQ(r.object, c.expected) << c.path << ": " << r.error;
    }
}

TEST_F(ScenePathTest, ErrorsSayWhichSegmentFailed) {
    struct Case {
        const char* path;
        const char* error;
    };
    // The errors quote the path resolved so far by name, even where the request used a number:
    // "#0" is reported as HomePage. A number must be plain digits, so "#-1" is malformed rather
    // than out of range.
    const Case cases[] = {
        {"Canvas/HomePage/Titel", "no object 'Titel' under 'Canvas/HomePage' (there: 'Title', 'Button', 'Button')"},
        {"Canvas/#0/#3", "segment '#3' is out of range: 3 objects under 'Canvas/HomePage'"},
        {"Canvass", "no object 'Canvass' among the root objects"},
        {"#9", "segment '#9' is out of range"},
        {"Canvas/#x", "segment '#x' is not a child number"},
        {"Canvas/#-1", "segment '#-1' is not a child number"},
        {"Canvas/#", "segment '#' is not a child number"},
        {"Canvas//Title", "empty segment after 'Canvas'"},
        {"Canvas/HomePage/", "empty segment after 'Canvas/HomePage'"},
        {"/Canvas", "path starts with '/'"},
        {"", "empty path"},
    };
    for (const Case& c : cases) {
        ScenePath::Result r = ScenePath::Resolve(engine, c.path);
        EXPECT_EQ(r.object, nullptr) << c.path;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << " -> " << r.error;
    }
}

TEST_F(ScenePathTest, PathsOfObjectsResolveBackToThem) {
    // Neither name can serve as a segment: an empty one is refused, and a slash would be read as
    // two segments. Of has to fall back on child numbers for them.
    GameObject* unnamed = engine.CreateGameObject("", &home->transform());
    GameObject* slashed = engine.CreateGameObject("a/b", &home->transform());
    EXPECT_EQ(ScenePath::Of(*title), "Canvas/HomePage/Title");
    // "Button" would resolve to the first of the two, so the second needs its number.
    EXPECT_EQ(ScenePath::Of(*quit), "Canvas/HomePage/#2");
    EXPECT_EQ(ScenePath::Of(*popup), "#1/Popup");
    for (GameObject* go : {canvas, home, title, play, quit, hidden, popup, sound, unnamed, slashed})
        EXPECT_EQ(ScenePath::Resolve(engine, ScenePath::Of(*go)).object, go) << ScenePath::Of(*go);
}
