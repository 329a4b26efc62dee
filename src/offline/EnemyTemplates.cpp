/*
 * Registers the recipes from which the offline enemies are built, along with their animator
 * controller and exposed fields. Each row of a table of looks becomes one template, whose callback
 * assembles the figure, volumes, bars and skill effect as children and then puts the physics body,
 * agent, animator, poser and Enemy on the root. The order of the children is a contract, because
 * the skill code finds them by index. Skill volumes are built disabled and opened by the Enemy's
 * skill steps. Boss5's strike is a template of its own, found by the name stored in the Enemy.
 */
#include "offline/EnemyTemplates.h"

#include <array>
#include <string>

#include "content/ContentLibrary.h"
#include "content/Effects.h"
#include "content/Layers.h"
#include "content/MenuBuilder.h"
#include "content/ModelBuilder.h"
#include "content/OfflineRoot.h"
#include "offline/Enemy.h"
#include "offline/Cage.h"
#include "offline/Captive.h"
#include "offline/EnemyMeshCollider.h"
#include "offline/EnemyPoser.h"
#include "offline/MissionObjects.h"
#include "offline/Portal.h"
#include "offline/ProtectObject.h"
#include "offline/Skill.h"
#include "offline/SupportProp.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

using Mode = AnimatorConditionMode;

constexpr Color kHealth{0.86f, 0.26f, 0.24f, 1};
constexpr Color kSkill{0.35f, 0.6f, 1.0f, 1};

struct EnemyLook {
    const char* name;      // template
    const char* label;     // over the head
    const char* palette;
    Enemy::Type type;
    float scale;           // of the figure and its volumes
};
// The scale multiplies sizes and offsets: at 1.8 the Charger's trunk box is 1.44 wide, 2.7 high
// and 0.9 deep.
constexpr std::array<EnemyLook, 10> kLooks{{
    {"Zombie1", "Zombie", "enemy_zombie", Enemy::Type::Zombie, 1.0f},
    {"Zombie2", "Zombie", "enemy_zombie_pale", Enemy::Type::Zombie, 1.0f},
    {"Zombie3", "Zombie", "enemy_zombie_rot", Enemy::Type::Zombie, 1.05f},
    {"Boss1", "Shade", "enemy_boss_1", Enemy::Type::Boss1, 1.6f},
    {"Boss2", "Charger", "enemy_boss_2", Enemy::Type::Boss2, 1.8f},
    {"Boss3", "Frost", "enemy_boss_3", Enemy::Type::Boss3, 1.6f},
    {"Boss4", "Crab", "enemy_boss_4", Enemy::Type::Boss4, 1.7f},
    {"Boss5", "Quake", "enemy_boss_5", Enemy::Type::Boss5, 1.7f},
    {"Boss6", "Inferno", "enemy_boss_6", Enemy::Type::Boss6, 1.6f},
    {"Boss7", "Brute", "enemy_boss_7", Enemy::Type::Boss7, 1.9f},
}};

constexpr const char* kBoss5Strike = "Boss5Strike";

// The state "Skill" leads into for each boss: Boss4 and Boss6 wait for Attack02, Boss5
// for Attack03 before their skill clocks start; Boss1 and Boss3 cast through them too,
// so that their skills show a gesture. Zombies have no skill.
int SkillState(Enemy::Type type) {
    // The result is the number in the attack's name, so EnemyController subtracts 1 to index its
    // array. It has to agree with the state StepSkill waits for. Boss2 and Boss7 get 0 too, which
    // adds no skill transition.
    switch (type) {
    case Enemy::Type::Boss1:
    case Enemy::Type::Boss4:
    case Enemy::Type::Boss6: return 2;
    case Enemy::Type::Boss3:
    case Enemy::Type::Boss5: return 3;
    default: return 0;
    }
}

