/*
 * Builds the state machine of the block figures as plain data: the parameters first, then the
 * layers with their states and transitions. Build runs the three layer builders in a fixed order,
 * because FigurePoser fetches layers by number, 0 to 5, as they are added here. FigurePoser also
 * compares state names as strings, so a renamed state loses its pose. CharacterController keeps
 * the one finished graph and hands it to its callers.
 */
#include "character/CharacterAnimator.h"

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace bf {

namespace {

using Mode = AnimatorConditionMode;
using Conditions = std::vector<AnimatorCondition>;

AnimatorCondition Above(const char* p, float v) { return {p, Mode::Greater, v}; }
AnimatorCondition Below(const char* p, float v) { return {p, Mode::Less, v}; }
AnimatorCondition On(const char* p) { return {p, Mode::If}; }
AnimatorCondition Off(const char* p) { return {p, Mode::IfNot}; }
AnimatorCondition Is(const char* p, int v) { return {p, Mode::Equals, static_cast<float>(v)}; }

// Just above the run threshold, so that walking holds at exactly 0.55 (≤ 0.55 walks).
constexpr float kWalkTop = kRunThreshold + 1e-6f;

// Links every gait to each of the other five under the target's own conditions, so any gait is one
// step from any other. Speed_f 0.633 gives the run, 0.5 the walk and -0.5 the back-walk. At 0 the
// strafe flags decide; with both on, left wins because right needs WalkL off. At exactly 0.2 or
// -0.2 no condition holds and the current gait stays.
void BuildLocomotion(AnimatorController& c) {
    const int layer = c.AddLayer("Base Layer");
    struct Gait {
        const char* name;
        float length;
        Conditions when;
    };
    const std::vector<Gait> gaits = {
        {"Idle", 2.0f, {Above("Speed_f", -0.2f), Below("Speed_f", 0.2f), Off("WalkL"), Off("WalkR")}},
        {"Walk_Static", 1.0f, {Above("Speed_f", 0.2f), Below("Speed_f", kWalkTop)}},
        {"Run_Static", 0.66f, {Above("Speed_f", kRunThreshold)}},
        {"WalkBack_Static", 1.1f, {Below("Speed_f", -0.2f)}},
        {"WalkLeft_Static", 1.0f, {On("WalkL"), Above("Speed_f", -0.2f), Below("Speed_f", 0.2f)}},
        {"WalkRight_Static", 1.0f, {On("WalkR"), Off("WalkL"), Above("Speed_f", -0.2f), Below("Speed_f", 0.2f)}},
    };
    std::vector<int> ids;
    for (const Gait& g : gaits)
        ids.push_back(c.AddState(layer, {.name = g.name, .length = g.length, .loop = true}));
    for (size_t from = 0; from < gaits.size(); ++from)
        for (size_t to = 0; to < gaits.size(); ++to)
            if (from != to)
                c.AddTransition(layer, ids[from], ids[to], {.conditions = gaits[to].when, .duration = 0});
    // Added outside the pairs above, so no transition leads from it back to a gait.
    const int death = c.AddState(layer, {.name = "Death", .length = 1.0f});
    // While Death_b stays on, a transition to itself would restart the fall again and again.
    c.AddAnyStateTransition(layer, death, {.conditions = {On("Death_b")}, .duration = 0, .canTransitionToSelf = false});
}

// An empty default state and one-shots that return to it when they end.
int OneShotLayer(AnimatorController& c, const char* name, int* empty) {
    const int layer = c.AddLayer(name);
    *empty = c.AddState(layer, {.name = "Empty", .length = 1, .loop = true});
    return layer;
}

// Exit time 1 means one full play: the 0.5 s Hit gives way to Empty after 0.5 s, with no condition
// and no fade.
void Return(AnimatorController& c, int layer, int state, int to) {
    c.AddTransition(layer, state, to, {.hasExitTime = true, .exitTime = 1, .duration = 0});
}

void BuildHitAndJump(AnimatorController& c) {
    int empty = 0;
    int layer = OneShotLayer(c, "Hit", &empty);
    // No transition leads into Hit, so it has to be played directly and not through a parameter.
    Return(c, layer, c.AddState(layer, {.name = "Hit", .length = 0.5f}), empty);

    layer = OneShotLayer(c, "Jump", &empty);
    // Speed_f picks the jump at its start; later changes cannot switch it, since the one way out
    // is the return at its end. A backward speed such as -0.5 is below 0.2 and takes the standing
    // jump.
    const struct {
        const char* name;
        Conditions when;
    } jumps[] = {
        {"Standing_Jump", {On("Jump_b"), Below("Speed_f", 0.2f)}},
        {"Walking_Jump", {On("Jump_b"), Above("Speed_f", 0.2f), Below("Speed_f", kWalkTop)}},
        {"Running_Jump", {On("Jump_b"), Above("Speed_f", kRunThreshold)}},
    };
    for (const auto& j : jumps) {
        const int s = c.AddState(layer, {.name = j.name, .length = 0.8f});
        c.AddTransition(layer, empty, s, {.conditions = j.when, .duration = 0});
        Return(c, layer, s, empty);
    }
}

// Shots and reloads by WeaponType_int. Reload lengths are the game's reload times: the
// gun cannot fire while one plays. Every kind with a reserve reaches a reload state.
void BuildWeapon(AnimatorController& c) {
    // Hold and UpperBody have one looping state each and no transitions. They occupy places 3 and
    // 4, which makes Weapon layer 5.
    const int hold = c.AddLayer("Hold");
    c.AddState(hold, {.name = "Hold", .length = 1, .loop = true});
    const int pitch = c.AddLayer("UpperBody");
    c.AddState(pitch, {.name = "Pitch", .length = 1, .loop = true});

    const int layer = c.AddLayer("Weapon");
    const int none = c.AddState(layer, {.name = "NoWeapon", .length = 1, .loop = true});
    struct Gesture {
        const char* name;
        float length;
        std::vector<int> kinds;
    };
    // A firing kind stands in exactly one row. None and the flashlight stand in no row, so Shoot_b
    // starts nothing for them.
    const Gesture shots[] = {
        {"Character_Auto_SingleShot", 0.12f, {kWeaponTypeHandgun, kWeaponTypeAuto, kWeaponTypeSmg, kWeaponTypeFlame}},
        {"Character_Shotgun_Shoot", 0.45f, {kWeaponTypeShotgun}},
        {"Character_Rifle_Shoot_Reload", 0.9f, {kWeaponTypeSniper}},
        {"Character_RPG_Shoot", 1.0f, {kWeaponTypeLauncher}},
    };
    const Gesture reloads[] = {
        {"Character_Auto_Reload", 1.1f, {kWeaponTypeAuto, kWeaponTypeFlame}},
        {"Character_Auto_Reload 0", 1.0f, {kWeaponTypeSmg, kWeaponTypeLauncher}},
        {"Character_Shotgun_Reload", 1.2f, {kWeaponTypeShotgun}},
        {"Character_Rifle_Shoot_Reload 1", 1.2f, {kWeaponTypeSniper}},
        {"Character_Handgun_Reload", 0.9f, {kWeaponTypeHandgun}},
    };
    // Filled by the shot loop and read by the reload loop, so the shots must be built first.
    std::vector<int> shotIds;
    for (const Gesture& g : shots) {
        const int s = c.AddState(layer, {.name = g.name, .length = g.length});
        shotIds.push_back(s);
        for (int kind : g.kinds)
            c.AddTransition(layer, none, s, {.conditions = {On("Shoot_b"), Is("WeaponType_int", kind)}, .duration = 0});
        // Full-auto fire plays the shot again while the trigger is held.
        c.AddTransition(layer, s, s, {.conditions = {On("Shoot_b"), On("FullAuto_b")}, .hasExitTime = true,
                                      .exitTime = 1, .duration = 0});
        // Shares its exit time with the full-auto repeat but has no conditions; if it were taken
        // first, held fire would fall back to NoWeapon between shots.
        Return(c, layer, s, none);
    }
    for (const Gesture& g : reloads) {
        const int s = c.AddState(layer, {.name = g.name, .length = g.length});
        for (int kind : g.kinds) {
            // Reload_b has to be off by the time the reload ends, or NoWeapon starts it again.
            c.AddTransition(layer, none, s, {.conditions = {On("Reload_b"), Is("WeaponType_int", kind)}, .duration = 0});
            // Without an exit time, the reload cuts a running shot short instead of waiting for
            // it.
            for (int shot : shotIds)
                c.AddTransition(layer, shot, s, {.conditions = {On("Reload_b"), Is("WeaponType_int", kind)},
                                                 .duration = 0});
        }
        // The only way out of a reload leads to NoWeapon, so no shot can start from inside one.
        Return(c, layer, s, none);
    }
}

// Body_Vertical_f, Head_Horizontal_f and Animation_int appear in no transition; FigurePoser reads
// them straight from the animator.
std::shared_ptr<AnimatorController> Build() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed_f");
    c->AddFloat("Body_Vertical_f");
    c->AddFloat("Head_Horizontal_f");
    c->AddBool("WalkL");
    c->AddBool("WalkR");
    c->AddBool("Jump_b");
    c->AddBool("Death_b");
    c->AddBool("Shoot_b");
    c->AddBool("FullAuto_b");
    c->AddBool("Reload_b");
    c->AddInteger("WeaponType_int");
    c->AddInteger("Animation_int");
    BuildLocomotion(*c);
    BuildHitAndJump(*c);
    BuildWeapon(*c);
    return c;
}

} // namespace

// The static is built on the first call, and only once even if several threads arrive together.
// What differs between characters must live in their animators, not in this graph.
std::shared_ptr<const AnimatorController> CharacterController() {
    static const std::shared_ptr<const AnimatorController> controller = Build();
    return controller;
}

} // namespace bf
