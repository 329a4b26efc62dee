// Physics and navigation costs on an arena the size of the game's maps: a 200 x 200 m floor
// with 500 static boxes.
//   PhysicsStep   one 0.02 s step with 10 walking characters and 200 bullets in flight
//                 (bullets expire and are replaced, as guns fire), contacts included
//   Raycast       closest-hit rays across the map, per second
//   NavMeshBuild  the navigation mesh of the arena
//   CrowdUpdate   one frame of 30 agents crossing the arena
#include <random>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace bf;

namespace {

// Each benchmark builds its own Arena, whose constructor fills a fresh engine with a floor and
// boxes, and then times only the body of its `for (auto _ : state)` loop. Placement, directions,
// speeds and lifetimes are all drawn from the arena's one generator, so an extra draw early in a
// setup shifts every later one. Preparation such as dropping the characters, making the rays or
// building the mesh the crowd walks on comes before the loop and stays out of the result.
constexpr float kHalf = 100.0f; // half the arena's side

struct Arena {
    Engine engine{EngineOptions{7, true}};
    // Must stay below `engine`: members are initialised in declaration order, and both subsystem
    // lines call into it.
    PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>(engine);
    NavMesh& nav = engine.AddSubsystem<NavMesh>(engine);
    // The fixed seed repeats the sequence on each run, though another standard library may turn it
    // into other positions, since the distributions' algorithms are left open by the standard.
    std::mt19937 random{7};

    Arena() {
        spdlog::set_level(spdlog::level::warn);
        // A centre at -0.5 with a height of 1 puts the floor's top at y = 0, the level the other
        // heights are measured from.
        Box({0, -0.5f, 0}, {2 * kHalf, 1, 2 * kHalf});
        // The 3 m margin keeps boxes on the floor: a side of 4 centred at 97 reaches 99, inside
        // the edge at 100.
        std::uniform_real_distribution<float> place(-kHalf + 3, kHalf - 3), side(1, 4), tall(1, 3);
        for (int i = 0; i < 500; ++i) {
            // Drawn once because it sets both size and position: h = 2 gives a centre at y = 1, so
            // the box spans 0 to 2 and rests on the floor.
            float h = tall(random);
            Box({place(random), h / 2, place(random)}, {side(random), h, side(random)});
        }
    }
    void Box(Vector3 center, Vector3 size) {
        GameObject* go = engine.CreateGameObject("Box");
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    // Only the floor's edge is respected, by 2 m; boxes are not looked at, so a low point can lie
    // inside one.
    Vector3 Anywhere(float height) {
        std::uniform_real_distribution<float> place(-kHalf + 2, kHalf - 2);
        return {place(random), height, place(random)};
    }
};

void PhysicsStep(benchmark::State& state) {
    Arena arena;
    std::vector<Rigidbody*> characters;
    for (int i = 0; i < 10; ++i) {
        GameObject* go = arena.engine.CreateGameObject("Character");
        // 5 m is above the tallest box (3 m), so no character starts inside one.
        go->transform().SetPosition(arena.Anywhere(5));
        go->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
        auto* body = go->AddComponent<Rigidbody>();
        // Keeps contacts from tipping the capsules over while they walk.
        body->SetFreezeRotation(true);
        characters.push_back(body);
    }
    struct Bullet {
        Ref<GameObject> object;
        int stepsLeft;
    };
    std::vector<Bullet> bullets;
    std::uniform_real_distribution<float> unit(-1, 1), speed(150, 300);
    // Lives of 10 to 60 steps are 0.2 to 1.2 s. With a mean of 35, about 200 / 35, or 6, bullets
    // are replaced per step once the ages have mixed.
    std::uniform_int_distribution<int> life(10, 60);
    auto fire = [&] {
        GameObject* go = arena.engine.CreateGameObject("Bullet");
        go->transform().SetPosition(arena.Anywhere(1.5f));
        go->AddComponent<SphereCollider>()->SetRadius(0.05f);
        auto* body = go->AddComponent<Rigidbody>();
        // At 150 to 300 m/s a bullet moves 3 to 6 m per step, more than the thinnest box (1 m), so
        // checking end positions alone could miss a wall.
        body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        body->SetVelocity(Vec3::Normalized({unit(arena.random), 0.05f * unit(arena.random), unit(arena.random)}) *
                          speed(arena.random));
        bullets.push_back({go, life(arena.random)});
    };
    for (int i = 0; i < 200; ++i)
        fire();
    // One simulated second. The bullets fly too, but their `stepsLeft` stays put, as only the
    // timed loop counts it down.
    arena.engine.StepFrames(50, 0.02f); // characters land

    int step = 0;
    for (auto _ : state) {
        // The characters walk, turning now and then; guns replace the bullets that expired.
        if (step++ % 25 == 0)
            for (Rigidbody* c : characters)
                c->SetVelocity(Vec3::Normalized({unit(arena.random), 0, unit(arena.random)}) * 5.0f);
        // The countdown stands first in the condition, so it runs even for a bullet whose object
        // is already gone.
        for (Bullet& b : bullets)
            if (--b.stepsLeft == 0 && b.object)
                arena.engine.Destroy(b.object.Get());
        // Comes before the refill, so that expired and vanished bullets are both replaced and each
        // timed step starts with 200 entries.
        std::erase_if(bullets, [](const Bullet& b) { return b.stepsLeft <= 0 || !b.object; });
        while (bullets.size() < 200)
            fire();
        arena.engine.StepFrames(1, 0.02f);
    }
    state.counters["colliders"] = static_cast<double>(arena.world.colliders().size());
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

void Raycast(benchmark::State& state) {
    Arena arena;
    std::uniform_real_distribution<float> unit(-1, 1);
    // Made in advance so that random draws and normalising are not timed. The slight downward
    // slope matters: (1, -0.02, 0) falls 1.5 m in about 75 m, within the 100 m range, while (1,
    // -0.02, 1) falls only about 1.4 m in all.
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1024; ++i)
        rays.push_back({arena.Anywhere(1.5f), Vec3::Normalized({unit(arena.random), -0.02f, unit(arena.random)})});
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        auto& [origin, direction] = rays[i++ % rays.size()];
        // The bool adds 0 or 1; the sum feeds `hit_share`, which lies between 0 and 1.
        hits += Physics::Raycast(origin, direction, hit, 100.0f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(Raycast);

void NavMeshBuild(benchmark::State& state) {
    Arena arena;
    for (auto _ : state)
        arena.nav.Build();
    state.counters["polygons"] = arena.nav.polygonCount();
}
BENCHMARK(NavMeshBuild)->Unit(benchmark::kMillisecond);

void CrowdUpdate(benchmark::State& state) {
    Arena arena;
    arena.nav.Build();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = arena.engine.CreateGameObject("Agent");
        go->transform().SetPosition(arena.Anywhere(0));
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(6);
        agent->SetDestination(arena.Anywhere(0));
        agents.push_back(agent);
    }
    // Set by hand because the loop calls the navigation step directly instead of running engine
    // frames, which would add other subsystems' cost.
    arena.engine.time().deltaTime = 1.0f / 120;
    for (auto _ : state) {
        // Agents within 0.5 m of their goal get a new one, so the crowd keeps moving however long
        // the run; these requests are part of the measured time.
        for (NavMeshAgent* agent : agents)
            if (agent->remainingDistance() < 0.5f)
                agent->SetDestination(arena.Anywhere(0));
        arena.nav.OnPostUpdate();
    }
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(CrowdUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