// A particle effect of the preset in the boss's own colour and reach.
ParticleSystem* Tinted(GameObject& go, Effect preset, Color color, float radius, bool looping = true) {
    ParticleSystem* p = AddEffect(go, preset, false);
    if (!p)
        return nullptr;
    p->startColor = color;
    p->radius = radius;
    p->looping = looping;
    return p;
}

// A trigger volume of a skill, on "Ignore Raycast" (bullets pass through), closed.
GameObject* SkillVolumeObject(Engine& engine, const char* name, Transform* parent, std::string_view tagName) {
    GameObject* go = engine.CreateGameObject(name, parent);
    go->SetTag(std::string(tagName));
    go->SetLayer(layer::IgnoreRaycast);
    return go;
}

// Child 4 "Effect", hidden: the look of each boss's skill and, where it has one, its
// volume. Boss6's volume is a child of its own ("SkillLoop", after the effect).
void BuildSkillEffect(Engine& engine, GameObject& root, Enemy::Type type, float s) {
    Transform& t = root.transform();
    // Made for every boss, even those that leave it empty, so that index 4 is the same thing on
    // all of them and SkillLoop comes after it.
    GameObject* effect = engine.CreateGameObject("Effect", &t);
    switch (type) {
    case Enemy::Type::Boss1: // the teleport: a dark swirl where it vanishes
        Tinted(*effect, Effect::PortalSwirl, {0.35f, 0.1f, 0.5f, 1}, 1.2f * s);
        Tinted(*effect, Effect::Smoke, {0.2f, 0.15f, 0.25f, 0.7f}, 0.8f * s);
        break;
    case Enemy::Type::Boss2: // the charge: a dust trail
        effect->transform().SetLocalPosition({0, 0.2f, -0.6f * s});
        Tinted(*effect, Effect::Smoke, {0.55f, 0.45f, 0.32f, 0.7f}, 0.6f * s);
        break;
    case Enemy::Type::Boss3: { // the area slam: a frost burst around it, the box on the effect
        effect->SetTag(std::string(tag::SkillBox));
        effect->SetLayer(layer::IgnoreRaycast);
        auto* box = effect->AddComponent<BoxCollider>();
        // Not scaled with the boss: the box reaches 4 to each side, as the explosion's radius
        // does, and its centre at 1.25 puts the bottom on the floor.
        box->SetSize({8, 2.5f, 8});
        box->SetCenter({0, 1.25f, 0});
        box->SetIsTrigger(true);
        box->SetEnabled(false);
        Tinted(*effect, Effect::Explosion, {0.55f, 0.85f, 1, 1}, 4);
        Tinted(*effect, Effect::Smoke, {0.8f, 0.92f, 1, 0.6f}, 3.5f);
        break;
    }
    case Enemy::Type::Boss4: { // the crab strike: a claw volume in front, child 0
        GameObject* claw = SkillVolumeObject(engine, "Claw", &effect->transform(), tag::SkillBoxCrab);
        // With Boss4's scale of 1.7 the centre is 3.74 ahead and the box 5.1 deep, so it covers
        // 1.19 to 6.29 in front of the boss.
        claw->transform().SetLocalPosition(Vector3{0, 1, 2.2f} * s);
        auto* box = claw->AddComponent<BoxCollider>();
        box->SetSize(Vector3{2.4f, 2, 3} * s);
        box->SetIsTrigger(true);
        box->SetEnabled(false);
        Tinted(*claw, Effect::Sparks, {1, 0.35f, 0.2f, 1}, 1.0f * s);
        // Under the claw, so that PlayParticles on the claw starts and stops the spray as well.
        GameObject* spray = engine.CreateGameObject("Spray", &claw->transform());
        Tinted(*spray, Effect::Flame, {1, 0.4f, 0.25f, 1}, 0.6f * s);
        break;
    }
    case Enemy::Type::Boss6: {
        // A child of the root rather than of the effect, since StepBoss6 and StepEffectClock
        // switch it on and off by itself. Its Skill gets its boss in BuildEnemy, once the Enemy
        // exists.
        GameObject* loop = SkillVolumeObject(engine, "SkillLoop", &t, tag::SkillBoxLoop);
        auto* ring = loop->AddComponent<SphereCollider>();
        ring->SetRadius(5);
        ring->SetCenter({0, 1, 0});
        ring->SetIsTrigger(true);
        ring->SetEnabled(false);
        loop->AddComponent<Skill>();
        ParticleSystem* fire = Tinted(*loop, Effect::Flame, {1, 0.45f, 0.1f, 1}, 4.5f);
        if (fire) {
            fire->shape = ParticleShape::Sphere;
            fire->startSpeed = 1.5f;
        }
        loop->SetActive(false);
        break;
    }
    default: break; // Boss5's strike is its own template; Boss7 has no effect of its own
    }
    effect->SetActive(false);
}

