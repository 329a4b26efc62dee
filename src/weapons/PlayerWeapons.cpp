// The character's weapon half: the two slots and the gun in hand, the starting weapons by
// mode, swapping, and online the messages by which every peer shows the same slots (the
// re-broadcast to late joiners). Pickups are in PlayerPickup.cpp, the weapon cards in
// PlayerWeaponCards.cpp. Written here rather than in the character library because it
// needs the guns; Player.cpp calls it through Player::weaponHalf.
#include "character/IKPlayer.h"
#include "character/Player.h"
#include "character/SkinPlayer.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Button.h"
#include "profile/Prefs.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/Gun.h"
#include "weapons/SpawnBullet.h"

namespace bf {

namespace {

using Mode = GameManager::ModeGame;

constexpr int kFlashlight = 21;
constexpr int kDefaultMainWeapon = 0, kDefaultSubWeapon = 9;

Mode ModeOf() { return GameManager::Instance ? GameManager::Instance->modeGame : Mode::Level; }

// A stored loadout id outside 0..21 (a tampered profile) reads as the slot's default.
int StoredWeapon(const key::Int& key, int fallback) {
    const int id = Prefs::Get(key);
    return id >= 0 && id < WeaponCatalogue::kWeaponCount ? id : fallback;
}

int ViewIdOf(const Gun* gun) {
    const NetworkView* view = gun ? gun->GetComponent<NetworkView>() : nullptr;
    return view ? view->viewID() : 0;
}

} // namespace

void Player::InstallWeaponHalf() {
    weaponHalf = {.awake = &Player::AwakeWeapons,
                  .start = &Player::StartWeapons,
                  .update = &Player::StepWeapons,
                  .triggerEnter = &Player::EnterGunVolume,
                  .triggerExit = &Player::LeaveGunVolume,
                  .remove = &Player::RemoveWeapons};
}

// The receivers go on the character's own view. The emitter is on the character template
// (its projectile records are scene data of the character).
void Player::AwakeWeapons() {
    if (!view_)
        return;
    NetworkView& v = *view_;
    // Any copy may ask for the state; only the character's controller says what it holds
    // and what it picked up.
    using rpc::Sender;
    rpc::Receive<rpc::Player::RequestUpdateGun>(v, this, &Player::RequestUpdateGun);
    rpc::Receive<rpc::Player::UpdateGunForPlayerOnline>(v, this, &Player::UpdateGunForPlayerOnline,
                                                        Sender::Controller);
    rpc::Receive<rpc::Player::UpdateCurrentGunForPlayerOnline>(v, this, &Player::UpdateCurrentGunForPlayerOnline,
                                                               Sender::Controller);
    rpc::Receive<rpc::Player::HandlePickupGun>(v, this, &Player::HandlePickupGun, Sender::Controller);
}

// The starting weapons, on the character's first frame after its spawn set-up.
void Player::StartWeapons() {
    if (!isOnline()) {
        CreateGun(gun1, StoredWeapon(key::MainWeapon, kDefaultMainWeapon), false, 0, 0);
        CreateGun(gun2, StoredWeapon(key::SubWeapon, kDefaultSubWeapon), false, 0, 0);
        SetupGun(currentGun, 0);
    } else if (isAuthority()) {
        int main = kFlashlight, sub = kFlashlight;
        if (ModeOf() == Mode::Deathmatch) {
            if (isBot) {
                main = sub = Random::Range(0, WeaponCatalogue::kSoldWeaponCount);
            } else {
                main = StoredWeapon(key::MainWeapon, kDefaultMainWeapon);
                sub = StoredWeapon(key::SubWeapon, kDefaultSubWeapon);
            }
        }
        CreateGunOnline(gun1, main, false, 0, 0);
        CreateGunOnline(gun2, sub, false, 0, 0);
        SetupGunOnline_RPC(0);
    }
    if (isOnline() && view_)
        rpc::Send<rpc::Player::RequestUpdateGun>(*view_);
    if (isMainPlayer)
        BindWeaponButtons();
    HandleUIGunMain();
}

// The weapon and pickup buttons lose the listeners of earlier characters first.
void Player::BindWeaponButtons() {
    GameManager* match = GameManager::Instance;
    if (!match)
        return;
    const bool online = isOnline();
    Button* weapons[] = {match->weapon1.Get(), match->weapon2.Get()};
    for (int slot = 0; slot < 2; ++slot)
        if (Button* button = weapons[slot]) {
            button->onClick.RemoveAllListeners();
            if (online)
                button->onClick.AddListener(this, &Player::SwapGunOnlineForMoblie, slot);
            else
                button->onClick.AddListener(this, &Player::SwapGunForMobile, slot);
        }
    for (Button* button : {match->weaponPickup1.Get(), match->weaponPickup2.Get()})
        if (button) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, &Player::ButtonPickup);
        }
}

