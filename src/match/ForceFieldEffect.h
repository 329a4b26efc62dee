#pragma once
// The battle royale zone, a room object the master client creates once per room. Its
// origin is the centre, its local x and z scale its size, its child 0 marks its edge.
// It waits `maxTimeCountdown`, shrinks over `maxTimeRunningForceField` to the next
// round's scale, and every completed shrink raises the damage characters take each
// second outside it (the character applies it; see Player's zone step).
//
// Every peer shows the countdown on the match controller's HUD. Only the master client
// runs the rounds, pulses the tint of the zone's shared material and broadcasts the
// scale, the three clocks and the damage, each only when it changed. The round and the
// shrinking flag are never sent: a peer that becomes master rebuilds them from what it
// received (TakeOver).
//
// [SECTION] Scene and content   renderer, colours, tint pulse (template values)
// [SECTION] Clocks and rounds   the round table and the state the master runs
// [SECTION] Lifecycle           Start, Update
// [SECTION] Messages            RpcCatalogue.h, ForceFieldEffect
#include <array>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class MeshRenderer;
class NetworkView;

class ForceFieldEffect : public Component {
public:
    enum class Round : int32_t { Round0 = 0, Round1 = 1, Round2 = 2, Round3 = 3, Round4 = 4 };

    // One row of the round table: the damage outside while in the round, and the local
    // scale its shrink runs from and to (the final round has no shrink).
    struct RoundValues {
        float damage;
        float scaleA, scaleB;
    };
    static constexpr std::array<RoundValues, 5> kRounds = {{
        {1, 9, 7},
        {5, 7, 5},
        {10, 5, 3},
        {25, 3, 1.5f},
        {50, 1.5f, 1.5f},
    }};
    static constexpr float kScaleY = 3;      // the height scale while shrinking
    static constexpr int kShrinkShown = 15;  // the shrink display counts down from this

    // --- [SECTION] Scene and content ----------------------------------------------------
    Ref<MeshRenderer> renderer;          // its shared material carries the tint
    Color normalColor = Color::White();  // template: HUD icon while waiting
    Color warningColor = Color::White(); // template: HUD icon while shrinking
    float radiusForceField = 0;          // world distance from the origin to child 0
    float time = 0;                      // tint pulse clock
    float maxTime = 1;                   // template: half a pulse, in seconds
    float min = 0, max = 255;            // template: tint opacity range on 0..255
    Color color = Color::White();        // template: tint colour; the pulse sets its opacity
    Color handle = Color::White();       // last tint written

    // --- [SECTION] Clocks and rounds ----------------------------------------------------
    float temp1 = 0, temp2 = 0;          // last local x and z scale broadcast
    float timeCountdown = 0;             // seconds waited in this round
    float timeCountdownShow = 0;         // seconds left before the next shrink (0 while shrinking)
    float maxTimeCountdown = 60;
    bool isRuningForceFiled = false;     // a shrink is running
    float maxTimeRunningForceField = 15;
    float timeRuningForceFiled = 0;      // seconds into the shrink
    Round round = Round::Round0;
    float damge = 1;                     // damage each second outside
    float tempDamage = 0;                // last damage broadcast
    float scaleA = 0, scaleB = 0;        // this round's shrink: from, to
    int temp6 = 0, temp7 = 0;            // last whole seconds shown of timeCountdownShow, timeRuningForceFiled
    int temp3 = 0, temp4 = 0, temp5 = 0; // last whole seconds broadcast of the three clocks

    // --- [SECTION] Lifecycle ------------------------------------------------------------
    // Registers the receivers, so that calls buffered in the room find them.
    void Awake() override;
    // Takes the renderer, measures the radius and becomes the match
    // controller's forceField (on every peer).
    void Start() override;
    // The two HUD displays on every peer; on the master client the round values, the
    // scale broadcast, the tint pulse, the round clock (while Playing) and the clock
    // broadcast, in that order.
    void Update() override;

    // The distance from the origin to child 0, in world units; 0 without a child.
    float MeasureRadius() const;
    // Whether `position` lies outside: its straight-line distance to the origin, height
    // included, exceeds the radius.
    bool IsOutside(Vector3 position) const;

    // --- [SECTION] Messages -------------------------------------------------------------
    void SyncDamage_RPC(float damageValue);
    // damge, the controller's damageForceField and its text ("25 HP").
    void SyncDamage(int idView, float damageValue);
    void SyncTime_RPC(float value, int type);
    // type 0: timeCountdown, 1: timeCountdownShow, 2: timeRuningForceFiled.
    void SyncTime(int idView, float value, int type);
    void SyncScaleForceField_RPC(float scale);
    // Local x and z scale (y kept) and the radius.
    void SyncScaleForceField(int idView, float scale);

    static void Expose(FieldRegistry::Builder<ForceFieldEffect>& f);

private:
    bool RunsZone() const;
    // A peer that starts running the zone (the creator, or a new master client) carries
    // on from what it received: the round from the damage, and a shrink when the shrink
    // clock had started. Its first frame then sends what it holds again.
    void TakeOver();
    void ShowCountdown();
    void BroadcastRound();
    void BroadcastScale();
    void PulseTint();
    // False when the round ended this frame (the clock broadcast waits a frame then).
    bool StepRoundClock();
    void BroadcastClocks();

    Ref<NetworkView> view_;
    bool running_ = false; // this peer ran the zone last frame
};

} // namespace bf