// Boss5's falling strike, made on the ground under its target: a warning glow at once
// and, as its last child, the sphere volume the boss opens when the strike lands.
void BuildBoss5Strike(Engine& engine, GameObject& root) {
    Tinted(root, Effect::ProtectionGlow, {1, 0.3f, 0.1f, 0.6f}, 2.5f)->Play();
    GameObject* fall = engine.CreateGameObject("Fall", &root.transform());
    fall->transform().SetLocalPosition({0, 6, 0});
    fall->transform().SetLocalEulerAngles({90, 0, 0});
    Tinted(*fall, Effect::Flame, {1, 0.6f, 0.2f, 1}, 0.8f)->Play();
    // Has to stay the last child: LastChild picks it by position, both to configure and open it
    // and to report it from SkillCollider.
    GameObject* strike = SkillVolumeObject(engine, "Strike", &root.transform(), tag::SkillBoxSeparate);
    auto* sphere = strike->AddComponent<SphereCollider>();
    sphere->SetRadius(3);
    sphere->SetCenter({0, 0.5f, 0});
    sphere->SetIsTrigger(true);
    sphere->SetEnabled(false);
    strike->AddComponent<Skill>();
    Tinted(*strike, Effect::Explosion, {1, 0.55f, 0.2f, 1}, 2.5f, false);
}

