/*
 * Keeps a ground gun's ammunition the same on every peer. The counts live in the GunItem; the
 * master client sets them and sends them out, and a guest in an online room asks for them in its
 * first Update after Awake. Requests and answers travel over the root's NetworkView, so without
 * one the counts stay local.
 */
#include "weapons/ParentGunItem.h"

#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "profile/StatFormula.h"
#include "weapons/GunItem.h"

namespace bf {

namespace {

bool OnlineGuest(Engine& engine) {
    auto* client = engine.Get<NetworkClient>();
    return client && client->inRoom() && !client->offlineMode() && !client->isMasterClient();
}

// The exact opposite of OnlineGuest: with no client, outside a room or offline, this peer counts
// as the master.
bool Master(Engine& engine) {
    auto* client = engine.Get<NetworkClient>();
    return !client || !client->inRoom() || client->offlineMode() || client->isMasterClient();
}

} // namespace

void ParentGunItem::Awake() {
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    rpc::Receive<rpc::ParentGunItem::CallMasterClientUpdate>(*view_, this, &ParentGunItem::CallMasterClientUpdate);
    rpc::Receive<rpc::ParentGunItem::SetStatusGun>(*view_, this, &ParentGunItem::SetStatusGun);
    isUpdate = OnlineGuest(engine());
}

void ParentGunItem::Update() {
    if (!isUpdate || !view_)
        return;
    // Lowered before sending, so the request goes out once.
    isUpdate = false;
    rpc::Send<rpc::ParentGunItem::CallMasterClientUpdate>(*view_);
}

void ParentGunItem::MasterClientCreated() {
    if (!gunItem)
        return;
    const AmmoLoad load = StatFormula::GroundGun(gunItem->idGun);
    MainPlayerCreated(load.currentAmmo, load.maxAmmo);
}

void ParentGunItem::MainPlayerCreated(int currentAmmo, int maxAmmo) {
    if (!gunItem)
        return;
    // The fields are written first because SendStatus reads the counts from them.
    gunItem->currentAmmo = currentAmmo;
    gunItem->maxAmmo = maxAmmo;
    SendStatus();
}

// Without a view id there are no peers to tell: a ground gun of an offline scene.
void ParentGunItem::SendStatus() {
    if (view_ && view_->viewID() != 0 && gunItem)
        rpc::Send<rpc::ParentGunItem::SetStatusGun>(*view_, gunItem->currentAmmo, gunItem->maxAmmo);
}

void ParentGunItem::CallMasterClientUpdate() {
    // Guests that receive the request stay silent, so only the master's counts are sent.
    if (Master(engine()))
        SendStatus();
}

void ParentGunItem::SetStatusGun(int, int currentAmmoValue, int maxAmmoValue) {
    if (!gunItem)
        return;
    // Stores without sending on, so an update cannot echo between peers.
    gunItem->currentAmmo = currentAmmoValue;
    gunItem->maxAmmo = maxAmmoValue;
}

void ParentGunItem::Expose(FieldRegistry::Builder<ParentGunItem>& f) { f.Field("isUpdate", &ParentGunItem::isUpdate); }

} // namespace bf
