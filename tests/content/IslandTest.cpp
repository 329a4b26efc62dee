// The battle royale island as "BattleRoyale" builds it, checked against the zone it is
// sized for: spawn and item points, the first and the last safe discs.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentLibrary.h"
#include "content/Island.h"
#include "content/Layers.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "support/HeadlessGame.h"

namespace bf::test {
namespace {

class Island : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = new HeadlessGame;
        game_->engine->LoadSceneNow("BattleRoyale");
        root_ = BuildIsland(*game_->engine, ContentLibrary::Shared());
        game_->engine->StepFrames(1);
        game_->engine->Get<NavMesh>()->Build();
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
