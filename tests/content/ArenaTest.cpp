// The seven arenas as the game loads them: each map scene additively over "Deathmatch",
// with its offline root built over it, one navigation mesh per map shared by every check
// of the table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "content/ContentLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "match/FaceCamera.h"
#include "content/Layers.h"
#include "content/MapBuilder.h"
#include "content/MapScene.h"
#include "content/OfflineRoot.h"
#include "platform/audio/AudioListener.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DesktopControls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

namespace bf::test {
namespace {

// Checks each map's data, scene and offline root together: spawns that are free and reachable, a
// closed barrier, the lighting, and the child order that missions look parts up by. Shared builds
// an Arena the first time a map id is asked for, and the table's cases for that map then read the
// same engine and navigation mesh. A case must therefore leave behind nothing that another could
// notice. The questions are put to the physics world and the mesh as well as to the map data, so
// data and built scene have to agree.
struct SceneCounts {
    size_t cameras = 0, listeners = 0, controls = 0, lights = 0;
    // Compares every field, so a single extra light or listener makes two counts differ.
    bool operator==(const SceneCounts&) const = default;
};

SceneCounts Count(const Engine& e) {
    // The braces fill the struct by position, so this order has to follow the order of its fields.
    return {e.FindObjectsOfType<Camera>(true).size(), e.FindObjectsOfType<AudioListener>(true).size(),
            e.FindObjectsOfType<DesktopControls>(true).size(), e.FindObjectsOfType<Light>(true).size()};
}

// One map loaded as a gameplay scene loads it, with its offline root over it.
struct Arena {
    // Must stay declared before the reference below: members are initialised in declaration order,
    // and the reference is bound through this one.
    HeadlessGame game;
    Engine& e = *game.engine;
    const MapData* map = nullptr;
    GameObject* offline = nullptr;
    SceneCounts before, after;
    int spawnListsNamed1 = 0;

