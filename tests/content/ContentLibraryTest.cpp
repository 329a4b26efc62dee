/*
 * Checks the content loader from two sides: the asset directory has to load with nothing refused,
 * and a small library in a temporary directory has to report exactly what is broken in it. The
 * fixture writes a sound palette, model and map, a test overwrites some of them, and a load of
 * that directory is then judged by its errors, counts, log text and lookups. Files must be written
 * before the load, and the log capture must exist before it to see its messages. Models and maps
 * name a palette and maps name models, so one refusal can spread to the files that refer to it.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "content/ContentLibrary.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

namespace fs = std::filesystem;

TEST(ContentLibrary, LoadsAndKeepsEveryAssetUnderAssets) {
    // Declared before the load so that it is already capturing when the loader logs.
    LogCapture log;
    ContentLibrary lib = ContentLibrary::Load(ContentLibrary::AssetDirectory());
    int files = 0;
    // Counts the .json files independently of the loader, so a file it skips without an error
    // still shows up as a difference from loadedCount.
    for (const auto& e : fs::recursive_directory_iterator(ContentLibrary::AssetDirectory()))
        files += e.path().extension() == ".json";
    for (const ContentError& e : lib.errors())
        ADD_FAILURE() << e.Message();
    EXPECT_EQ(lib.refusedCount(), 0);
    EXPECT_EQ(lib.loadedCount(), files);
    // Guards against an empty directory, where 0 loaded out of 0 files would pass the checks
    // above.
    EXPECT_GT(files, 0);
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
}

// A small library of good files that each bad case breaks in one place.
class BadFiles : public ::testing::Test {
protected:
    TempDir dir;

    // Replaces the whole file if it exists. The stream is a temporary that closes at the end of
    // its statement, so the text is on disk before any later load reads it.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((dir.path() / relative).parent_path());
        std::ofstream(dir.path() / relative) << text;
    }
    // Runs before each test by way of gtest, and again by hand for each bad case, where it
    // overwrites the file the previous case broke. It restores these three paths only; a case that
    // wrote a fourth file would leave it behind for the next ones.
    void SetUp() override {
        Write("palettes/p.json", R"({"colors": {"a": "#102030", "b": "#405060", "c": "#708090", "x": "#ff0000"},
                                     "accent": "x"})");
        Write("models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1, 1], "slot": "a"}]}})");
        // The block's top is at -0.5 + 1/2 = 0 and it reaches from -5 to 5 in x and z, so the
        // spawn point at (1, 0, 1) stands on it. The bad cases move that point to y = 0.5 or to x
        // = 30 to break one condition each.
        Write("maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
                                 "points": {"ListSpawnTeam1": [{"position": [1, 0, 1]}]}})");
    }
};

struct BadCase {
    const char* file;
    const char* text;
    const char* path;  // expected JSON path in the message
    const char* rule;  // expected words of the rule
};

// The numbers sit just past each limit. Stairs of rise 2 in 4 steps climb 0.5 each, over 0.4; rise
// 2.1 in 7 steps climbs an allowed 0.3, but run 3.5 leaves a depth of 0.5, under 0.6. A ramp
// rising 3 over 2 is about 56 degrees. The raised block spans y 1 to 2, leaving a gap of 1 above
// the ground. The root joint plus J1 to J31 makes 32.
const BadCase kBadCases[] = {
    {"palettes/p.json", R"({"colors": {"a": "#1020"}, "accent": "a"})", "/colors/a", "#rrggbb"},
    {"palettes/p.json", R"({"colors": {"a": "#102030", "b": "#102030"}, "accent": "a"})", "/colors", "3 to 5 main"},
    {"palettes/p.json", R"({"colors": {"a": "#102030", "b": "#405060", "c": "#708090", "x": "#ff0000"}, "accent": "z"})",
     "/accent", "not one of the colours"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1], "slot": "a"}]}})",
     "/root/parts/0/size", "array of 3 numbers"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 0, 1], "slot": "a"}]}})",
     "/root/parts/0/size", "above zero"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"shape": "cone", "size": [1, 1, 1], "slot": "a"}]}})",
     "/root/parts/0/shape", "not a shape"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1, 1], "slot": "q"}]}})",
     "/root/parts/0/slot", "not a colour of palette 'p'"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1, 1], "slot": "a", "colour": 1}]}})",
     "/root/parts/0/colour", "unknown key"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1, 1], "slot": "a",
        "collider": {"layer": "Bullets"}}]}})", "/root/parts/0/collider/layer", "not a layer"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1, 1], "slot": "a",
        "collider": {"tag": "Heda"}}]}})", "/root/parts/0/collider/tag", "not a tag"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "children": [{"name": "Box"}]}})",
     "/root/children/0/name", "names another node"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "children": [{"name": "In", "model": "box"}]}})",
     "/root", "contains itself"},
    {"models/box.json", R"({"palette": "none", "root": {"name": "Box"}})", "/palette", "no loaded palette"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", "joint": true, "children": [
        {"name": "J1", "joint": true}, {"name": "J2", "joint": true}, {"name": "J3", "joint": true}, {"name": "J4", "joint": true},
        {"name": "J5", "joint": true}, {"name": "J6", "joint": true}, {"name": "J7", "joint": true}, {"name": "J8", "joint": true},
        {"name": "J9", "joint": true}, {"name": "J10", "joint": true}, {"name": "J11", "joint": true}, {"name": "J12", "joint": true},
        {"name": "J13", "joint": true}, {"name": "J14", "joint": true}, {"name": "J15", "joint": true}, {"name": "J16", "joint": true},
        {"name": "J17", "joint": true}, {"name": "J18", "joint": true}, {"name": "J19", "joint": true}, {"name": "J20", "joint": true},
        {"name": "J21", "joint": true}, {"name": "J22", "joint": true}, {"name": "J23", "joint": true}, {"name": "J24", "joint": true},
        {"name": "J25", "joint": true}, {"name": "J26", "joint": true}, {"name": "J27", "joint": true}, {"name": "J28", "joint": true},
        {"name": "J29", "joint": true}, {"name": "J30", "joint": true}, {"name": "J31", "joint": true}]}})",
     "/root", "32 joints; a figure has 31 at most"},
    {"models/box.json", R"({"palette": "p", "root": {"name": "Box", )", "/", "not valid JSON"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "generators": [{"type": "stairs", "position": [0, 0, 0], "rise": 2, "run": 4, "steps": 4, "slot": "a"}]})",
     "/generators/0/steps", "a character climbs 0.4 at most"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "generators": [{"type": "stairs", "position": [0, 0, 0], "rise": 2.1, "run": 3.5, "steps": 7, "slot": "a"}]})",
     "/generators/0/run", "need a depth of 0.6"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "generators": [{"type": "ramp", "position": [0, 0, 0], "length": 2, "rise": 3, "slot": "a"}]})",
     "/generators/0/rise", "45 at most"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"},
        {"center": [0, 1.5, 0], "size": [4, 1, 4], "slot": "a"}]})", "/blocks/1", "headroom"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "points": {"ListSpawnTeam1": [{"position": [1, 0.5, 1]}]}})", "/points/ListSpawnTeam1/0", "y = 0"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "points": {"ListSpawnTeam2": [{"position": [30, 0, 1]}]}})", "/points/ListSpawnTeam2/0", "stands on no block"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "props": [{"model": "tree", "position": [0, 0, 0]}]})", "/props/0/model", "no loaded model"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "offline": {"protect": [], "captives": [], "spawners": []}})", "/offline/protect", "needs 3"},
    {"maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
        "volumes": [{"name": "Helicopter", "center": [0, 1, 0], "size": [2, 2, 2], "tag": "Chopper"}]})",
     "/volumes/0/tag", "not a tag"},
};

TEST_F(BadFiles, EachIsRefusedWithFilePathAndRuleAndTheRestLoads) {
    for (const BadCase& c : kBadCases) {
        // Without this, a broken palette or model from an earlier case would still be there and
        // could supply the first error of this one.
        SetUp();
        Write(c.file, c.text);
        // A new capture for each case, so a message found in it was logged by this load and not by
        // an earlier one.
        LogCapture log;
        ContentLibrary lib = ContentLibrary::Load(dir.path());
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        ASSERT_FALSE(lib.errors().empty());
        // Only the first error is compared, because a broken palette can cause further ones in the
        // model and map that name it. A new case must therefore have its intended fault reported
        // first.
        const ContentError& e = lib.errors().front();
        // Compared as paths rather than strings, so a different but equivalent directory separator
        // does not fail the case.
        EXPECT_EQ(fs::path(e.file), dir.path() / c.file);
        // An error about the document as a whole may carry an empty path; the table spells that as
        // "/", as in the truncated JSON case.
        EXPECT_EQ(e.path.empty() ? "/" : e.path, c.path) << e.Message();
        EXPECT_NE(e.rule.find(c.rule), std::string::npos) << e.Message();
        EXPECT_NE(log.Text().find(e.Message()), std::string::npos) << log.Text();
        // The library goes on with what is sound.
        std::string name = fs::path(c.file).stem().string();
        bool isPalette = std::string(c.file).starts_with("palettes/");
        // The folder prefix picks the lookup and the file's stem is the name to look up:
        // "maps/m.json" asks FindMap for "m". The refused file must not be found.
        EXPECT_EQ(std::string(c.file).starts_with("maps/") ? lib.FindMap(name) != nullptr
                  : isPalette                             ? lib.FindPalette(name) != nullptr
                                                          : lib.FindModel(name) != nullptr,
                  false);
        // In the palette cases "p" is itself the refused file, so this check of an untouched
        // neighbour applies to models and maps only.
        if (!isPalette) {
            EXPECT_NE(lib.FindPalette("p"), nullptr);
        }
    }
}

TEST_F(BadFiles, AGapFilledByABlockBetweenIsNoCrawlSpace) {
    // A parapet on a platform on the ground: 1.5 over the ground, but the platform fills it.
    auto map = [](const char* platformSize) {
        // The platform spans y 0 to 1.5 and the parapet 1.5 to 2.5, so they touch. The parapet
        // covers x -1.5 to 1.5; a platform 4 wide reaches -2 to 2 and supports it all, while one 2
        // wide reaches -1 to 1 and leaves 0.5 hanging at each end, 1.5 above the ground.
        return std::string(R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"},
            {"center": [0, 0.75, 0], "size": )") + platformSize + R"(, "slot": "a"},
            {"center": [0, 2, 1.5], "size": [3, 1, 0.5], "slot": "b"}]})";
    };
    Write("maps/m.json", map("[4, 1.5, 4]"));
    LogCapture log;
    EXPECT_NE(ContentLibrary::Load(dir.path()).FindMap("m"), nullptr) << log.Text();
    // A platform that leaves part of the parapet overhanging keeps the crawl space under it.
    Write("maps/m.json", map("[2, 1.5, 4]"));
    ContentLibrary lib = ContentLibrary::Load(dir.path());
    EXPECT_EQ(lib.FindMap("m"), nullptr);
    ASSERT_FALSE(lib.errors().empty());
    EXPECT_NE(lib.errors().front().rule.find("headroom"), std::string::npos);
}

// A prop's final yaw is its "yaw" plus an offset of at most "turn" either way, here 70 to 110. The
// offset has to depend on position and be repeatable, so that separate loads of one map agree.
TEST_F(BadFiles, APropsTurnIsAHashOfItsPlaceWithinItsBound) {
    Write("maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
                             "props": [{"model": "box", "position": [0, 0, 0], "yaw": 90, "turn": 20},
                                       {"model": "box", "position": [2, 0, 0], "yaw": 90, "turn": 20},
                                       {"model": "box", "position": [4, 0, 0], "yaw": 90}]})");
    // Two independent loads of the same files; an offset drawn from a running random state could
    // differ between them.
    ContentLibrary a = ContentLibrary::Load(dir.path()), b = ContentLibrary::Load(dir.path());
    const MapData& m = *a.FindMap("m");
    EXPECT_NEAR(m.props[0].yaw, 90, 20);
    EXPECT_NEAR(m.props[1].yaw, 90, 20);
    // The first two props differ only in x, so unequal yaws show that the position feeds the
    // offset.
    EXPECT_NE(m.props[0].yaw, m.props[1].yaw);
    // With no "turn" the yaw must come through exactly, hence equality instead of a tolerance.
    EXPECT_EQ(m.props[2].yaw, 90);
    for (size_t i = 0; i < m.props.size(); ++i)
        EXPECT_EQ(m.props[i].yaw, b.FindMap("m")->props[i].yaw);
}

TEST_F(BadFiles, ARefusedModelTakesTheMapsUsingItDownWithIt) {
    Write("maps/m.json", R"({"palette": "p", "blocks": [{"center": [0, -0.5, 0], "size": [10, 1, 10], "slot": "a"}],
                             "props": [{"model": "box", "position": [0, 0, 0]}]})");
    // Palette p has no colour "nope", so the model is refused. The map's own text is sound and
    // fails only because its prop names that model.
    Write("models/box.json", R"({"palette": "p", "root": {"name": "Box", "parts": [{"size": [1, 1, 1], "slot": "nope"}]}})");
    LogCapture log;
    ContentLibrary lib = ContentLibrary::Load(dir.path());
    EXPECT_EQ(lib.FindModel("box"), nullptr);
    EXPECT_EQ(lib.FindMap("m"), nullptr);
    // The model and the map; the palette they share still loads.
    EXPECT_EQ(lib.refusedCount(), 2);
    // The map's error has to point at the prop that names the missing model, so a reader of the
    // log can follow the chain back.
    EXPECT_NE(log.Text().find("/props/0/model: names 'box'"), std::string::npos) << log.Text();
}

} // namespace
} // namespace bf::test
