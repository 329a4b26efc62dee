/*
 * Places colliders at round coordinates and checks rays, sweeps and overlaps against distances
 * worked out by hand. Most tests query straight after building the scene, without a physics step,
 * so colliders must be visible to queries as soon as they exist. The expected values also pin down
 * how the query kinds differ: a ray or a closest sweep passes over a collider it starts in, while
 * the buffer-filling sweeps report it at distance 0.
 */
#include <array>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

namespace bf::test {
namespace {

class QueryTest : public PhysicsTest {};

// Runs one ray through three boxes in a row and varies only the filters, so the name of the first
// hit tells which boxes were let through. Each box is 1 deep, so its near face lies 0.5 before its
// centre: the trigger at 2 is hit at 1.5.
TEST_F(QueryTest, RaycastHonoursLayerMaskAndTriggerChoice) {
    engine.SetLayerName(9, "Glass");
    // Along +z from the origin: a trigger at 2, a box on layer Glass at 4, a plain box at 6.
    StaticBox("Trigger", {0, 0, 2}, {1, 1, 1}, true);
    StaticBox("Glass", {0, 0, 4}, {1, 1, 1})->SetLayer(9);
    StaticBox("Wall", {0, 0, 6}, {1, 1, 1});
    // Layer masks hold one bit for each layer, so this lets through every layer but 9.
    const uint32_t noGlass = ~(1u << 9);
    using Q = QueryTriggerInteraction;
    // A null expected means that the ray must miss, and distance is then not read. The global flag
    // matters only to the UseGlobal rows; in the others it is true while the explicit choice
    // decides.
    struct Case {
        uint32_t mask;
        Q triggers;
        bool hitsTriggersGlobally;
        const char* expected;
        float distance;
    } cases[] = {
        {Physics::AllLayers, Q::Collide, true, "Trigger", 1.5f},
        {Physics::AllLayers, Q::Ignore, true, "Glass", 3.5f},
        {Physics::AllLayers, Q::UseGlobal, true, "Trigger", 1.5f},
        {Physics::AllLayers, Q::UseGlobal, false, "Glass", 3.5f},
        {noGlass, Q::Ignore, true, "Wall", 5.5f},
        {1u << 9, Q::Collide, true, "Glass", 3.5f},
        {1u << 3, Q::Collide, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.hitsTriggersGlobally);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 100, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.expected;
        if (!found)
            continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.expected;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
    // The flag is global to Physics, so it is put back before the queries below that rely on it.
    Physics::SetQueriesHitTriggers(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 1.2f)); // short of everything

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, Vec3::forward, 100, Physics::AllLayers,
                                                      QueryTriggerInteraction::Collide);
    // The glass box, between these two, is the third hit; the checks on both ends need the list
    // sorted from near to far.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "Trigger");
    EXPECT_EQ(all[2].collider->gameObject().name(), "Wall");
}

TEST_F(QueryTest, RaysIgnoreCollidersTheyStartInsideAndSeeMovedStatics) {
    GameObject* box = StaticBox("Box", {0, 0, 0}, {2, 2, 2});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 10));

    box->transform().SetPosition({0, 0, 5});
    // No step runs between the move and the ray, so this call has to bring the new position into
    // the physics world. The box then spans z = 4 to 6.
    Physics::SyncTransforms(); // moved by hand within this pass
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 10));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(QueryTest, SphereCastNonAllocFillsAtMostTheBuffer) {
    // Ten boxes along +x; the sphere starts inside the first.
    for (int i = 0; i < 10; ++i)
        StaticBox("Box" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, {1, 1, 1});
    std::array<RaycastHit, 4> small;
    // All ten boxes lie in the path but the buffer holds four. The nearest four must be kept, in
    // order, not just the first four found.
    int n = Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, Vec3::right, small, 100);
    ASSERT_EQ(n, 4);
    const char* nearest[] = {"Box0", "Box1", "Box2", "Box3"};
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(small[i].collider->gameObject().name(), nearest[i]);
    EXPECT_EQ(small[0].distance, 0.0f); // started inside
    // With no surface met on the way, the normal of a starting overlap is the reverse of the sweep
    // direction.
    EXPECT_EQ(small[0].normal, Vector3(-1, 0, 0));
    EXPECT_NEAR(small[1].distance, 2.0f - 0.5f - 0.25f, 1e-3f);
    EXPECT_NEAR(small[1].normal.x, -1.0f, 1e-3f);

    std::array<RaycastHit, 16> large;
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, Vec3::right, large, 100), 10);
    // Box0 counts at 0 and Box1 at 1.25. Box2 would be met at 4 - 0.5 - 0.25 = 3.25, just past the
    // limit of 3.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, Vec3::right, large, 3.0f), 2);
    // An empty buffer is allowed and yields 0, though there is plenty to hit.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, Vec3::right, std::span<RaycastHit>{}, 100), 0);
}

