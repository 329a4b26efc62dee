/*
 * Builds the templates for bullets, pellets, grenades and rockets, for the flashes, shells,
 * impacts and explosions around them, and adds the shot emitter to the player and bot templates.
 * Registration pairs each name with a builder that dresses the root object it is given. Launch
 * speeds are written as speeds and turned by PushFor into a force lasting one physics step, so
 * each builder must pass the same mass it sets on the body. The position of an entry in the
 * default bomb list is its projectile kind, and the emitter and the network table both take that
 * list.
 */
#include "weapons/ProjectileTemplates.h"

#include <memory>
#include <string>

#include "character/Player.h"
#include "content/Effects.h"
#include "content/Layers.h"
#include "network/NetworkTemplates.h"
#include "network/destroyMe.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/ProjectileScript.h"
#include "weapons/SpawnBullet.h"

namespace bf {

using namespace projectile;

namespace {

constexpr float kBulletMass = 0.02f;
constexpr float kGrenadeMass = 1.0f;

// A visible part only, with no collider. The scale goes on the child, so the root stays unscaled
// and collider sizes set there mean what they say.
GameObject* Block(Engine& engine, GameObject& parent, const char* name, PrimitiveType shape, Vector3 size,
                  Color color, BlendMode mode = BlendMode::Opaque) {
    GameObject* go = engine.CreateGameObject(name, &parent.transform());
    go->transform().SetLocalScale(size);
    go->AddComponent<MeshRenderer>(Mesh::Primitive(shape), std::make_shared<Material>(color, mode));
    return go;
}

// `networked` is true for the roots here that carry a NetworkView and false for purely local
// effects. Explosives don't use this timer; ProjectileScript removes them.
void RemoveAfter(GameObject& root, float seconds, bool networked) {
    auto* timed = root.AddComponent<destroyMe>();
    timed->deathtimer = seconds;
    timed->isAttachView = networked;
}

// The push that gives a body `speed` in one physics step, in the default force mode.
float PushFor(const Engine& engine, float speed, float mass) { return speed * mass / engine.time().fixedDeltaTime; }

// Bullets and pellets: a small ball that collides with walls only, a bright tracer, and
// the speed of the template.
void BuildBullet(Engine& engine, GameObject& root, float speed, float damage, Color tracer) {
    root.SetLayer(layer::Projectile);
    root.AddComponent<NetworkView>();
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(kBulletMass);
    body->SetUseGravity(false);
    auto* ball = root.AddComponent<SphereCollider>();
    ball->SetRadius(0.04f);
    GameObject* trail = Block(engine, root, "Tracer", PrimitiveType::Cube, {0.05f, 0.05f, 1.6f}, tracer,
                              BlendMode::Additive);
    // The tracer is 1.6 long and centred 0.8 behind the ball, so it runs from -1.6 to 0 and its
    // front end never sticks out ahead of the collider.
    trail->transform().SetLocalPosition({0, 0, -0.8f});
    auto* bullet = root.AddComponent<ExplodingProjectile>();
    bullet->damage = damage;
    bullet->impactTemplate = std::string(kImpact);
    bullet->particleKillGroup = trail;
    // Equal bounds leave no spread in the launch force. It scales with the mass set above:
    // changing one without the other changes the bullet's speed.
    bullet->min = bullet->max = PushFor(engine, speed, kBulletMass);
    RemoveAfter(root, kBulletLife, true);
}

void BuildImpact(Engine& engine, GameObject& root) {
    root.AddComponent<NetworkView>();
    AddEffect(root, Effect::Sparks);
    Block(engine, root, "Mark", PrimitiveType::Cube, {0.08f, 0.02f, 0.08f}, {0.12f, 0.11f, 0.1f, 1});
    RemoveAfter(root, 1.5f, true);
}

void BuildFlash(GameObject& root, Color tint, float size) {
    ParticleSystem* burst = AddEffect(root, Effect::MuzzleFlash);
    burst->startColor = tint;
    // Scales the size the effect came with instead of replacing it, so `size` is a factor here and
    // for the light: 1.4 gives a range of 4.2.
    burst->startSize *= size;
    auto* light = root.AddComponent<Light>();
    light->type = LightType::Point;
    light->color = tint;
    light->range = 3 * size;
    light->intensity = 1.5f;
    RemoveAfter(root, 0.08f, false);
}

void BuildShell(Engine& engine, GameObject& root, Vector3 size, Color color) {
    root.SetTag(std::string(tag::FX));
    root.SetLayer(layer::FX);
    Block(engine, root, "Case", PrimitiveType::Cube, size, color);
    root.AddComponent<BoxCollider>()->SetSize(size);
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(0.01f);
    RemoveAfter(root, 2, false);
}

// Looks and sound only; the damage comes from ProjectileScript::Blast. There is no NetworkView
// because each copy of the projectile instantiates its own explosion locally.
void BuildExplosion(Engine& engine, GameObject& root) {
    AddEffect(root, Effect::Explosion);
    GameObject* smoke = engine.CreateGameObject("Smoke", &root.transform());
    // One burst of smoke, unlike the trail of an explosive, which runs until Freeze stops it.
    AddEffect(*smoke, Effect::Smoke)->looping = false;
    auto* sound = root.AddComponent<AudioSource>();
    sound->clip = AudioClips::Builtin().Get("explosion");
    auto* flash = root.AddComponent<Light>();
    flash->type = LightType::Point;
    flash->color = {1, 0.7f, 0.35f, 1};
    flash->range = 10;
    flash->intensity = 2.5f;
    RemoveAfter(root, 2.5f, false);
}

struct Explosive {
    // Handed to PushFor as a speed. Only the grenade branch reads it; a rocket takes its speed
    // from the fixed 28 below.
    float force;       // the launch push (grenades) or the first step's thrust (rocket)
    float radius;
    bool rocket;
    Color color;
};

void BuildExplosive(Engine& engine, GameObject& root, const Explosive& e) {
    root.SetLayer(layer::Explosive);
    root.AddComponent<NetworkView>();
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(kGrenadeMass);
    body->SetUseGravity(!e.rocket);
    // At speed 18 and a step of 0.02 s, a grenade moves 0.36 per step, more than its own depth of
    // 0.24, so checking only the end positions could miss a thin wall.
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    const Vector3 size = e.rocket ? Vector3{0.14f, 0.14f, 0.5f} : Vector3{0.18f, 0.18f, 0.24f};
    root.AddComponent<BoxCollider>()->SetSize(size);
    // The shell hangs under its own child so that Freeze can hide it while the root, with the
    // script and the smoke, stays active until the delayed removal.
    GameObject* mesh = engine.CreateGameObject("Mesh", &root.transform());
    Block(engine, *mesh, "Shell", e.rocket ? PrimitiveType::Cylinder : PrimitiveType::Sphere, size, e.color);
    // The damage is not set here: it stays 0 until Projectile::Arm fills it in.
    auto* p = root.AddComponent<ProjectileScript>();
    p->mesh = mesh;
    p->explosionTemplate = std::string(kExplosion);
    p->radius = e.radius;
    // The limit for a grenade that touches nothing. A rocket ends sooner: its show explosion comes
    // 3 s after its first physics step and removal 2 s later, at about 5 s.
    p->despawnTime = 8;
    p->destroyDelay = 2;
    p->usesParticles = true;
    GameObject* smoke = engine.CreateGameObject("SmokeTrail", &root.transform());
    // Half the body length back puts the trail at the tail: -0.12 for a grenade, -0.25 for a
    // rocket.
    smoke->transform().SetLocalPosition({0, 0, -size.z / 2});
    p->smokeParticles = AddEffect(*smoke, Effect::Smoke);
    if (e.rocket) {
        GameObject* flame = engine.CreateGameObject("FlameTrail", &root.transform());
        flame->transform().SetLocalPosition({0, 0, -size.z / 2});
        flame->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        p->flameParticles = AddEffect(*flame, Effect::Flame);
        // Makes ProjectileScript::Start skip the `force` push, whose default of 5000 would
        // otherwise apply. The thrust is given once, on the first physics step: 28 * 1 / 0.02 =
        // 1400 at a step of 0.02 s.
        p->useConstantForce = true;
        p->constantForceSpeed = PushFor(engine, 28, kGrenadeMass);
        p->explodeAfter = 3;
    } else {
        p->force = PushFor(engine, e.force, kGrenadeMass);
    }
}

// After the character's own children, so their order stays as the character has it.
void EquipCharacter(GameObject& root) {
    Engine& engine = root.engine();
    auto* emitter = root.AddComponent<SpawnBullet>();
    emitter->bombList = SpawnBullet::DefaultBombList();
    // Looked up on the same root, so the Player component has to be there before this runs.
    emitter->player = root.GetComponent<Player>();
    GameObject* voice = engine.CreateGameObject("ShootAudioSource", &root.transform());
    auto* source = voice->AddComponent<AudioSource>();
    // Otherwise the source could start by itself when the character spawns, before a shot is
    // fired.
    source->playOnAwake = false;
    emitter->shootAudioSource = source;
    emitter->shootSound = AudioClips::Builtin().Get("shot");
}


} // namespace

void RegisterProjectileTemplates(Engine& engine) {
    const Color tracer{1, 0.85f, 0.4f, 1};
    // `build` and the tracer colour are captured by value, so the stored builders don't depend on
    // this function's locals. The engine is captured by reference and must outlive them.
    auto add = [&engine](std::string_view name, auto build) {
        engine.RegisterTemplate(std::string(name), [&engine, build](GameObject& root) { build(engine, root); });
    };
    add(kBullet, [tracer](Engine& e, GameObject& r) { BuildBullet(e, r, kBulletSpeed, 10, tracer); });
    add(kPellet, [tracer](Engine& e, GameObject& r) { BuildBullet(e, r, kPelletSpeed, kPelletDamage, tracer); });
    add(kImpact, BuildImpact);
    add(kFlash, [](Engine&, GameObject& r) { BuildFlash(r, {1, 0.85f, 0.4f, 1}, 1); });
    add(kFlashShotgun, [](Engine&, GameObject& r) { BuildFlash(r, {1, 0.55f, 0.2f, 1}, 1.4f); });
    add(kFlashSniper, [](Engine&, GameObject& r) { BuildFlash(r, {0.85f, 0.92f, 1, 1}, 1.2f); });
    add(kFlashLauncher, [](Engine&, GameObject& r) { BuildFlash(r, {1, 0.7f, 0.35f, 1}, 1.6f); });
    add(kShell, [](Engine& e, GameObject& r) { BuildShell(e, r, {0.02f, 0.02f, 0.06f}, {0.85f, 0.65f, 0.25f, 1}); });
    add(kShotgunShell,
        [](Engine& e, GameObject& r) { BuildShell(e, r, {0.035f, 0.035f, 0.09f}, {0.75f, 0.15f, 0.12f, 1}); });
    add(kExplosion, BuildExplosion);
    add(kGrenade, [](Engine& e, GameObject& r) {
        BuildExplosive(e, r, {.force = 18, .radius = kBlastRadius, .rocket = false, .color = {0.25f, 0.32f, 0.18f, 1}});
    });
    add(kHeavyGrenade, [](Engine& e, GameObject& r) {
        BuildExplosive(e, r, {.force = 15, .radius = 5, .rocket = false, .color = {0.3f, 0.28f, 0.2f, 1}});
    });
    add(kRocket, [](Engine& e, GameObject& r) {
        BuildExplosive(e, r, {.force = 0, .radius = 4.5f, .rocket = true, .color = {0.45f, 0.47f, 0.42f, 1}});
    });

    NetworkTemplates& names = NetworkTemplates::Of(engine);
    const std::vector<Bomb> kinds = SpawnBullet::DefaultBombList();
    // The index is the kind number, so reordering the bomb list renumbers the projectiles. Kinds
    // up to kLastBulletKind are registered with the impact mark; later ones get an empty name, as
    // explosives bring their own explosion template.
    for (size_t kind = 0; kind < kinds.size(); ++kind)
        names.SetProjectile(static_cast<int>(kind), kinds[kind].bombTemplate,
                            kind <= SpawnBullet::kLastBulletKind ? std::string(kImpact) : std::string());
    // Bots get the same emitter as players, so both fire from the same list of kinds.
    for (const std::string& character : {names.playerGO, names.botGO})
        engine.ExtendTemplate(character, EquipCharacter);
}

} // namespace bf
