/*
 * Turns one shot into sound, flash, shell and projectiles along two paths that share bombType,
 * damage and the locators. Offline, Fire launches and arms everything on the spot. Online,
 * FireOnline_RPC packs three poses into one message; a peer that receives it plays the effects,
 * and the master client also creates the room objects and sends one arming message for each, which
 * ends in ArmNamed. Both paths do nothing until a muzzle has been set, and the online one also
 * needs the NetworkView that Awake looks up.
 */
#include "weapons/SpawnBullet.h"

#include "character/Player.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/ExplodingProjectile.h"
#include "weapons/ProjectileScript.h"
#include "weapons/ProjectileTemplates.h"

namespace bf {

namespace msg = rpc::SpawnBullet;

namespace {

// A rotation from a peer; one that is not a rotation at all reads as none.
Quaternion Turn(float w, float x, float y, float z) {
    // The constructor takes w first. A length of 2 is scaled back to 1, while all zeros, or a NaN
    // (which fails the comparison), gives the identity.
    const Quaternion q(w, x, y, z);
    const float length = glm::length(q);
    return length > 1e-4f ? q / length : Quat::identity;
}

// The projectile `P` behind a view a peer named; a view that is gone (a removed bullet, a
// late packet) or of another kind is ignored.
template <class P>
void ArmNamed(SpawnBullet& emitter, int idViewBullet, float damage, int idGun) {
    // Damage and weapon id come from the message, but the shooter and the kind are read from this
    // peer's copy of the emitter, so both must be in step with the shooter's.
    NetworkClient* client = emitter.engine().Get<NetworkClient>();
    NetworkView* v = client ? client->GetView(idViewBullet) : nullptr;
    if (auto* p = v ? v->GetComponent<P>() : nullptr)
        p->Arm(damage, emitter.player.Get(), idGun, emitter.bombType);
}

} // namespace

std::vector<Bomb> SpawnBullet::DefaultBombList() {
    auto bullet = [](std::string name, std::string_view flash) {
        return Bomb{.name = std::move(name), .bombTemplate = std::string(projectile::kBullet),
                    .muzzleflare = std::string(flash), .shellTemplate = std::string(projectile::kShell)};
    };
    auto pellets = [](std::string name, int count) {
        return Bomb{.name = std::move(name), .bombTemplate = std::string(projectile::kPellet),
                    .muzzleflare = std::string(projectile::kFlashShotgun), .shotgunBehavior = true,
                    .shotgunPellets = count, .shellTemplate = std::string(projectile::kShotgunShell)};
    };
    auto explosive = [](std::string name, std::string_view body, bool rocket) {
        return Bomb{.name = std::move(name), .isRocketLauncher = rocket, .bombTemplate = std::string(body),
                    .muzzleflare = std::string(projectile::kFlashLauncher), .hasShells = false};
    };
    // The position in this list is the kind number that bombType holds. Kinds 0..6 are armed
    // through SetDamageBullet and 7..9 through SetDamageGrenadeGun, so inserting a record in the
    // middle also means moving kLastBulletKind.
    return {bullet("Rifle", projectile::kFlash),
            bullet("Handgun", projectile::kFlash),
            pellets("PumpPellets", 8),
            bullet("Sniper", projectile::kFlashSniper),
            bullet("Minigun", projectile::kFlash),
            pellets("DoublePellets", 10),
            pellets("AutoPellets", 6),
            explosive("Grenade", projectile::kGrenade, false),
            explosive("HeavyGrenade", projectile::kHeavyGrenade, false),
            explosive("Rocket", projectile::kRocket, true)};
}

void SpawnBullet::Awake() {
    // Without a view no receiver is registered and FireOnline_RPC returns early, which leaves the
    // offline path working.
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    NetworkView& v = *view_;
    // A shot comes from the character's controller; only the master arms what it made.
    using rpc::Sender;
    rpc::Receive<msg::FireOnline>(v, this, &SpawnBullet::FireOnline, Sender::Controller);
    rpc::Receive<msg::SetDamageBullet>(v, this, &SpawnBullet::SetDamageBullet, Sender::Master);
    rpc::Receive<msg::SetDamageGrenadeGun>(v, this, &SpawnBullet::SetDamageGrenadeGun, Sender::Master);
}

void SpawnBullet::Start() {
    if (shootAudioSource)
        shootAudioSource->clip = shootSound;
    // Covers a spawnLocator that was assigned directly and not through SetLocators.
    RebuildPellets();
}

void SpawnBullet::SetLocators(GameObject* muzzle, GameObject* flash, GameObject* shell) {
    spawnLocator = muzzle;
    spawnLocatorMuzzleFlare = flash;
    shellLocator = shell;
    RebuildPellets();
}

// Every peer keeps the pellet origins: the master client makes the pellets of every
// shooter's shotgun from its own copy of them.
void SpawnBullet::RebuildPellets() {
    // Cleared before the null check, so a gun without a muzzle does not keep the pellet origins of
    // the gun before it.
    shotgunLocator.clear();
    if (!spawnLocator)
        return;
    for (Transform* child : spawnLocator->transform().children())
        shotgunLocator.emplace_back(&child->gameObject());
}

void SpawnBullet::ShowShot(const Bomb& bomb, Vector3 flashAt, Quaternion flashTurn, Vector3 shellAt,
                           Quaternion shellTurn) {
    if (shootAudioSource)
        shootAudioSource->Play();
    Engine& e = engine();
    if (!bomb.muzzleflare.empty())
        e.Instantiate(bomb.muzzleflare, flashAt, flashTurn);
    if (bomb.hasShells && !bomb.shellTemplate.empty())
        e.Instantiate(bomb.shellTemplate, shellAt, shellTurn);
}

GameObject* SpawnBullet::Launch(const Bomb& bomb, const GameObject& origin, bool push) {
    const Transform& at = origin.transform();
    GameObject* go = engine().Instantiate(bomb.bombTemplate, at.position(), at.rotation());
    if (!go)
        return nullptr;
    // The default records leave min and max at 0, so the push has no strength unless a record sets
    // a range.
    if (push)
        if (auto* body = go->GetComponent<Rigidbody>())
            body->AddForce(at.forward() * Random::Range(bomb.min, bomb.max));
    return go;
}

void SpawnBullet::Fire() {
    const Bomb* bomb = Current();
    if (!bomb || !spawnLocator)
        return;
    ++shotsFired;
    // Missing points fall back in a chain: the flash to the muzzle, the shell to wherever the
    // flash is.
    const Transform* flash = spawnLocatorMuzzleFlare ? &spawnLocatorMuzzleFlare->transform() : &spawnLocator->transform();
    const Transform* shell = shellLocator ? &shellLocator->transform() : flash;
    ShowShot(*bomb, flash->position(), flash->rotation(), shell->position(), shell->rotation());
    // This round leaves the muzzle itself and carries the emitter's damage, even for a shotgun.
    // The pellets below come on top of it: a record with 8 pellets makes 9 projectiles, or 6 if
    // the muzzle has just 5 children.
    GameObject* first = Launch(*bomb, *spawnLocator, !bomb->isRocketLauncher);
    if (auto* p = first ? first->GetComponent<Projectile>() : nullptr)
        p->Arm(damage, player.Get(), idGun, bombType);
    if (bomb->isRocketLauncher || !bomb->shotgunBehavior)
        return;
    // Offline the pellets keep their template's damage; they still know their shooter.
    for (int i = 0; i < bomb->shotgunPellets && i < static_cast<int>(shotgunLocator.size()); ++i) {
        const GameObject* origin = shotgunLocator[static_cast<size_t>(i)].Get();
        GameObject* pellet = origin ? Launch(*bomb, *origin, true) : nullptr;
        if (auto* p = pellet ? pellet->GetComponent<Projectile>() : nullptr)
            p->Arm(p->damage, player.Get(), idGun, bombType);
    }
}

void SpawnBullet::FireOnline_RPC(int idGunShot) {
    if (!view_ || !spawnLocator)
        return;
    const Transform& bullet = spawnLocator->transform();
    const Transform& flash = spawnLocatorMuzzleFlare ? spawnLocatorMuzzleFlare->transform() : bullet;
    const Transform& shell = shellLocator ? shellLocator->transform() : flash;
    // Seven floats a pose, position and then x, y, z, w of the rotation. The order within a pose,
    // and of the poses (flash, shell, bullet), must match the parameters of FireOnline.
    auto pose = [](const Transform& t) {
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        return std::array<float, 7>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    };
    const auto f = pose(flash), s = pose(shell), b = pose(bullet);
    rpc::Send<msg::FireOnline>(*view_, f[0], f[1], f[2], f[3], f[4], f[5], f[6], s[0], s[1], s[2], s[3], s[4], s[5],
                               s[6], b[0], b[1], b[2], b[3], b[4], b[5], b[6], idGunShot);
}

GameObject* SpawnBullet::LaunchOnline(const Bomb& bomb, Vector3 at, Quaternion turn) {
    NetworkClient* client = engine().Get<NetworkClient>();
    return client ? client->InstantiateRoomObject(bomb.bombTemplate, at, turn) : nullptr;
}

void SpawnBullet::FireOnline(int, float fx, float fy, float fz, float fqx, float fqy, float fqz, float fqw, float sx,
                             float sy, float sz, float sqx, float sqy, float sqz, float sqw, float bx, float by,
                             float bz, float bqx, float bqy, float bqz, float bqw, int idGunShot) {
    // The message carries no projectile kind, so the effects and the template follow this peer's
    // own bombType.
    const Bomb* bomb = Current();
    if (!bomb)
        return;
    ++shotsFired;
    ShowShot(*bomb, {fx, fy, fz}, Turn(fqw, fqx, fqy, fqz), {sx, sy, sz}, Turn(sqw, sqx, sqy, sqz));
    NetworkClient* client = engine().Get<NetworkClient>();
    // Peers other than the master stop here, otherwise each of them would create its own set of
    // projectiles.
    if (!client || !client->isMasterClient() || !view_)
        return;
    const Quaternion turn = Turn(bqw, bqx, bqy, bqz);
    GameObject* first = LaunchOnline(*bomb, {bx, by, bz}, turn);
    NetworkView* firstView = first ? first->GetComponent<NetworkView>() : nullptr;
    // The arming messages name a projectile by its view id, so without a view the shot ends here,
    // pellets included.
    if (!firstView)
        return;
    if (bombType > kLastBulletKind) {
        rpc::Send<msg::SetDamageGrenadeGun>(*view_, firstView->viewID(), damage, idGunShot);
        return;
    }
    rpc::Send<msg::SetDamageBullet>(*view_, firstView->viewID(), damage, idGunShot);
    if (!bomb->shotgunBehavior)
        return;
    // The first round used the pose sent by the shooter; the pellets use the master's current pose
    // of the muzzle's children.
    for (int i = 0; i < bomb->shotgunPellets && i < static_cast<int>(shotgunLocator.size()); ++i) {
        const GameObject* origin = shotgunLocator[static_cast<size_t>(i)].Get();
        if (!origin)
            continue;
        GameObject* pellet = LaunchOnline(*bomb, origin->transform().position(), origin->transform().rotation());
        // Each pellet is sent the emitter's full damage here, whereas Fire leaves a pellet the
        // value of its template.
        if (NetworkView* v = pellet ? pellet->GetComponent<NetworkView>() : nullptr)
            rpc::Send<msg::SetDamageBullet>(*view_, v->viewID(), damage, idGunShot);
    }
}

void SpawnBullet::SetDamageBullet(int, int idViewBullet, float damageValue, int idGunShot) {
    // Despite the name, ExplodingProjectile is the component looked up for bullets and pellets;
    // grenades and rockets are looked up as ProjectileScript.
    ArmNamed<ExplodingProjectile>(*this, idViewBullet, damageValue, idGunShot);
}

void SpawnBullet::SetDamageGrenadeGun(int, int idViewBullet, float damageValue, int idGunShot) {
    ArmNamed<ProjectileScript>(*this, idViewBullet, damageValue, idGunShot);
}

void SpawnBullet::Expose(FieldRegistry::Builder<SpawnBullet>& f) {
    f.Field("bombType", &SpawnBullet::bombType)
        .Field("damage", &SpawnBullet::damage)
        .Field("idGun", &SpawnBullet::idGun)
        .Field("shotsFired", &SpawnBullet::shotsFired);
}

} // namespace bf
