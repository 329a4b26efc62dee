// The battle royale island as "BattleRoyale" builds it, checked against the zone it is
// sized for: spawn and item points, the first and the last safe discs, and the spawn map
// laid over its footprint.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentLibrary.h"
#include "content/Island.h"
#include "content/BlockRaster.h"
#include "content/Layers.h"
#include "content/SpawnMap.h"
#include "match/MatchNetworkManager.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/HeadlessGame.h"

namespace bf::test {
namespace {

class Island : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new HeadlessGame;
        game_->engine->LoadSceneNow("BattleRoyale");
        game_->engine->StepFrames(1);
        root_ = game_->engine->Find(kIslandMap);
    }
    static void TearDownTestSuite() {
        delete game_;
        game_ = nullptr;
    }
    Engine& e = *game_->engine;
    NavMesh& nav = *game_->engine->Get<NavMesh>();
    static HeadlessGame* game_;
    static GameObject* root_;

    std::vector<Vector3> Points(const char* list) {
        std::vector<Vector3> out;
        Transform* t = root_->transform().Find(list);
        for (int i = 0; t && i < t->childCount(); ++i)
            out.push_back(t->GetChild(i)->position());
        return out;
    }
    // Land, not water: straight down from above, the first solid top is at ground level or above.
    bool OnLand(Vector3 p) {
        RaycastHit hit;
        return Physics::Raycast({p.x, 30, p.z}, Vec3::down, hit, 60, layer::Bit(layer::Default),
                                QueryTriggerInteraction::Ignore) &&
               hit.point.y > -0.05f;
    }
};
HeadlessGame* Island::game_ = nullptr;
GameObject* Island::root_ = nullptr;

const Vector2 kCorners[] = {{zone::kCentreMin.x, zone::kCentreMin.y}, {zone::kCentreMin.x, zone::kCentreMax.y},
                            {zone::kCentreMax.x, zone::kCentreMin.y}, {zone::kCentreMax.x, zone::kCentreMax.y}};

TEST_F(Island, TheSceneHandsItsPointListsToTheRoomManagerAndWalksOnItsMesh) {
    ASSERT_NE(root_, nullptr);
    ASSERT_TRUE(MatchNetworkManager::Instance);
    const MatchNetworkManager& rooms = *MatchNetworkManager::Instance;
    ASSERT_TRUE(rooms.listSpawnPlayer && rooms.listSpawnWeapon);
    EXPECT_EQ(rooms.listSpawnPlayer->transform().parent(), &root_->transform());
    EXPECT_EQ(rooms.listSpawnWeapon->transform().parent(), &root_->transform());
    EXPECT_GE(rooms.listSpawnPlayer->transform().childCount(), 20);
    EXPECT_GE(rooms.listSpawnWeapon->transform().childCount(), 40);
    // Built once, by the scene, from the island's colliders: no second island, and the
    // mesh is there without anyone asking for it.
    int islands = 0;
    for (GameObject* go : e.AllGameObjects())
        islands += go->name() == kIslandMap && !go->transform().parent();
    EXPECT_EQ(islands, 1);
    EXPECT_TRUE(nav.hasMesh());
}

TEST_F(Island, HasEnoughSpawnAndItemPointsAtHeightZeroOnTheMeshAndReachable) {
    ASSERT_NE(root_, nullptr);
    auto spawns = Points("listSpawnPlayer"), items = Points("listSpawnWeapon");
    EXPECT_GE(spawns.size(), 20u);
    EXPECT_GE(items.size(), 40u);
    std::vector<Vector3> corners;
    for (const auto* list : {&spawns, &items})
        for (Vector3 p : *list) {
            SCOPED_TRACE(::testing::Message() << p.x << ", " << p.z);
            EXPECT_EQ(p.y, 0);
            EXPECT_TRUE(OnLand(p));
            Vector3 onMesh;
            ASSERT_TRUE(nav.SamplePosition(p, 0.5f, onMesh));
            EXPECT_NEAR(onMesh.y, 0, 0.3f);
            EXPECT_TRUE(nav.CalculatePath(spawns[0], p, corners));
        }
}

