/*
 * Decides whether a weapon contact counts and which peer may apply it. A Shooter is captured from
 * the player at launch; HitCharacter later checks it against the victim and asks ControlsVictim
 * before any damage is passed on. HitEnemy handles zombies and portals with no such ownership
 * check.
 */
#include "weapons/WeaponHit.h"

#include "character/Player.h"
#include "match/GameManager.h"
#include "content/Layers.h"
#include "offline/Enemy.h"
#include "offline/Portal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"

namespace bf {

Shooter Shooter::Of(Player* player) {
    if (!player)
        return {};
    NetworkView* view = player->view();
    return {.player = player, .idTeam = player->idTeam, .idView = view ? view->viewID() : 0,
            .name = player->namePlayer, .known = true};
}

bool IsOnlineMatch() {
    GameManager* match = GameManager::Instance;
    return match && match->statusNetwork == GameManager::StatusNetwork::Online;
}

bool ControlsVictim(const Player& victim) {
    if (!IsOnlineMatch())
        return true;
    NetworkView* view = victim.view();
    // Tested before isBot, so a local player is decided by view ownership alone. Online, a
    // character that is neither main player nor bot yields false.
    if (victim.isMainPlayer)
        return view && view->isMine();
    NetworkClient* client = victim.engine().Get<NetworkClient>();
    return victim.isBot && client && client->isMasterClient();
}

bool HitCharacter(Player& victim, float damage, const Shooter& shooter, int idGun, bool headshot, bool teamRule) {
    if (!shooter.known || victim.isImmortal || (teamRule && victim.idTeam == shooter.idTeam))
        return false;
    if (!ControlsVictim(victim))
        return false;
    victim.TakeHit(damage, shooter.player.Get(), idGun, headshot);
    return true;
}

bool HitEnemy(Transform& hit, float damage) {
    GameObject& go = hit.gameObject();
    if (go.tag() == tag::Portal) {
        if (Portal* portal = go.GetComponent<Portal>()) {
            portal->HandleHit(damage);
            return true;
        }
        // A portal tag without the component ends the search; the parent is not tried.
        return false;
    }
    // The zombie is looked up on the direct parent, so a hit box nested deeper finds nothing.
    Transform* parent = hit.parent();
    if (Enemy* enemy = parent ? parent->gameObject().GetComponent<Enemy>() : nullptr) {
        enemy->HandleHit(damage);
        return true;
    }
    return false;
}

void DropNetworkView(Engine& engine, GameObject& object) {
    if (NetworkView* view = object.GetComponent<NetworkView>())
        engine.DestroyImmediate(view);
}

} // namespace bf