void BuildEnemy(Engine& engine, GameObject& root, const EnemyLook& look) {
    const ContentLibrary& library = ContentLibrary::Shared();
    Transform& t = root.transform();
    const float s = look.scale;

    // 0: the figure, without the character's hit boxes.
    GameObject* figure = BuildFigure(engine, library, "player", &t, look.palette);
    // An empty object keeps the later child indices right when no figure could be built.
    if (!figure)
        figure = engine.CreateGameObject("Figure", &t);
    figure->SetName("Figure");
    // Only the figure is scaled by its transform; the root isn't, so the volumes and offsets below
    // multiply by s themselves.
    figure->transform().SetLocalScale({s, s, s});
    // Removed at once, inactive ones included: a delayed destroy would leave the player's hit
    // boxes on the enemy for the rest of the frame.
    for (Collider* c : figure->GetComponentsInChildren<Collider>(true))
        engine.DestroyImmediate(c);
    for (Rigidbody* b : figure->GetComponentsInChildren<Rigidbody>(true))
        engine.DestroyImmediate(b);

    // 1: the hit colliders, directly on the body.
    GameObject* body = engine.CreateGameObject("Body", &t);
    body->SetTag(std::string(tag::Enemy));
    body->SetLayer(layer::Enemy);
    auto* trunk = body->AddComponent<BoxCollider>();
    // The trunk spans heights 0 to 1.5 times s and the head 1.45 to 2.05, overlapping a little so
    // that no gap is left at the neck.
    trunk->SetSize(Vector3{0.8f, 1.5f, 0.5f} * s);
    trunk->SetCenter(Vector3{0, 0.75f, 0} * s);
    trunk->SetIsTrigger(true);
    auto* head = body->AddComponent<SphereCollider>();
    head->SetRadius(0.3f * s);
    head->SetCenter(Vector3{0, 1.75f, 0} * s);
    head->SetIsTrigger(true);
    // The Enemy isn't on the root yet; this component looks for it only in Start, when the
    // template is complete.
    body->AddComponent<EnemyMeshCollider>();

    // 2: the melee volume, an arm's length in front; switched on per swing.
    GameObject* attack = engine.CreateGameObject("AttackBox", &t);
    attack->SetTag(std::string(tag::AttackBox));
    attack->SetLayer(layer::IgnoreRaycast);
    // Centred 1.2 ahead and 2 deep, the box covers 0.2 to 2.2 units in front, times s.
    attack->transform().SetLocalPosition(Vector3{0, 1.1f, 1.2f} * s);
    auto* swing = attack->AddComponent<BoxCollider>();
    swing->SetSize(Vector3{1.2f, 1.2f, 2.0f} * s);
    swing->SetIsTrigger(true);
    swing->SetEnabled(false);

    // 3: name and bars.
    menukit::MenuBuilder ui(engine);
    GameObject* canvas = WorldCanvas(ui, &t, 2.35f * s, {1300, 240});
    GameObject* panel = &canvas->transform().GetChild(0)->gameObject();
    // Name, health and skill become children 0, 1 and 2 of the panel in this order, and the
    // header's paths to the bars count on it.
    ui.Label("Name", panel, look.label, 64)->rectTransform()->anchoredPosition = {0, 80};
    WorldBar(ui, panel, "Health", {0, 0}, kWorldBarHeight, kHealth);
    WorldBar(ui, panel, "Skill", {0, -72}, kWorldBarHeight * 0.6f, kSkill);
    NoRaycastTargets(canvas);

    // 4: the effect object of the bosses' skills (and Boss6's pulsing volume after it).
    if (look.type != Enemy::Type::Zombie)
        BuildSkillEffect(engine, root, look.type, s);

    auto* kinematic = root.AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    kinematic->SetUseGravity(false);
    auto* agent = root.AddComponent<NavMeshAgent>();
    // Not scaled, so large bosses are given the same agent size as zombies.
    agent->SetRadius(0.5f);
    agent->SetHeight(2.0f);
    agent->SetSpeed(0);
    // Added before the poser, whose Awake looks for the Animator.
    root.AddComponent<Animator>()->SetController(EnemyController(SkillState(look.type)));
    root.AddComponent<EnemyPoser>()->reachForward = look.type == Enemy::Type::Zombie;
    auto* enemy = root.AddComponent<Enemy>();
    enemy->type = look.type;
    if (look.type == Enemy::Type::Boss5)
        enemy->skillBoss5 = kBoss5Strike;
    if (look.type == Enemy::Type::Boss6)
        if (Transform* loop = t.Find("SkillLoop")) {
            // Connected both ways: the Enemy shows and pulses the volume, and the volume's Skill
            // knows its boss before the first cast.
            enemy->skillBoss6 = &loop->gameObject();
            loop->gameObject().GetComponent<Skill>()->boss = enemy;
        }
}

} // namespace

