// A headless battle royale of bots as fast as one core runs it: the real "BattleRoyale"
// scene on the master of a room of its own, its zone, the bots at the island's spawn
// points, in Playing. Every engine frame (gameplay, physics, navigation, animation and the
// headless renderer's particle step) is timed; the figures printed are simulated seconds
// per wall second and the median and 99th percentile of the frame's cost.
//
//     bench_battle_royale --bots 10 --seconds 300 --frame 0.008333
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sched.h>

#include <CLI/CLI.hpp>

#include "app/GameSetup.h"
#include "bots/AI.h"
#include "character/Player.h"
#include "match/GameManager.h"
#include "match/MatchNetworkManager.h"
#include "network/NetworkTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkClient.h"
#include "weapons/Gun.h"
#include "weapons/ParentGunItem.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the process on the core it started on, so the figures are one core's.
void PinToOneCore() {
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        std::fprintf(stderr, "could not pin to core %d; figures may mix cores\n", cpu);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    int bots = 10;
    double seconds = 300;
    float frame = 1.0f / 120;
    unsigned seed = 1;
    CLI::App app{"Headless battle royale of bots, timed per frame"};
    app.add_option("--bots", bots, "bots on the island")->capture_default_str()->check(CLI::Range(1, 24));
    app.add_option("--seconds", seconds, "simulated seconds of Playing")->capture_default_str()->check(CLI::Range(1.0, 3600.0));
    app.add_option("--frame", frame, "seconds per frame")->capture_default_str()->check(CLI::Range(0.001, 0.1));
    app.add_option("--seed", seed, "the engine's random seed")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    PinToOneCore();

    using namespace bf;
    auto engine = CreateGame({.profilePath = "", .seed = seed, .headless = true});
    // The menu writes the weapon catalogue (stats, ammunition) into the fresh profile.
    engine->LoadScene("MainMenu");
    engine->StepFrames(3, frame);
    auto* client = engine->Get<NetworkClient>();
    client->SetOfflineMode(true);
    RoomOptions options;
    options.maxPlayers = 10;
    client->CreateRoom("", options);
    engine->StepFrames(1, frame);
    engine->LoadScene("BattleRoyale");
    engine->StepFrames(2, frame);
    GameManager* match = GameManager::Instance;
    MatchNetworkManager* rooms = MatchNetworkManager::Instance;
    if (!match || !rooms || !rooms->listSpawnPlayer) {
        std::fprintf(stderr, "the BattleRoyale scene did not come up\n");
        return 1;
    }
    client->InstantiateRoomObject("ForceField", {20, -40, 2}, Quat::identity);
    // Guns on the ground as the room's master lays them: every weapon id 0..20 once, then
    // more, one at each of the first 40 gun points.
    if (rooms->listSpawnWeapon) {
        Transform& guns = rooms->listSpawnWeapon->transform();
        for (int i = 0; i < std::min(40, guns.childCount()); ++i)
            if (GameObject* item = client->InstantiateRoomObject(NetworkTemplates::Of(*engine).GunItemTemplate(i % 21),
                                                                 guns.GetChild(i)->position(), Quat::identity))
                item->GetComponent<ParentGunItem>()->MasterClientCreated();
    }
    Transform& points = rooms->listSpawnPlayer->transform();
    for (int i = 0; i < bots; ++i) {
        const Transform* point = points.GetChild(i * points.childCount() / bots);
        GameObject* bot = client->InstantiateRoomObject("Bot", point->position(), point->rotation());
        if (!bot) {
            std::fprintf(stderr, "no bot: this client is not the room's master\n");
            return 1;
        }
        bot->GetComponent<Player>()->idTeam = 1000 + i;
    }
    match->statusGame = GameManager::StatusGame::Playing;

    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(seconds / frame) + 1);
    const auto start = Clock::now();
    for (double t = 0; t < seconds; t += frame) {
        const auto before = Clock::now();
        engine->Frame(frame);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    int alive = 0, chasing = 0, attacking = 0, armed = 0;
    for (Player* p : engine->FindObjectsOfType<Player>()) {
        alive += p->isDeath ? 0 : 1;
        armed += p->currentGun && !p->currentGun->IsFlashlight() ? 1 : 0;
    }
    for (AI* ai : engine->FindObjectsOfType<AI>()) {
        chasing += ai->target ? 1 : 0;
        attacking += ai->isAttack ? 1 : 0;
    }
    std::printf("battle royale: %d bots, %.0f simulated s in frames of %.4f s, seed %u\n", bots, seconds, frame, seed);
    std::printf("  simulated s per wall s: %.2f (wall %.2f s, %zu frames)\n", seconds / wall, wall, frameMs.size());
    std::printf("  frame cost: median %.3f ms, p99 %.3f ms, max %.3f ms\n", Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.99), *std::max_element(frameMs.begin(), frameMs.end()));
    std::printf("  at the end: %d characters alive, %d holding a ground gun, %d bots with a target, %d attacking; "
                "match state %d\n",
                alive, armed, chasing, attacking, static_cast<int>(match->statusGame));
    return 0;
}
