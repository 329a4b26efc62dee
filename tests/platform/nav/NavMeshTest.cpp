#include <cmath>
#include <memory>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/LogCapture.h"

namespace bf::test {
namespace {

class NavMeshTest : public PhysicsTest {
protected:
    NavMesh& nav = engine.AddSubsystem<NavMesh>(engine);

    struct Footprint {
        float x0, x1, z0, z1;
        bool Contains(Vector3 p, float grow) const {
            return p.x > x0 - grow && p.x < x1 + grow && p.z > z0 - grow && p.z < z1 + grow;
        }
    };
    std::vector<Footprint> walls;

    GameObject* Wall(Vector3 center, Vector3 size) {
        walls.push_back({center.x - size.x / 2, center.x + size.x / 2, center.z - size.z / 2, center.z + size.z / 2});
        return StaticBox("Wall", center, size);
    }
    NavMeshAgent* Agent(Vector3 at, const std::string& name = "Agent") {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // Runs `seconds` at 120 frames a second, checking every agent after each frame.
    template <class Check>
    void Walk(float seconds, Check check) {
        for (int i = 0, n = static_cast<int>(seconds * 120); i < n; ++i) {
            engine.StepFrames(1, 1.0f / 120);
            for (NavMeshAgent* a : engine.FindObjectsOfType<NavMeshAgent>())
                check(*a);
        }
    }
    // Agents keep their centre half a metre from walls; a little less after voxel rounding.
    void ExpectClearOfWalls(const NavMeshAgent& a) {
        for (const Footprint& w : walls)
            ASSERT_FALSE(w.Contains(a.transform().position(), 0.2f))
                << a.gameObject().name() << " at " << a.transform().position().x << ", " << a.transform().position().z;
    }
};

TEST_F(NavMeshTest, BuildsWhenAMapSceneLoadsAndClearsWhenItUnloads) {
    LogCapture log;
    engine.RegisterScene("Arena", [this](Scene&) {
        Floor(20);
        Wall({0, 1, 0}, {12, 2, 0.5f});
    });
    engine.LoadScene("Arena", LoadSceneMode::Additive);
    engine.StepFrames(1);
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_GT(nav.polygonCount(), 0);
    EXPECT_NE(log.Text().find(std::to_string(nav.polygonCount()) + " polygons"), std::string::npos) << log.Text();

    Vector3 onMesh;
    ASSERT_TRUE(nav.SamplePosition({5, 0.3f, 5}, 1, onMesh));
    EXPECT_NEAR(onMesh.y - nav.surfaceLift(), 0.0f, 0.05f);
    // The wall and a band of the agent's radius around it are not walkable.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.4f, onMesh));

    engine.UnloadScene("Arena");
    engine.StepFrames(1);
    EXPECT_FALSE(nav.hasMesh());
}

TEST_F(NavMeshTest, AgentWalksAroundAWallAndStopsWithinItsStoppingDistance) {
    Floor(10);
    Wall({0, 1, 0}, {12, 2, 0.5f});
    nav.Build();
    NavMeshAgent* agent = Agent({0, 0, -5});
    agent->SetStoppingDistance(1.0f);
    const Vector3 goal{0, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));

    float widest = 0, sideways = 0;
    Walk(15, [&](NavMeshAgent& a) {
        ExpectClearOfWalls(a);
        widest = std::max(widest, std::abs(a.transform().position().x));
        sideways = std::max(sideways, std::abs(a.transform().forward().x));
        // Crossing z = 0 is only possible past the wall's ends.
        if (std::abs(a.transform().position().z) < 0.3f) {
            ASSERT_GT(std::abs(a.transform().position().x), 6.0f);
        }
    });
    EXPECT_GT(widest, 6.0f); // it went round
    float left = Vec3::Distance(agent->transform().position(), goal);
    EXPECT_LE(left, 1.05f);
    EXPECT_GT(left, 0.3f); // stopped at the distance, not on the point
    EXPECT_LE(agent->remainingDistance(), 1.05f);
    EXPECT_NEAR(Vec3::Magnitude(agent->velocity()), 0.0f, 0.01f);
    EXPECT_GT(sideways, 0.7f); // it turned toward where it walked

