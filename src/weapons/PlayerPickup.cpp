// The character's pickups: standing in a ground gun's trigger volume, the prompts of the
// local player, and exchanging the gun in hand for the ground gun (offline directly,
// online with the master client, who owns the guns on the ground, dropping the old one).
#include <cmath>

#include "character/Player.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "weapons/Gun.h"
#include "weapons/GunItem.h"
#include "weapons/GunTemplates.h"
#include "weapons/ParentGunItem.h"

namespace bf {

namespace {

GunItem* ItemOf(Collider* other) { return other ? other->gameObject().GetComponent<GunItem>() : nullptr; }

// The ground-gun template of a weapon, empty without a match controller or for an id
// outside its list.
std::string GroundGunTemplate(int idGun) {
    GameManager* match = GameManager::Instance;
    if (!match || idGun < 0 || idGun >= static_cast<int>(match->listGunItem.size()))
        return {};
    return match->listGunItem[static_cast<size_t>(idGun)];
}

} // namespace

void Player::EnterGunVolume(Collider* other) {
    GunItem* item = ItemOf(other);
    if (!item)
        return;
    isCanPickup = true;
    gunCanPickup = item;
    idGunPickup = item->idGun;
    if (isMainPlayer)
        HandleUIGunPickUp();
}

// Leaving any ground gun's volume clears the pickup, even while standing in another.
void Player::LeaveGunVolume(Collider* other) {
    if (ItemOf(other))
        ClearPickup();
}

// Only the local player's prompts are the HUD's; a bot or a remote copy leaves them be.
void Player::ClearPickup() {
    isCanPickup = false;
    gunCanPickup = nullptr;
    idGunPickup = -1;
    if (isMainPlayer)
        ShowPickupPrompts(false, false);
}

void Player::ShowPickupPrompts(bool first, bool second) {
    GameManager* match = GameManager::Instance;
    if (!match)
        return;
    if (match->pickupGun1 && match->pickupGun1->activeSelf() != first)
        match->pickupGun1->SetActive(first);
    if (match->pickupGun2 && match->pickupGun2->activeSelf() != second)
        match->pickupGun2->SetActive(second);
}

// The alive local player's prompts follow the slot in hand (none while scoped); a press
// of either pickup button takes the ground gun. A ground gun gone meanwhile (another
// player took it, and a destroyed volume need not report the exit) clears the pickup.
void Player::StepPickup() {
    if (!isSteering())
        return;
    if (isCanPickup && !gunCanPickup)
        ClearPickup();
    if (isCanPickup) {
        const int slot = SlotInHand();
        const bool scoped = currentGun && currentGun->typeGun == Gun::TypeGun::Sniper && isPressButtonAim;
        ShowPickupPrompts(slot == 0 && !scoped, slot == 1 && !scoped);
    }
    if (isPressButtonPickUp) {
        if (isCanPickup && idGunPickup != -1) {
            if (isOnline())
                PickupGunOnline(idGunPickup);
            else
                PickupGun(idGunPickup);
        }
        isPressButtonPickUp = false;
    }
}

void Player::PickupGun(int idGun) {
    const int slot = SlotInHand();
    GunItem* item = gunCanPickup.Get();
    if (slot < 0 || !item)
        return;
    Ref<Gun>& held = slot == 0 ? gun1 : gun2;
    const int oldId = held->idGun;
    held->gameObject().SetActive(false);
    engine().Destroy(&held->gameObject());
    CreateGun(held, idGun, true, item->currentAmmo, item->maxAmmo);
    SetupGun(currentGun, slot);
    // The whole ground gun goes, found as the item's enclosing root.
    if (ParentGunItem* root = item->Root())
        engine().Destroy(&root->gameObject());
    ClearPickup();
    // The old weapon lies where the character stands, at the template's own height,
    // with the template's ammunition.
    const Transform& t = transform();
    if (GameObject* drop = engine().Instantiate(GroundGunTemplate(oldId))) {
        const float height = drop->transform().position().y;
        drop->transform().SetPosition({t.position().x, height, t.position().z});
        drop->transform().SetRotation(Quat::Euler(0, t.eulerAngles().y, 0));
    }
    HandleUIGunMain();
}

void Player::PickupGunOnline(int idGun) {
    const int slot = SlotInHand();
    GunItem* item = gunCanPickup.Get();
    ParentGunItem* root = item ? item->Root() : nullptr;
    NetworkView* rootView = root ? root->GetComponent<NetworkView>() : nullptr;
    auto* client = engine().Get<NetworkClient>();
    if (slot < 0 || !rootView || !client || !view_)
        return;
    Ref<Gun>& held = slot == 0 ? gun1 : gun2;
    const int oldId = held->idGun, oldCurrent = held->currentAmmo, oldMax = held->maxAmmo;
    held->gameObject().SetActive(false);
    client->Destroy(&held->gameObject());
    CreateGunOnline(held, idGun, true, item->currentAmmo, item->maxAmmo);
    SetupGunOnline_RPC(slot);
    const Transform& t = transform();
    rpc::Send<rpc::Player::HandlePickupGun>(*view_, rootView->viewID(), oldId, t.position().x, kGunItemHeight,
                                            t.position().z, t.eulerAngles().y, oldCurrent, oldMax);
    ClearPickup();
    rpc::Send<rpc::Player::RequestUpdateGun>(*view_);
    HandleUIGunMain();
}

// On the master client: the ground gun taken goes on every peer and the dropped weapon
// appears as a new one with the dropper's counts. A ground gun already gone (two players
// took it at once) makes the whole call a no-op, and a view that is not a ground gun, or
// a place that is not a number, is refused.
void Player::HandlePickupGun(int idViewDestroy, int idGunDrop, float xPos, float yPos, float zPos, float yEuler,
                             int currentAmmo, int maxAmmo) {
    auto* client = engine().Get<NetworkClient>();
    if (!client || !client->isMasterClient())
        return;
    NetworkView* taken = client->GetView(idViewDestroy);
    if (!taken || !taken->GetComponent<ParentGunItem>())
        return;
    if (!std::isfinite(xPos) || !std::isfinite(yPos) || !std::isfinite(zPos) || !std::isfinite(yEuler))
        return;
    client->Destroy(&taken->gameObject());
    GameObject* drop = client->InstantiateRoomObject(GroundGunTemplate(idGunDrop), {xPos, yPos, zPos},
                                                     Quat::Euler(0, yEuler, 0));
    if (auto* ground = drop ? drop->GetComponent<ParentGunItem>() : nullptr)
        ground->MainPlayerCreated(std::max(0, currentAmmo), std::max(0, maxAmmo));
}

} // namespace bf