    explicit Arena(int mapId) {
        map = ContentLibrary::Shared().FindMap(ArenaDataName(mapId));
        e.LoadSceneNow("Deathmatch");
        e.StepFrames(1);
        // Counted before the map is added, and again after it but before the offline root exists,
        // so the root's own objects never enter the comparison.
        before = Count(e);
        e.LoadSceneNow(ArenaSceneName(mapId), LoadSceneMode::Additive);
        e.StepFrames(2);
        after = Count(e);
        for (GameObject* go : e.AllGameObjects())
            spawnListsNamed1 += go->name() == "ListSpawnTeam1";
        offline = BuildOfflineRoot(e, ContentLibrary::Shared(), mapId);
        e.StepFrames(1);
        e.Get<NavMesh>()->Build(); // with the protected objects' solids, without the cages
    }
    NavMesh& nav() { return *e.Get<NavMesh>(); }
    // The list must exist in the map, since the lookup's result is dereferenced at once.
    const std::vector<MapPoint>& Points(std::string_view list) const { return map->FindPoints(list)->points; }
};

// Built once per map for all the cases, and gone before the program exits: an engine
// taken down by the exit handlers would log after the logging registry is gone.
std::map<int, std::unique_ptr<Arena>>& Arenas() {
    static std::map<int, std::unique_ptr<Arena>> arenas;
    return arenas;
}
struct ArenasGone : ::testing::Environment {
    // gtest calls this after the last test and before RUN_ALL_TESTS returns, which is earlier than
    // any static destructor.
    void TearDown() override { Arenas().clear(); }
};
// The variable exists for its initialiser, which registers the environment before main runs. gtest
// takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const kArenasGone = ::testing::AddGlobalTestEnvironment(new ArenasGone);

Arena& Shared(int mapId) {
    // Indexing inserts an empty pointer for a new id, which is what the next test looks for. If
    // building throws, the entry stays empty and a later call tries again.
    auto& a = Arenas()[mapId];
    if (!a)
        a = std::make_unique<Arena>(mapId);
    return *a;
}

// Height is ignored: (0, 0, 0) and (3, 5, 4) are 5 apart.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float PathLength(const std::vector<Vector3>& corners) {
    float length = 0;
    // Starts at the second corner, so a path of one corner or none has length 0. Callers that look
    // for the shortest path must rule out empty ones first.
    for (size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

// Child by "#index" or by name, along a path of either.
GameObject* At(GameObject* root, const std::string& path) {
    // Each step goes one level down: "#0/#2/Canvas" takes child 0, then its child 2, then that
    // one's child named "Canvas". A step that finds nothing leaves t null, which ends the loop and
    // makes the result null.
    Transform* t = &root->transform();
    size_t start = 0;
    while (t && start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.starts_with("#")) {
            int index = std::stoi(part.substr(1));
            // The count is checked first so that an index past the last child gives null and the
            // caller's assertion can report it.
            t = index < t->childCount() ? t->GetChild(index) : nullptr;
        } else {
            t = t->Find(part);
        }
        // Has to come before the advance below: npos + 1 wraps to 0 and the walk would start over
        // at the first part.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return t ? &t->gameObject() : nullptr;
}

class ArenaTable : public ::testing::TestWithParam<int> {
protected:
    // gtest makes a new fixture for each case, but this only binds to the shared arena, so the
    // first case to run for a map pays for building it.
    Arena& a = Shared(GetParam());
};

TEST_P(ArenaTable, LoadsAdditivelyWithoutCameraListenerControlsLightOrSecondSpawnList) {
    ASSERT_NE(a.map, nullptr) << "the map file was refused";
    EXPECT_NE(a.e.Find(ArenaDataName(GetParam()) + "/Geometry"), nullptr);
    EXPECT_EQ(a.after, a.before);
    // A second object of this name would leave a search by name to depend on which one it met
    // first.
    EXPECT_EQ(a.spawnListsNamed1, 1);
    EXPECT_NE(a.e.Find("ListSpawnTeam2"), nullptr);
}

TEST_P(ArenaTable, TeamSpawnsStandFreeOnGroundAtHeightZeroFacingIntoTheArena) {
    for (const char* list : {"ListSpawnTeam1", "ListSpawnTeam2"}) {
        ASSERT_GE(a.Points(list).size(), 8u) << list;
        for (const MapPoint& p : a.Points(list)) {
            SCOPED_TRACE(::testing::Message() << list << " at " << p.position.x << ", " << p.position.z);
            // Compared exactly because it is a number from the map data, not a result of physics.
            EXPECT_EQ(p.position.y, 0);
            RaycastHit ground;
            // The ray starts 1 above the point and is 2 long, so it also finds ground that lies up
            // to 1 too low, and the height check below can report it.
            ASSERT_TRUE(Physics::Raycast(p.position + Vector3(0, 1, 0), Vec3::down, ground, 2, mask::CharacterSweep,
                                         QueryTriggerInteraction::Ignore));
            EXPECT_NEAR(ground.point.y, 0, 0.01f);
            // A character's capsule (radius 0.5, 2 high) overlaps no solid.
            for (float y : {0.55f, 1.0f, 1.5f})
                EXPECT_TRUE(Physics::OverlapSphere(p.position + Vector3(0, y, 0), 0.49f, mask::CharacterSweep,
                                                   QueryTriggerInteraction::Ignore)
                                .empty())
                    << "at height " << y;
            Vector3 facing = Quat::Euler(0, p.yaw, 0) * Vec3::forward;
            // The product is positive only when the heading is less than 90° off the direction to
            // the origin; looking exactly sideways fails.
            EXPECT_GT(glm::dot(facing, -p.position), 0) << "faces away from the centre";
        }
    }
}

TEST_P(ArenaTable, EveryTeamSpawnIsOnTheMeshAndReachesEveryOther) {
    std::vector<Vector3> all, corners;
    for (const char* list : {"ListSpawnTeam1", "ListSpawnTeam2"})
        for (const MapPoint& p : a.Points(list))
            all.push_back(p.position);
    for (Vector3 p : all) {
        Vector3 onMesh;
        // Sampled before any path is asked for, so that a spawn off the mesh is reported as such
        // and not as a missing path.
        ASSERT_TRUE(a.nav().SamplePosition(p, 0.5f, onMesh)) << p.x << ", " << p.z;
        EXPECT_NEAR(onMesh.y, 0, 0.3f);
    }
    // Paths on a mesh without one-way links run both ways: one hub reaching all is enough.
    for (Vector3 p : all)
        EXPECT_TRUE(a.nav().CalculatePath(all[0], p, corners)) << p.x << ", " << p.z;
}

TEST_P(ArenaTable, EverySpawnerReachesEveryTeamOnePointAndTheMainEntrancesAreFarFromIt) {
    const auto& spawners = a.map->offline->spawners;
    std::vector<Vector3> corners;
    for (size_t i = 0; i < spawners.size(); ++i) {
        Vector3 spawn = spawners[i].spawn.position, onMesh;
        ASSERT_TRUE(a.nav().SamplePosition(spawn, 0.5f, onMesh)) << "spawner " << i;
        for (const MapPoint& p : a.Points("ListSpawnTeam1"))
            EXPECT_TRUE(a.nav().CalculatePath(spawn, p.position, corners)) << "spawner " << i;
    }
    // The first three spawners in the map data are taken as the main entrances, so their order
    // there matters. Distances are measured from the portal, while the paths above start at the
    // spawn point.
    for (int i = 0; i < 3; ++i) {
        for (const MapPoint& p : a.Points("ListSpawnTeam1"))
            EXPECT_GT(FlatDistance(spawners[i].portal.position, p.position), 60) << "spawner " << i;
        // Starting j at i + 1 tests each pair once: 0-1, 0-2 and 1-2.
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GT(FlatDistance(spawners[i].portal.position, spawners[j].portal.position), 30);
    }
}

TEST_P(ArenaTable, ZombiesFromTheMainEntrancesComeWithinSixOfEveryProtectedObject) {
    const MapOfflineRoot& o = *a.map->offline;
    std::vector<Vector3> corners;
    for (int s = 0; s < 3; ++s)
        for (size_t i = 0; i < o.protect.size(); ++i) {
            // The result is not tested, because the object's own solid is part of the mesh build
            // and a path need not arrive at its centre. What counts is how near the last corner
            // comes.
            a.nav().CalculatePath(o.spawners[s].spawn.position, o.protect[i].position, corners);
            ASSERT_FALSE(corners.empty());
            EXPECT_LT(FlatDistance(corners.back(), o.protect[i].position), 6) << "spawner " << s << ", object " << i;
        }
    // Object 0 is the easiest to hold: the nearest to the player's start.
    Vector3 start = a.Points("ListSpawnTeam1")[3].position;
    // The comparison is strict, so a tie with object 0 fails. It uses straight distance on the
    // ground, not the length of a path.
    for (size_t i = 1; i < o.protect.size(); ++i)
        EXPECT_LT(FlatDistance(o.protect[0].position, start), FlatDistance(o.protect[i].position, start));
}

TEST_P(ArenaTable, TheHelicopterIsReachableFromEveryCaptiveOnceItsCageIsGone) {
    const MapVolume* heli = a.map->FindVolume("Helicopter");
    ASSERT_NE(heli, nullptr);
    GameObject* volume = a.e.Find(ArenaDataName(GetParam()) + "/Volumes/Helicopter");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->tag(), "Helicopter");
    EXPECT_EQ(volume->layer(), layer::IgnoreRaycast);
    const auto& captives = a.map->offline->captives;
    // A point of the volume on the ground beside the helicopter, toward the arena.
    Vector3 beside = heli->center + glm::normalize(Vector3(-heli->center.x, 0, -heli->center.z)) * 3.5f;
    // The step toward the origin was level, so the point still has the volume's height. A centre
    // of (40, 2, 0) gives (36.5, 2, 0), and then (36.5, 0, 0) on the ground.
    beside.y = 0;
    std::vector<float> lengths;
    std::vector<Vector3> corners;
    for (size_t i = 0; i < captives.size(); ++i) {
        // The cage carved no hole: the captive stands on the mesh where it is caged.
        Vector3 onMesh;
        EXPECT_TRUE(a.nav().SamplePosition(captives[i].position, 0.5f, onMesh)) << "captive " << i;
        EXPECT_TRUE(a.nav().CalculatePath(captives[i].position, beside, corners)) << "captive " << i;
        ASSERT_FALSE(corners.empty());
        // Together with the z check this puts the end of the path inside the volume's footprint,
        // so a captive that walks it ends up within the volume as seen from above.
        EXPECT_LT(std::fabs(corners.back().x - heli->center.x), heli->size.x / 2) << "captive " << i;
        EXPECT_LT(std::fabs(corners.back().z - heli->center.z), heli->size.z / 2) << "captive " << i;
        // Pushed once per captive, so an index here is the captive's index. min_element returns
        // the first of equal values, so a tie with captive 0 still passes.
        lengths.push_back(PathLength(corners));
    }
    // Captive 0 is the easiest rescue.
    EXPECT_EQ(std::min_element(lengths.begin(), lengths.end()) - lengths.begin(), 0);
}

TEST_P(ArenaTable, StraightWalksOutFromTheCentreStopAtABarrier) {
    // At each height 32 rays leave the centre, 11.25° apart. Only the barrier's layer is tested,
    // so a building in the way cannot hide a gap behind it.
    for (float height : {1.0f, 4.0f, 12.0f})
        for (int i = 0; i < 32; ++i) {
            Vector3 dir = Quat::Euler(0, i * 360.0f / 32, 0) * Vec3::forward;
            EXPECT_TRUE(Physics::Raycast({0, height, 0}, dir, 100, layer::Bit(layer::Barrier),
                                         QueryTriggerInteraction::Ignore))
                << "at height " << height << ", heading " << i * 360.0f / 32;
        }
}

TEST_P(ArenaTable, ItsLightingAndSunGoToTheSceneAndTheCharactersLightAndTheRotorTurns) {
    const MapLighting& l = a.map->lighting;
    const RenderSettings& s = a.e.Get<Renderer>()->settings();
    EXPECT_EQ(s.skyColor, l.sky);
    EXPECT_EQ(s.ambientLight, l.ambient);
    EXPECT_EQ(s.fog, l.fog);
    // The local character arrives with its own light, turned with the character.
    GameObject* character = a.e.CreateGameObject("Character");
    // The turn makes the later check meaningful: the light is a child, and its world rotation must
    // match the sun's in spite of the parent's 130°.
    character->transform().SetEulerAngles({0, 130, 0});
    GameObject* lightObject = a.e.CreateGameObject("Directional Light (2)", &character->transform());
    auto* light = lightObject->AddComponent<Light>();
    GameObject* rotor = a.e.Find(ArenaDataName(GetParam()) + "/Props/Helicopter/Rotor");
    ASSERT_NE(rotor, nullptr);
    Quaternion rotorBefore = rotor->transform().rotation();
    a.e.StepFrames(5, 1.0f / 60);
    // Measured after only 5 frames, about 0.08 s, because the angle between two rotations does not
    // show whole turns.
    EXPECT_GT(Quat::Angle(rotor->transform().rotation(), rotorBefore), 20);
    // With the 5 frames above this makes 40, or 0.67 s, which is longer than the half second
    // between two looks.
    a.e.StepFrames(35, 1.0f / 60); // the sun looks for new lights twice a second
    EXPECT_LT(Quat::Angle(lightObject->transform().rotation(), SunRotation(l)), 0.5f);
    EXPECT_EQ(light->color, l.sunColor);
    EXPECT_FLOAT_EQ(light->intensity, l.sunIntensity);
    // The arena is shared with the map's other cases, so the character and its child light have to
    // go, and a frame is run to let the removal happen.
    a.e.Destroy(character);
    a.e.StepFrames(1);
}

// The offline root's layout, as the mission components find their parts.
enum class Expect { Bar, Text, AttackTrigger, Solid, Hidden, Cage, LabelCanvas, Portal, LastIsCore, OnMesh };
// One row stands for several checks: "#0/#%d/#1" with a count of 3 covers "#0/#0/#1", "#0/#1/#1"
// and "#0/#2/#1".
struct PathRule {
    const char* path; // %d: each index below `count`
    int count;
    Expect expect;
};
// The numbers are positions among siblings, so a child inserted before others in the builder
// shifts the paths after it. A path is repeated where one object has to meet two expectations.
constexpr PathRule kLayout[] = {
    {"#0/#%d/Canvas/#0/#0/#0", 3, Expect::Bar},
    {"#0/#%d/Canvas/#0/#1", 3, Expect::Text},
    {"#0/#%d/#1", 3, Expect::AttackTrigger},
    {"#0/#%d/#2", 3, Expect::Solid},
    {"#0/#%d/#5", 3, Expect::Hidden}, // the last of three looks: shown once destroyed
    {"#1/#%d/#1", 6, Expect::Cage},
    {"#1/#%d/#2", 6, Expect::LabelCanvas},
    {"#2/#%d/#0/Canvas/#0/#0/#0", 8, Expect::Bar},
    {"#2/#%d/#1", 8, Expect::Portal},
    {"#2/#%d/#1", 8, Expect::LastIsCore},
    {"#2/#%d/#1/Canvas/#0/#0/#0", 8, Expect::Bar},
    {"#2/#%d/#1/Canvas/#0/#1", 8, Expect::Text},
    {"#2/#%d/#1/Canvas/#0/#2/#0", 8, Expect::Bar},
    {"#2/#%d/#2", 8, Expect::OnMesh},
};

void CheckWorldCanvas(GameObject* inside) {
    // The search starts at the object itself, so a caller may pass the canvas or anything below
    // it.
    Transform* t = &inside->transform();
    while (t && !t->gameObject().GetComponent<Canvas>())
        t = t->parent();
    // A failed assertion returns only from this helper; the calling test goes on with its next
    // row.
    ASSERT_NE(t, nullptr);
    GameObject& canvas = t->gameObject();
    EXPECT_EQ(canvas.GetComponent<Canvas>()->renderMode, RenderMode::WorldSpace);
    // Sizes inside a canvas are in interface units, and the small scale brings them to world size:
    // 100 units at 0.01 would be 1 wide.
    EXPECT_LT(canvas.transform().localScale().x, 0.01f);
    ASSERT_NE(canvas.GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FALSE(canvas.GetComponent<CanvasGroup>()->interactable);
    EXPECT_NE(canvas.GetComponent<FaceCamera>(), nullptr);
    // A graphic left as a raycast target could take a press that was meant for the controls on the
    // screen.
    for (Graphic* g : canvas.GetComponentsInChildren<Graphic>(true))
        EXPECT_FALSE(g->raycastTarget);
}

TEST_P(ArenaTable, TheOfflineRootHasTheLayoutTheMissionsFindTheirPartsBy) {
    ASSERT_NE(a.offline, nullptr);
    EXPECT_EQ(a.offline->transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(At(a.offline, "#0")->transform().childCount(), 3);
    EXPECT_EQ(At(a.offline, "#1")->transform().childCount(), 6);
    EXPECT_EQ(At(a.offline, "#2")->transform().childCount(), 8);
    for (const PathRule& rule : kLayout)
        for (int i = 0; i < rule.count; ++i) {
            // snprintf cuts a longer path short, which would look up a different object, so the
            // buffer has to exceed the longest row; those above stay under 30 characters.
            char path[96];
            std::snprintf(path, sizeof path, rule.path, i);
            SCOPED_TRACE(path);
            GameObject* go = At(a.offline, path);
            ASSERT_NE(go, nullptr);
            switch (rule.expect) {
            case Expect::Bar: {
                auto* rt = go->GetComponent<RectTransform>();
                ASSERT_NE(rt, nullptr);
                EXPECT_EQ(rt->sizeDelta.x, kWorldBarWidth);
                EXPECT_EQ(rt->pivot.x, 0); // narrowing it empties it from the right
                CheckWorldCanvas(go);
                break;
            }
            case Expect::Text:
                EXPECT_NE(go->GetComponent<Text>(), nullptr);
                break;
            case Expect::AttackTrigger:
                EXPECT_EQ(go->layer(), layer::IgnoreRaycast);
                ASSERT_NE(go->GetComponent<BoxCollider>(), nullptr);
                EXPECT_TRUE(go->GetComponent<BoxCollider>()->isTrigger());
                break;
            // Child 1 only reports what enters it, while child 2 is the one that blocks. Swapping
            // them in the builder would keep both paths valid but fail here.
            case Expect::Solid:
                ASSERT_NE(go->GetComponent<BoxCollider>(), nullptr);
                EXPECT_FALSE(go->GetComponent<BoxCollider>()->isTrigger());
                EXPECT_EQ(go->layer(), layer::Default);
                break;
            case Expect::Hidden:
                // Being last is checked apart from the index in the path: a child added after this
                // one would leave "#5" valid and still break a lookup of the last child.
                EXPECT_EQ(go->transform().GetSiblingIndex(), go->transform().parent()->childCount() - 1);
                EXPECT_FALSE(go->activeSelf());
                break;
            case Expect::Cage:
                EXPECT_EQ(go->name(), "Cage");
                ASSERT_NE(go->GetComponent<BoxCollider>(), nullptr);
                EXPECT_FALSE(go->GetComponent<BoxCollider>()->isTrigger());
                ASSERT_NE(go->GetComponent<Rigidbody>(), nullptr);
                // A kinematic body is moved neither by gravity nor by pushes, so the cage stays
                // where it was built.
                EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic());
                break;
            case Expect::LabelCanvas:
                EXPECT_EQ(go->name(), "Canvas");
                EXPECT_NE(At(go, "#0/Label")->GetComponent<Text>(), nullptr);
                CheckWorldCanvas(go);
                break;
            case Expect::Portal:
                EXPECT_EQ(go->tag(), "Portal");
                EXPECT_EQ(go->layer(), layer::Enemy);
                EXPECT_NE(go->GetComponent<BoxCollider>(), nullptr);
                EXPECT_TRUE(go->GetComponent<ParticleSystem>() != nullptr);
                break;
            // The core is looked up as the last child, so further children of the portal have to
            // be placed before it.
            case Expect::LastIsCore: {
                Transform* last = go->transform().GetChild(go->transform().childCount() - 1);
                EXPECT_EQ(last->gameObject().name(), "PortalCore");
                EXPECT_TRUE(last->gameObject().GetComponent<ParticleSystem>() != nullptr);
                break;
            }
            // The spawner case samples the position from the map data; this samples the object
            // that was built from it.
            case Expect::OnMesh: {
                Vector3 onMesh;
                EXPECT_TRUE(a.nav().SamplePosition(go->transform().position(), 0.5f, onMesh));
                break;
            }
            }
        }
    // Supply props follow the three groups; an Ammo prop's child 0 holds its sphere.
    const auto& supplies = a.map->offline->supplies;
    // An assertion, because the loop below uses the children without a null check. The first
    // supply, k = 0, is child 3.
    ASSERT_EQ(a.offline->transform().childCount(), 3 + static_cast<int>(supplies.size()));
    for (size_t k = 0; k < supplies.size(); ++k) {
        GameObject* prop = At(a.offline, "#" + std::to_string(3 + k));
        SCOPED_TRACE(prop->name());
        EXPECT_EQ(prop->name(), "SupportProp " + supplies[k].type);
        EXPECT_EQ(prop->layer(), layer::IgnoreRaycast);
        EXPECT_TRUE(prop->GetComponent<BoxCollider>()->isTrigger());
        EXPECT_EQ(At(prop, "Canvas/#0/#0/#0")->GetComponent<RectTransform>()->sizeDelta.x, kWorldBarWidth);
        if (supplies[k].type == "Ammo") {
            EXPECT_NE(At(prop, "#0")->GetComponent<SphereCollider>(), nullptr);
        }
    }
}

// The end of the range is exclusive. gtest uses the returned names in the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Maps, ArenaTable, ::testing::Range(0, kArenaCount),
                         [](const auto& info) { return ArenaSceneName(info.param); });

// Stands outside the table because it compares the maps with one another. It loads no map scene:
// the data comes from the library and the engine is asked only for its registered scenes.
TEST(Arenas, EachHasAPaletteAndSunOfItsOwnAndTheirScenesAreRegistered) {
    std::set<std::string> palettes;
    std::set<std::pair<float, float>> suns;
    HeadlessGame game;
    for (int id = 0; id < kArenaCount; ++id) {
        const MapData* map = ContentLibrary::Shared().FindMap(ArenaDataName(id));
        ASSERT_NE(map, nullptr) << ArenaDataName(id);
        palettes.insert(map->palette);
        // Pitch and yaw are kept as a pair, so two maps may share one of them as long as the other
        // differs.
        suns.insert({map->lighting.sunPitch, map->lighting.sunYaw});
        EXPECT_GE(game.engine->SceneBuildIndex(ArenaSceneName(id)), 0) << ArenaSceneName(id);
    }
    // A set drops duplicates, so its size equals the number of maps only if no two are alike; one
    // shared palette would leave it one short.
    EXPECT_EQ(palettes.size(), size_t(kArenaCount));
    EXPECT_EQ(suns.size(), size_t(kArenaCount));
}

} // namespace
} // namespace bf::test