TEST_F(Island, ForEveryCornerCentreThePointsStartInsideAndTheLastDiscStaysOnWalkableLand) {
    auto spawns = Points("listSpawnPlayer"), items = Points("listSpawnWeapon");
    const float start = zone::kEdgeDistance * zone::kStartScale;
    // The last safe disc, widened by the items' 15-unit margin from its edge.
    const float last = zone::GroundRadius(zone::kLastScale);
    EXPECT_GT(last, 44);
    for (Vector2 c : kCorners) {
        SCOPED_TRACE(::testing::Message() << "zone centre " << c.x << ", " << c.y);
        Vector3 centre{c.x, -zone::kDepth, c.y};
        for (const auto* list : {&spawns, &items})
            for (Vector3 p : *list)
                EXPECT_LT(glm::distance(p, centre), start);
        for (float x = -last - 15; x <= last + 15; x += 5)
            for (float z = -last - 15; z <= last + 15; z += 5) {
                if (std::hypot(x, z) > last + 15)
                    continue;
                Vector3 p{c.x + x, 0, c.y + z};
                EXPECT_TRUE(OnLand(p)) << p.x << ", " << p.z;
                // Walkable: the mesh is near, even where a house or a rock stands on the point.
                Vector3 onMesh;
                if (std::hypot(x, z) <= last) {
                    EXPECT_TRUE(nav.SamplePosition(p, 4, onMesh)) << p.x << ", " << p.z;
                }
            }
    }
}

// Button i of the spawn map sits over spawn point i as the footprint draws it, on land,
// and starts as a free spot, locked until the local identity record is found: its marker
// hidden, its click wired to the map's choice.
TEST_F(Island, EverySpawnButtonLiesOverItsPointOnTheFootprint) {
    GameObject* list = e.Find("CanvasSpawnPosition/CanvasSelectSpawnPosition/MapArea/ListSpawnPosition");
    GameObject* picture = e.Find("CanvasSpawnPosition/CanvasSelectSpawnPosition/MapArea/Footprint");
    ASSERT_TRUE(list && picture);
    e.Get<UISystem>()->Layout();
    const Rect frame = picture->GetComponent<RectTransform>()->worldRect();
    const RasterImage footprint = SpawnMapFootprint(ContentLibrary::Shared(), *ContentLibrary::Shared().FindMap(kIslandMap));
    EXPECT_EQ(picture->GetComponent<Image>()->sprite.size, Vector2(footprint.width, footprint.height));
    const Color sea = footprint.At(0, 0);

    auto spawns = Points("listSpawnPlayer");
    ASSERT_EQ(list->transform().childCount(), int(spawns.size()));
    for (size_t i = 0; i < spawns.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "spawn " << i << " at " << spawns[i].x << ", " << spawns[i].z);
        GameObject& pin = list->transform().GetChild(int(i))->gameObject();
        const Rect r = pin.GetComponent<RectTransform>()->worldRect();
        Vector2 px = footprint.PixelOf(spawns[i]);
        Vector2 over{frame.min.x + frame.width() * px.x / footprint.width,
                     frame.max.y - frame.height() * px.y / footprint.height};
        EXPECT_NEAR(r.center().x, over.x, 0.5f);
        EXPECT_NEAR(r.center().y, over.y, 0.5f);
        const Color ground = footprint.At(int(px.x), int(px.y));
        EXPECT_GT(std::fabs(ground.r - sea.r) + std::fabs(ground.g - sea.g) + std::fabs(ground.b - sea.b), 0.1f);
        const Button* button = pin.GetComponent<Button>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->onClick.listenerCount(), 1);
        EXPECT_FALSE(button->interactable());
        ASSERT_GE(pin.transform().childCount(), 1);
        EXPECT_FALSE(pin.transform().GetChild(0)->gameObject().activeSelf());
        EXPECT_TRUE(pin.transform().GetChild(0)->gameObject().GetComponent<Image>());
    }
    // North is up: the northernmost point's button is the highest.
    size_t north = 0;
    for (size_t i = 0; i < spawns.size(); ++i)
        north = spawns[i].z > spawns[north].z ? i : north;
    float top = -1e9f;
    for (int i = 0; i < list->transform().childCount(); ++i)
        top = std::max(top, list->transform().GetChild(i)->gameObject().GetComponent<RectTransform>()->worldRect().center().y);
    EXPECT_EQ(top, list->transform().GetChild(int(north))->gameObject().GetComponent<RectTransform>()->worldRect().center().y);
}

TEST_F(Island, StraightWalksFromTheTownStopAtTheBarrierBeforeTheWater) {
    Vector3 town{(zone::kCentreMin.x + zone::kCentreMax.x) / 2, 1, (zone::kCentreMin.y + zone::kCentreMax.y) / 2};
    for (int i = 0; i < 32; ++i) {
        Vector3 dir = Quat::Euler(0, i * 360.0f / 32, 0) * Vec3::forward;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(town, dir, hit, 200, layer::Bit(layer::Barrier), QueryTriggerInteraction::Ignore));
        EXPECT_TRUE(OnLand(hit.point - dir * 0.5f)) << "heading " << i * 360.0f / 32;
    }
}

} // namespace
} // namespace bf::test
