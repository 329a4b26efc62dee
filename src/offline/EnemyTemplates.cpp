#include "offline/EnemyTemplates.h"

#include <array>
#include <string>

#include "content/ContentLibrary.h"
#include "content/Layers.h"
#include "content/MenuBuilder.h"
#include "content/ModelBuilder.h"
#include "content/OfflineRoot.h"
#include "offline/Enemy.h"
#include "offline/EnemyMeshCollider.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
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

// The state "Skill" leads into for each boss; Attack01 otherwise is never reached by it.
int SkillState(Enemy::Type type) {
    if (type == Enemy::Type::Boss5)
        return 3;
    if (type == Enemy::Type::Boss4 || type == Enemy::Type::Boss6)
        return 2;
    return 0;
}

void BuildEnemy(Engine& engine, GameObject& root, const EnemyLook& look) {
    const ContentLibrary& library = ContentLibrary::Shared();
    Transform& t = root.transform();
    const float s = look.scale;

    // 0: the figure, without the character's hit boxes.
    GameObject* figure = BuildFigure(engine, library, "player", &t, look.palette);
    if (!figure)
        figure = engine.CreateGameObject("Figure", &t);
    figure->SetName("Figure");
    figure->transform().SetLocalScale({s, s, s});
    for (Collider* c : figure->GetComponentsInChildren<Collider>(true))
        engine.DestroyImmediate(c);
    for (Rigidbody* b : figure->GetComponentsInChildren<Rigidbody>(true))
        engine.DestroyImmediate(b);

    // 1: the hit colliders, directly on the body.
    GameObject* body = engine.CreateGameObject("Body", &t);
    body->SetTag(std::string(tag::Enemy));
    body->SetLayer(layer::Enemy);
    auto* trunk = body->AddComponent<BoxCollider>();
    trunk->SetSize(Vector3{0.8f, 1.5f, 0.5f} * s);
    trunk->SetCenter(Vector3{0, 0.75f, 0} * s);
    trunk->SetIsTrigger(true);
    auto* head = body->AddComponent<SphereCollider>();
    head->SetRadius(0.3f * s);
    head->SetCenter(Vector3{0, 1.75f, 0} * s);
    head->SetIsTrigger(true);
    body->AddComponent<EnemyMeshCollider>();

    // 2: the melee volume, an arm's length in front; switched on per swing.
    GameObject* attack = engine.CreateGameObject("AttackBox", &t);
    attack->SetTag(std::string(tag::AttackBox));
    attack->SetLayer(layer::IgnoreRaycast);
    attack->transform().SetLocalPosition(Vector3{0, 1.1f, 1.2f} * s);
    auto* swing = attack->AddComponent<BoxCollider>();
    swing->SetSize(Vector3{1.2f, 1.2f, 2.0f} * s);
    swing->SetIsTrigger(true);
    swing->SetEnabled(false);

    // 3: name and bars.
    menukit::MenuBuilder ui(engine);
    GameObject* canvas = WorldCanvas(ui, &t, 2.35f * s, {1300, 240});
    GameObject* panel = &canvas->transform().GetChild(0)->gameObject();
    ui.Label("Name", panel, look.label, 64)->rectTransform()->anchoredPosition = {0, 80};
    WorldBar(ui, panel, "Health", {0, 0}, kWorldBarHeight, kHealth);
    WorldBar(ui, panel, "Skill", {0, -72}, kWorldBarHeight * 0.6f, kSkill);
    NoRaycastTargets(canvas);

    // 4: the effect object of the bosses' skills.
    if (look.type != Enemy::Type::Zombie)
        engine.CreateGameObject("Effect", &t)->SetActive(false);

    auto* kinematic = root.AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    kinematic->SetUseGravity(false);
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->SetRadius(0.5f);
    agent->SetHeight(2.0f);
    agent->SetSpeed(0);
    root.AddComponent<Animator>()->SetController(EnemyController(SkillState(look.type)));
    auto* enemy = root.AddComponent<Enemy>();
    enemy->type = look.type;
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
    c->AddState(base, {.name = "Die", .length = 1.5f});
    c->AddState(base, {.name = "Death_01", .length = 1.2f});
    c->AddState(base, {.name = "Death_02", .length = 1.2f});
    for (int from : {idle, battle, walk, run}) {
        c->AddTransition(base, from, attacks[0], {.conditions = {{"Attack", Mode::If}}, .duration = 0.05f});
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
    for (int attack : attacks)
        c->AddTransition(base, attack, battle, {.hasExitTime = true, .exitTime = 1, .duration = 0.1f});
    c->AddTransition(base, battle, idle, {.hasExitTime = true, .exitTime = 1, .duration = 0.2f});

    const int hits = c->AddLayer("Hit Layer");
    const int empty = c->AddState(hits, {.name = "Empty", .length = 1, .loop = true});
    const int hit = c->AddState(hits, {.name = "Hit", .length = 0.5f});
    c->AddTransition(hits, hit, empty, {.hasExitTime = true, .exitTime = 1});
    return c;
}

void RegisterOfflineTemplates(Engine& engine) {
    for (const EnemyLook& look : kLooks)
        engine.RegisterTemplate(look.name, [&engine, &look](GameObject& root) { BuildEnemy(engine, root, look); });
}

void RegisterOfflineFields() {
    FieldRegistry::Expose<Enemy>("Enemy");
}

} // namespace bf