// --- Slots ---------------------------------------------------------------------------------

Gun* Player::Slot(int slot) const { return slot == 0 ? gun1.Get() : slot == 1 ? gun2.Get() : nullptr; }

int Player::SlotInHand() const {
    if (!currentGun)
        return -1;
    return currentGun == gun1 ? 0 : currentGun == gun2 ? 1 : -1;
}

Transform* Player::GunHolder(int idGun) const {
    if (idGun < 0 || idGun >= static_cast<int>(listGun.size()) || idGun >= static_cast<int>(listPositionGun.size()))
        return nullptr;
    GameObject* holder = listPositionGun[static_cast<size_t>(idGun)].Get();
    return holder ? &holder->transform() : nullptr;
}

// The new gun at its holder's local zero, in the slot, held by this character.
void Player::SeatGun(Ref<Gun>& gun, GameObject* go, Transform& holder, bool isPickupGun, int currentAmmo,
                     int maxAmmo) {
    Gun* made = go ? go->GetComponent<Gun>() : nullptr;
    if (!made)
        return;
    go->transform().SetParent(&holder, false);
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().SetLocalRotation(Quat::identity);
    made->isPickupGun = isPickupGun;
    if (isPickupGun) {
        made->currentAmmo = currentAmmo;
        made->maxAmmo = maxAmmo;
    }
    made->player = this;
    gun = made;
}

void Player::CreateGun(Ref<Gun>& gun, int idGun, bool isPickupGun, int currentAmmo, int maxAmmo) {
    if (Transform* holder = GunHolder(idGun))
        SeatGun(gun, engine().Instantiate(listGun[static_cast<size_t>(idGun)], holder), *holder, isPickupGun,
                currentAmmo, maxAmmo);
}

// A bot's guns are room objects of the master client; a player's belong to its peer.
void Player::CreateGunOnline(Ref<Gun>& gun, int idGun, bool isPickupGun, int currentAmmo, int maxAmmo) {
    auto* client = engine().Get<NetworkClient>();
    Transform* holder = GunHolder(idGun);
    if (!client || !holder)
        return;
    const std::string& name = listGun[static_cast<size_t>(idGun)];
    GameObject* go = isBot ? client->InstantiateRoomObject(name, holder->position(), holder->rotation())
                           : client->Instantiate(name, holder->position(), holder->rotation());
    SeatGun(gun, go, *holder, isPickupGun, currentAmmo, maxAmmo);
}

void Player::SetupGun(Ref<Gun>& current, int typeGun) {
    Gun* chosen = Slot(typeGun);
    if (!chosen)
        return;
    current = chosen;
    TakeInHand(chosen, Slot(1 - typeGun));
}

// The chosen gun in hand: active, its points handed to the emitter, the left arm posed
// for one-handed guns; the other put away.
void Player::TakeInHand(Gun* chosen, Gun* other) {
    currentGun = chosen;
    chosen->gameObject().SetActive(true);
    if (auto* emitter = GetComponent<SpawnBullet>())
        emitter->SetLocators(chosen->spawnLocator.Get(), chosen->spawnLocatorMuzzleFlare.Get(), chosen->shellLocator.Get());
    if (ikPlayer_)
        ikPlayer_->SetEnabled(chosen->typeGun == Gun::TypeGun::Handgun ||
                              chosen->typeGun == Gun::TypeGun::FireGunHandgun);
    if (other && other != chosen)
        other->gameObject().SetActive(false);
}

// Only the character's controller tells the peers which gun is in hand.
void Player::SetupGunOnline_RPC(int typeGun) {
    Gun* chosen = Slot(typeGun);
    if (!chosen || !view_ || !isAuthority())
        return;
    rpc::Send<rpc::Player::UpdateCurrentGunForPlayerOnline>(*view_, ViewIdOf(chosen), ViewIdOf(Slot(1 - typeGun)));
}