std::shared_ptr<const AnimatorController> EnemyController(int skillState) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Walk");
    c->AddBool("Run");
    c->AddBool("Attack");
    c->AddBool("Skill");
    const int base = c->AddLayer("Base Layer");
    const int idle = c->AddState(base, {.name = "IdleNormal", .length = 2, .loop = true});
    const int battle = c->AddState(base, {.name = "IdleBattle", .length = 1, .loop = true});
    const int walk = c->AddState(base, {.name = "WalkFWD", .length = 1, .loop = true});
    const int run = c->AddState(base, {.name = "Run", .length = 0.7f, .loop = true});
    const std::array<int, 3> attacks{c->AddState(base, {.name = "Attack01", .length = 0.9f}),
                                     c->AddState(base, {.name = "Attack02", .length = 1.2f}),
                                     c->AddState(base, {.name = "Attack03", .length = 1.4f})};
    // No transition leads into the death states or out of them: code has to enter them directly,
    // and they stay.
    c->AddState(base, {.name = "Die", .length = 1.5f});
    c->AddState(base, {.name = "Death_01", .length = 1.2f});
    c->AddState(base, {.name = "Death_02", .length = 1.2f});
    // Attack and skill start from standing or moving only, so a swing is played out before a cast;
    // StepSkill therefore keeps Skill set until the cast state is reached.
    for (int from : {idle, battle, walk, run}) {
        c->AddTransition(base, from, attacks[0], {.conditions = {{"Attack", Mode::If}}, .duration = 0.05f});
        // A skillState of 3 picks attacks[2], Attack03; 0 adds nothing, and values above 3 would
        // read past the array.
        if (skillState >= 2)
            c->AddTransition(base, from, attacks[static_cast<size_t>(skillState - 1)],
                             {.conditions = {{"Skill", Mode::If}}, .duration = 0.05f});
    }
    for (int from : {idle, battle}) {
        c->AddTransition(base, from, run, {.conditions = {{"Run", Mode::If}}, .duration = 0.1f});
        c->AddTransition(base, from, walk, {.conditions = {{"Walk", Mode::If}}, .duration = 0.1f});
    }
    c->AddTransition(base, walk, run, {.conditions = {{"Run", Mode::If}}, .duration = 0.1f});
    c->AddTransition(base, walk, idle, {.conditions = {{"Walk", Mode::IfNot}}, .duration = 0.1f});
    c->AddTransition(base, run, walk, {.conditions = {{"Run", Mode::IfNot}, {"Walk", Mode::If}}, .duration = 0.1f});
    c->AddTransition(base, run, idle, {.conditions = {{"Run", Mode::IfNot}}, .duration = 0.1f});
    // Exit time 1 is the clip's end: Attack02 goes back to battle after 1.2 s, and battle passes
    // on to idle about 1 s later if no parameter leads elsewhere.
    for (int attack : attacks)
        c->AddTransition(base, attack, battle, {.hasExitTime = true, .exitTime = 1, .duration = 0.1f});
    c->AddTransition(base, battle, idle, {.hasExitTime = true, .exitTime = 1, .duration = 0.2f});

    // Has to be the second layer, as the poser reads the flinch from index 1. Hit has no way in
    // through parameters; once entered directly, it returns to Empty after 0.5 s while the base
    // layer goes on.
    const int hits = c->AddLayer("Hit Layer");
    const int empty = c->AddState(hits, {.name = "Empty", .length = 1, .loop = true});
    const int hit = c->AddState(hits, {.name = "Hit", .length = 0.5f});
    c->AddTransition(hits, hit, empty, {.hasExitTime = true, .exitTime = 1});
    return c;
}

void RegisterOfflineTemplates(Engine& engine) {
    // The callback keeps a reference to the row, which is valid because kLooks lives as long as
    // the program; a row of a local table would dangle.
    for (const EnemyLook& look : kLooks)
        engine.RegisterTemplate(look.name, [&engine, &look](GameObject& root) { BuildEnemy(engine, root, look); });
    engine.RegisterTemplate(kBoss5Strike, [&engine](GameObject& root) { BuildBoss5Strike(engine, root); });
    SetOfflineRootComponents(engine, [](GameObject& root) { AttachMissionComponents(root); });
}

void RegisterOfflineFields() {
    FieldRegistry::Expose<Enemy>("Enemy");
    FieldRegistry::Expose<Skill>("Skill");
    FieldRegistry::Expose<Captive>("Captive");
    FieldRegistry::Expose<Cage>("Cage");
    FieldRegistry::Expose<ProtectObject>("ProtectObject");
    FieldRegistry::Expose<Portal>("Portal");
    FieldRegistry::Expose<SupportProp>("SupportProp");
}

} // namespace bf