    // Asked again for the same place, it stays put.
    Vector3 stood = agent->transform().position();
    Walk(1, [&](NavMeshAgent& a) { a.SetDestination(goal); });
    EXPECT_LT(Vec3::Distance(agent->transform().position(), stood), 0.01f);
}

TEST_F(NavMeshTest, DestinationsOffTheMeshEndAtTheNearestReachablePoint) {
    Floor(10);
    // A block 2 m high: its top is walkable but cannot be reached.
    Wall({5, 1, 5}, {3, 2, 3});
    nav.Build();
    struct Case {
        Vector3 target;
        Vector3 expected;
        float tolerance;
    } cases[] = {
        {{0, 0, 30}, {0, 0, 9.5f}, 0.4f},   // beyond the edge of the floor
        {{0, -6, 0}, {0, 0, 0}, 0.2f},      // below it
        {{5, 2, 5}, {5, 0, 5}, 2.4f},       // on the unreachable block: beside it
    };
    for (const Case& c : cases) {
        NavMeshAgent* agent = Agent({0, 0, -5});
        agent->SetDestination(c.target);
        Walk(12, [&](NavMeshAgent& a) { ExpectClearOfWalls(a); });
        Vector3 at = agent->transform().position();
        EXPECT_LT(Vec3::Distance(at, c.expected), c.tolerance)
            << "to " << c.target.x << "," << c.target.y << "," << c.target.z << " ended at " << at.x << ","
            << at.y << "," << at.z;
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_LT(agent->remainingDistance(), 0.1f);
        engine.DestroyImmediate(&agent->gameObject());
    }
}

TEST_F(NavMeshTest, CalculatePathArrivesAroundWallsAndStopsShortOfWhatCannotBeReached) {
    Floor(10);
    Wall({0, 1, 0}, {12, 2, 0.5f});   // a wall with a way round at either end
    Wall({0, 1, -7}, {20, 2, 0.5f});  // a wall from edge to edge: the strip behind it is cut off
    nav.Build();
    std::vector<Vector3> corners;
    ASSERT_TRUE(nav.CalculatePath({0, 0, -3}, {0, 0, 3}, corners));
    ASSERT_GE(corners.size(), 3u); // it turns round an end of the wall
    EXPECT_LT(Vec3::Distance(corners.back(), {0, 0, 3}), 0.3f);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vec3::Distance(corners[i - 1], corners[i]);
    EXPECT_GT(length, 12);
    // A partial path ends at the nearest reachable point, in front of the wall.
    EXPECT_FALSE(nav.CalculatePath({0, 0, -3}, {0, 0, -9}, corners));
    ASSERT_FALSE(corners.empty());
    EXPECT_GT(corners.back().z, -7);
}

TEST_F(NavMeshTest, CrowdOfAgentsNeverLeavesTheMesh) {
    Floor(15);
    for (int i = 0; i < 12; ++i) {
        float x = -10.0f + static_cast<float>(i % 4) * 6.5f, z = -9.0f + static_cast<float>(i / 4) * 8.0f;
        Wall({x, 1, z}, {2, 2, 1.0f + static_cast<float>(i % 3)});
    }
    nav.Build();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(-25, 25); // far beyond the floor too
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        Vector3 start{-13.0f + static_cast<float>(i % 10) * 2.9f, 0, i < 10 ? -13.5f : (i < 20 ? 13.5f : 3.5f)};
        agents.push_back(Agent(start, "Agent" + std::to_string(i)));
        agents.back()->SetSpeed(6);
    }
    for (int round = 0; round < 4; ++round) {
        for (NavMeshAgent* a : agents)
            a->SetDestination({anywhere(random), anywhere(random) * 0.1f, anywhere(random)});
        Walk(5, [&](NavMeshAgent& a) {
            Vector3 p = a.transform().position();
            ASSERT_TRUE(a.isOnNavMesh()) << a.gameObject().name();
            ASSERT_LE(std::abs(p.x), 15.0f - 0.3f) << a.gameObject().name();
            ASSERT_LE(std::abs(p.z), 15.0f - 0.3f) << a.gameObject().name();
            ASSERT_NEAR(p.y, 0.0f, 0.2f) << a.gameObject().name();
            ExpectClearOfWalls(a);
        });
    }
}

TEST_F(NavMeshTest, GameplayCanStopMoveAndRemoveAgents) {
    Floor(10);
    nav.Build();
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->SetBaseOffset(1.0f);
    agent->SetDestination({0, 0, 8});
    Walk(0.5f, [](NavMeshAgent&) {});
    EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.1f);
    EXPECT_GT(agent->velocity().z, 1.0f);

    // Speed 0 and zero velocity: it stands at once.
    agent->SetSpeed(0);
    agent->SetVelocity({0, 0, 0});
    Vector3 stood = agent->transform().position();
    Walk(1, [](NavMeshAgent&) {});
    EXPECT_LT(Vec3::Distance(agent->transform().position(), stood), 0.01f);

