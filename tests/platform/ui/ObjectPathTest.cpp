/*
 * Looks up game objects by slash-separated paths and turns objects back into paths, checking both
 * directions and the error reports. One fixture builds a hidden page of four cards below a canvas,
 * the other fills several scenes so that the roots come from different places. A segment is either
 * a name or a zero-based child number after #, and a failed lookup gives the index of the segment
 * at fault together with a message.
 */
#include "UITestFixture.h"
#include "platform/ui/ObjectPath.h"

namespace bf::test {
namespace {

class ObjectPathTest : public UITest {
public:
    // Members are initialised in this order, so canvas has to stay above home, which takes it as
    // its parent.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* home = MakeRect("HomePage", canvas, {0, 0}, {10, 10});
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            GameObject* card = MakeRect("Card" + std::to_string(i), home, {0, 0}, {1, 1});
            MakeRect("Plate", card, {0, 0}, {1, 1});
            MakeRect("Label", card, {0, 0}, {1, 1});
        }
        home->SetActive(false); // pages are found while hidden too
    }
};

TEST_F(ObjectPathTest, ResolvesNamesAndChildNumbers) {
    // #2 is the third card, Card2, and #1 its second child, Label, because Plate is created first.
    const ObjectPath::Result r = ObjectPath::Find(engine, "Canvas/HomePage/#2/#1");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(ObjectPath::Of(*r.object), "Canvas/HomePage/Card2/Label");
    EXPECT_EQ(r.object, &home->transform().GetChild(2)->GetChild(1)->gameObject());
    EXPECT_EQ(ObjectPath::Find(engine, "Canvas/HomePage/Card3/Plate").object,
              &home->transform().GetChild(3)->GetChild(0)->gameObject());
    // Given a transform, the search starts among its children, so #0 is Card0 and not the root
    // canvas.
    EXPECT_EQ(ObjectPath::Find(home->transform(), "#0").object, &home->transform().GetChild(0)->gameObject());
}

struct BadPath {
    const char* name;
    const char* path;
    // Counted from zero: in Canvas/HomePage/#7/#1 the segment at fault is 2.
    int segment;
    const char* says;
};

class ObjectPathFailure : public ObjectPathTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(ObjectPathFailure, NamesTheSegmentThatFailed) {
    const ObjectPath::Result r = ObjectPath::Find(engine, GetParam().path);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.failedSegment, GetParam().segment);
    // Only a part of the message has to match, and the whole of it is printed on failure.
    EXPECT_NE(r.error.find(GetParam().says), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ObjectPathFailure,
    ::testing::Values(
        BadPath{"ChildNumberTooHigh", "Canvas/HomePage/#7/#1", 2, "'Canvas/HomePage' has 4 children, so there is no #7"},
        BadPath{"NoSuchName", "Canvas/HomePage/#1/Icon", 3, "'Canvas/HomePage/Card1' has no child named 'Icon'"},
        BadPath{"NoSuchPage", "Canvas/ShopPage", 1, "'Canvas' has no child named 'ShopPage'"},
        BadPath{"NoSuchRoot", "Menu/HomePage", 0, "no root object is named 'Menu'"},
        BadPath{"NotANumber", "Canvas/#x", 1, "'#x' is not a child number"},
        BadPath{"EmptySegment", "Canvas//#0", 1, "segment 1 is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Menu (active): Canvas { Title, Button, Button, "", "a/b" }; Overlay (additive): Canvas;
// kept across loads: Sound.
class ObjectPathRoots : public ::testing::Test {
public:
    Engine engine;
    GameObject *canvas = nullptr, *overlay = nullptr, *sound = nullptr;
    std::vector<GameObject*> children;
    void SetUp() override {
        engine.RegisterScene("Menu", [this](Scene&) {
            canvas = engine.CreateGameObject("Canvas");
            // A repeated name, an empty one and one with a slash: none of the last three children
            // can be reached by its name alone.
            for (const char* name : {"Title", "Button", "Button", "", "a/b"})
                children.push_back(engine.CreateGameObject(name, &canvas->transform()));
        });
        engine.RegisterScene("Overlay", [this](Scene&) { overlay = engine.CreateGameObject("Canvas"); });
        // Menu has to be loaded first, without Additive, so that it is the active scene and its
        // roots come first.
        engine.LoadSceneNow("Menu");
        engine.LoadSceneNow("Overlay", LoadSceneMode::Additive);
        sound = engine.CreateGameObject("Sound");
        engine.DontDestroyOnLoad(sound);
    }
};

TEST_F(ObjectPathRoots, ChildNumbersCountRootsOfEveryLoadedSceneActiveFirst) {
    EXPECT_EQ(ObjectPath::Roots(engine), (std::vector<GameObject*>{canvas, overlay, sound}));
    // Two roots are called Canvas, and the name finds the one in the active scene.
    EXPECT_EQ(ObjectPath::Find(engine, "Canvas").object, canvas);
    EXPECT_EQ(ObjectPath::Find(engine, "#1").object, overlay);
    EXPECT_EQ(ObjectPath::Find(engine, "#0/#2").object, children[2]);
    EXPECT_EQ(ObjectPath::Find(engine, "Sound").object, sound);
    const ObjectPath::Result r = ObjectPath::Find(engine, "#3");
    EXPECT_EQ(r.failedSegment, 0);
    EXPECT_NE(r.error.find("there are 3 root objects, so there is no #3"), std::string::npos) << r.error;
}

TEST_F(ObjectPathRoots, PathsOfObjectsResolveBackToThem) {
    EXPECT_EQ(ObjectPath::Of(*children[1]), "Canvas/Button");
    // The name Button would lead to the first of the two, so the second is written by its number.
    // The overlay's canvas gets #1 for the same reason.
    EXPECT_EQ(ObjectPath::Of(*children[2]), "Canvas/#2");
    EXPECT_EQ(ObjectPath::Of(*children[3]), "Canvas/#3");
    EXPECT_EQ(ObjectPath::Of(*overlay), "#1");
    std::vector<GameObject*> all = children;
    all.insert(all.end(), {canvas, overlay, sound});
    // Covers the child named a/b too, whose slash would otherwise split it into two segments.
    for (GameObject* go : all)
        EXPECT_EQ(ObjectPath::Find(engine, ObjectPath::Of(*go)).object, go) << ObjectPath::Of(*go);
}

} // namespace
} // namespace bf::test