TEST_F(QueryTest, ClosestSweepsSkipWhatTheyStartIn) {
    Floor();
    StaticBox("Wall", {0, 1, 3}, {4, 2, 0.2f});
    RaycastHit hit;
    // Resting on the floor: the floor overlaps the start, so the wall is the first hit.
    ASSERT_TRUE(Physics::SphereCast({0, 0.49f, 0}, 0.5f, Vec3::forward, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The sweep distance is how far the centre travels: the wall's near face is at 2.9 and the
    // sphere touches it one radius earlier, at 2.4.
    EXPECT_NEAR(hit.distance, 3.0f - 0.1f - 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.9f, 1e-3f);

    // A standing capsule swept down finds the floor under it.
    ASSERT_TRUE(Physics::CapsuleCast({0, 1.5f, -2}, {0, 2.5f, -2}, 0.5f, Vec3::down, hit, 5));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    // The two points are the centres of the capsule's end spheres, so its lowest point starts at
    // 1.5 - 0.5 = 1 above the floor.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    std::array<RaycastHit, 8> hits;
    // The capsule dips 0.01 into the floor. Unlike the closest sweep above, this one counts the
    // floor as well as the wall.
    EXPECT_EQ(Physics::CapsuleCastNonAlloc({0, 0.49f, 0}, {0, 1.5f, 0}, 0.5f, Vec3::forward, hits, 10), 2);
}

// Children of one body must still be told apart by queries. The head spans y = 1.75 to 2.25 and
// the torso 0.5 to 1.5, so a ray from above meets the head unless the mask drops layer 10.
TEST_F(QueryTest, QueriesSeeCompoundChildrenOnTheirOwnLayers) {
    engine.SetLayerName(10, "Hitbox");
    GameObject* root = engine.CreateGameObject("Character");
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* head = StaticBox("Head", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    head->SetLayer(10);
    head->transform().SetParent(&root->transform());
    StaticBox("Torso", {0, 1, 0}, {1, 1, 1})->transform().SetParent(&root->transform());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down, hit, 10, ~(1u << 10)));
    EXPECT_EQ(hit.collider->gameObject().name(), "Torso");

    std::vector<Collider*> near = Physics::OverlapSphere({0, 2, 0}, 0.3f, 1u << 10);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject().name(), "Head");
    // The centre lies on the torso's top face and the head begins 0.25 above it, within the radius
    // of 0.4.
    EXPECT_EQ(Physics::OverlapSphere({0, 1.5f, 0}, 0.4f).size(), 2u);

    std::array<RaycastHit, 4> swept;
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 5, 0}, 0.1f, Vec3::down, swept, 10, 1u << 10), 1);
    EXPECT_EQ(swept[0].collider->gameObject().name(), "Head");
}

TEST_F(QueryTest, OverlapSphereNonAllocFindsTouchingCollidersUpToTheBuffer) {
    for (int i = 0; i < 6; ++i)
        StaticBox("Box", {static_cast<float>(i), 0, 0}, {0.5f, 0.5f, 0.5f});
    StaticBox("Far", {0, 0, 3}, {0.5f, 0.5f, 0.5f});
    std::array<Collider*, 3> few{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.5f, 0, 0}, 3.0f, few), 3);
    // The sphere holds the whole row of six. The nearest point of Far is about 3.55 away, so it
    // stays out.
    EXPECT_EQ(Physics::OverlapSphere({2.5f, 0, 0}, 3.0f).size(), 6u);
    // 1 cm short of two boxes: Bullet's contact margin must not count as touching.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.5f}, 1.24f).empty());
}

TEST_F(QueryTest, MeshFacesAreOneSidedForRays) {
    GameObject* ground = engine.CreateGameObject("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    // A 10 x 10 square at y = 0 facing up.
    ASSERT_TRUE(mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}));
    // Indices 1 and 2 point past the single vertex. The ray below shows that the square survived
    // the refused call.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 1, 2})); // refused, mesh kept

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, Vec3::down, hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, Vec3::up));

    // A ball lands on it.
    GameObject* ball = Ball("Ball", {0, 2, 0});
    Steps(60);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

// A hit may be kept longer than the object it names. Once the box is gone its collider reads as
// null, and transform() returns null instead of following a dead pointer.
TEST_F(QueryTest, HitsHoldWeakReferences) {
    GameObject* box = StaticBox("Box", {0, 0, 3}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
    engine.Destroy(box);
    Steps(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.transform(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward));
}

} // namespace
} // namespace bf::test