    // Moved by its transform (a boss blinking), it walks on from there.
    agent->SetSpeed(3.5f);
    agent->transform().SetPosition({-6, 1, -6});
    Walk(0.5f, [](NavMeshAgent&) {});
    EXPECT_LT(agent->transform().position().x, -4.0f);
    EXPECT_GT(agent->transform().position().z, -6.0f);

    EXPECT_FALSE(agent->Warp({40, 0, 40})); // nowhere near the mesh
    EXPECT_FALSE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->Warp({3, 0, 3}));
    EXPECT_NEAR(agent->transform().position().x, 3.0f, 1e-3f);

    agent->SetIsStopped(true);
    Walk(1, [](NavMeshAgent&) {});
    Vector3 stopped = agent->transform().position();
    Walk(0.5f, [](NavMeshAgent&) {});
    EXPECT_LT(Vec3::Distance(agent->transform().position(), stopped), 0.01f);

    // Without its agent the object is left where it is.
    agent->SetIsStopped(false);
    GameObject& go = agent->gameObject();
    engine.Destroy(agent);
    Walk(1, [](NavMeshAgent&) {});
    EXPECT_LT(Vec3::Distance(go.transform().position(), stopped), 0.05f);
}

TEST_F(NavMeshTest, AgentsWaitingForAMapGetOnItWhenItIsBuilt) {
    NavMeshAgent* agent = Agent({0, 0, 0});
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);

    engine.RegisterScene("Map1", [this](Scene&) { Floor(10); });
    engine.LoadScene("Map1", LoadSceneMode::Additive);
    Walk(4, [](NavMeshAgent&) {});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Vec3::Distance(agent->transform().position(), {0, 0, 5}), 0.1f);

    // A rebuild (another map part loaded) keeps it on the mesh where it stands.
    Wall({5, 1, 5}, {1, 2, 1});
    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Vec3::Distance(agent->transform().position(), {0, 0, 5}), 0.1f);
}

} // namespace
} // namespace bf::test

namespace bf::test {
namespace {

// A 20 x 20 floor in two triangles with a 1-high block on it, shifted by `x`.
void FloorWithBlock(float x, std::vector<Vector3>& v, std::vector<int>& i) {
    v = {{x - 10, 0, -10}, {x + 10, 0, -10}, {x + 10, 0, 10}, {x - 10, 0, 10},
         {x - 1, 1, -1},   {x + 1, 1, -1},   {x + 1, 1, 1},   {x - 1, 1, 1}};
    i = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
}

// The point of `mesh` nearest `at`, as a path search finds it.
Vector3 Nearest(const dtNavMesh& mesh, Vector3 at) {
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    EXPECT_TRUE(dtStatusSucceed(query->init(&mesh, 256)));
    const float extents[3] = {2, 4, 2};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    Vector3 on{0, 0, 0};
    EXPECT_TRUE(dtStatusSucceed(query->findNearestPoly(&at.x, extents, &filter, &ref, &on.x)));
    EXPECT_NE(ref, 0u);
    return on;
}

TEST(NavMeshMemo, AnIdenticalInputTakesTheEarlierBuildsTilesAndAnyOtherBuildsAnew) {
    std::vector<Vector3> v;
    std::vector<int> i;
    FloorWithBlock(1000.5f, v, i); // far from what other tests build
    NavMeshBuildResult first = NavMeshBuilder::Build(v, i, {});
    ASSERT_TRUE(first.mesh);
    EXPECT_FALSE(first.fromMemo);
    const Vector3 probe = Nearest(*first.mesh, {1005, 0, 5});
    first.mesh.reset(); // the memo's tiles are its own

    NavMeshBuildResult again = NavMeshBuilder::Build(v, i, {});
    ASSERT_TRUE(again.mesh);
    EXPECT_TRUE(again.fromMemo);
    EXPECT_EQ(again.polygons, first.polygons);
    EXPECT_EQ(again.tiles, first.tiles);
    EXPECT_TRUE(Vec3::Approximately(Nearest(*again.mesh, {1005, 0, 5}), probe));

    NavMeshBuildSettings wider;
    wider.agentRadius = 1;
    EXPECT_FALSE(NavMeshBuilder::Build(v, i, wider).fromMemo) << "other settings";
    v[4].y = 2;
    EXPECT_FALSE(NavMeshBuilder::Build(v, i, {}).fromMemo) << "another vertex";
}

} // namespace
} // namespace bf::test