void Player::Swap(int id, bool online) {
    Gun* inHand = Slot(1 - id);
    if (!Slot(id) || !inHand || currentGun != inHand || !inHand->gameObject().activeSelf() || inHand->isAimingSniper)
        return;
    if (online)
        SetupGunOnline_RPC(id);
    else
        SetupGun(currentGun, id);
    HandleUIGunMain();
}

void Player::SwapGunForMobile(int id) { Swap(id, false); }
void Player::SwapGunOnlineForMoblie(int id) { Swap(id, true); }
void Player::SwapGun() { Swap(SlotInHand() == 1 ? 0 : 1, false); }
void Player::SwapGunOnline() { Swap(SlotInHand() == 1 ? 0 : 1, true); }

// Online each gun is an object of the room in its own right: removing the character
// alone would leave both in the room for every later joiner.
void Player::RemoveWeapons() {
    auto* client = engine().Get<NetworkClient>();
    for (Gun* gun : {gun1.Get(), gun2.Get()}) {
        const NetworkView* v = gun ? gun->GetComponent<NetworkView>() : nullptr;
        if (client && v && v->viewID() != 0 && v->isMine())
            client->Destroy(&gun->gameObject());
    }
}

// --- Every frame ---------------------------------------------------------------------------

void Player::StepWeapons() {
    if (isOnline())
        StepRebroadcast();
    StepPickup();
}

// A copy that started somewhere asked for the character's state: its controller sends
// the slots, the gun in hand, the look, the name and team, and in a deathmatch has the
// team scores resent.
void Player::StepRebroadcast() {
    if (!isUpdateOnline)
        return;
    isUpdateOnline = false;
    if (!isAuthority() || !view_)
        return;
    if (gun1)
        rpc::Send<rpc::Player::UpdateGunForPlayerOnline>(*view_, ViewIdOf(gun1.Get()), 0);
    if (gun2)
        rpc::Send<rpc::Player::UpdateGunForPlayerOnline>(*view_, ViewIdOf(gun2.Get()), 1);
    if (const int slot = SlotInHand(); slot >= 0)
        SetupGunOnline_RPC(slot);
    rpc::Send<rpc::Player::SetSkin>(*view_, skin_ ? skin_->ValidId(idSkin) : 0);
    rpc::Send<rpc::Player::SyncNamePlayerAndID>(*view_, namePlayer, idTeam);
    GameManager* match = GameManager::Instance;
    if (match && match->modeGame == Mode::Deathmatch)
        match->CallMasterClientSyncTeamKill_RPC();
}

// --- Messages ------------------------------------------------------------------------------

// The gun of `idViewGun` goes into slot `type` (the catalogue checks 0..1) and into its
// holder. A view this peer does not know, or one that is not a gun, is ignored, and so is
// a gun another character holds.
void Player::UpdateGunForPlayerOnline(int, int idViewGun, int type) {
    auto* client = engine().Get<NetworkClient>();
    NetworkView* gunView = client ? client->GetView(idViewGun) : nullptr;
    Gun* gun = gunView ? gunView->GetComponent<Gun>() : nullptr;
    Transform* holder = gun ? GunHolder(gun->idGun) : nullptr;
    if (!holder || (gun->player && gun->player != this))
        return;
    Transform& t = gun->transform();
    t.SetParent(holder, false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(Quat::identity);
    (type == 0 ? gun1 : gun2) = gun;
    gun->player = this;
}

// Only a gun in one of this character's slots is taken in hand.
void Player::UpdateCurrentGunForPlayerOnline(int, int idViewCurrentGun, int idViewGun2) {
    auto* client = engine().Get<NetworkClient>();
    auto gunOf = [client](int id) -> Gun* {
        NetworkView* v = client ? client->GetView(id) : nullptr;
        return v ? v->GetComponent<Gun>() : nullptr;
    };
    Gun* chosen = gunOf(idViewCurrentGun);
    if (!chosen || (chosen != gun1 && chosen != gun2))
        return;
    Gun* other = gunOf(idViewGun2);
    TakeInHand(chosen, other == gun1 || other == gun2 ? other : nullptr);
    if (isMainPlayer)
        HandleUIGunMain();
}

} // namespace bf
