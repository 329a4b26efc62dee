// The character's messages. Each receiver acts only for its own view (rpc::Receive checks
// the echoed view id and, for the character's own state, the sender); the view ids a message names are looked up and, when they find no
// character on this peer, ignored.
#include "character/Player.h"
#include "character/SkinPlayer.h"
#include "match/GameManager.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"
#include "platform/net/WireLimits.h"

namespace bf {

namespace {

// The animator values the owner streams; any other name from a peer is refused.
bool Streamed(std::string_view name) {
    return name == "Body_Vertical_f" || name == "Speed_f" || name == "WalkL" || name == "WalkR" || name == "Jump_b";
}

// A peer's name, cut to what a player name may hold (at a character boundary).
std::string BoundedName(const std::string& name) {
    if (name.size() <= WireLimits::kMaxNameLength)
        return name;
    size_t end = WireLimits::kMaxNameLength;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

} // namespace

void Player::RegisterReceivers() {
    if (!view_)
        return;
    NetworkView& v = *view_;
    // The character's own state comes from whoever controls it: its owner, or the master
    // for a bot. The hit animation is played by whichever peer resolved the hit.
    constexpr rpc::Sender controller = rpc::Sender::Controller;
    rpc::Receive<rpc::Player::SyncHP>(v, this, &Player::SyncHP, controller);
    rpc::Receive<rpc::Player::SyncSP>(v, this, &Player::SyncSP, controller);
    rpc::Receive<rpc::Player::SetDeath>(v, this, &Player::SetDeath, controller);
    rpc::Receive<rpc::Player::SetSkin>(v, this, &Player::SetSkin, controller);
    rpc::Receive<rpc::Player::SyncNamePlayerAndID>(v, this, &Player::SyncNamePlayerAndID, controller);
    rpc::Receive<rpc::Player::PlayAnimation>(v, this, &Player::PlayAnimation);
    rpc::Receive<rpc::Player::SyncAnimatorFloat>(v, this, &Player::SyncAnimatorFloat, controller);
    rpc::Receive<rpc::Player::SyncAnimatorBool>(v, this, &Player::SyncAnimatorBool, controller);
}

void Player::SyncHP(int, float value) { hp = value; }
void Player::SyncSP(int, float value) { armor = value; }

void Player::SetDeath(int, int idViewPlayerKill, bool isHeadshotValue) {
    auto* client = engine().Get<NetworkClient>();
    NetworkView* killerView = client ? client->GetView(idViewPlayerKill) : nullptr;
    if (Player* killer = killerView ? killerView->GetComponent<Player>() : nullptr)
        playerKill = killer;
    isHeadshot = isHeadshotValue;
    isDeath = true;
}

void Player::SetSkin(int, int id) {
    idSkin = skin_ ? skin_->ValidId(id) : id;
    if (skin_)
        skin_->SetSkinInGameplay(idSkin);
}

void Player::SyncNamePlayerAndID(int, const std::string& name, int id) {
    namePlayer = BoundedName(name);
    idTeam = id;
    GameManager* match = GameManager::Instance;
    if (!match || match->modeGame != GameManager::ModeGame::Deathmatch)
        return;
    if (team1Mark)
        team1Mark->SetActive(!isMainPlayer && idTeam == 0);
    if (team2Mark)
        team2Mark->SetActive(!isMainPlayer && idTeam == 1);
}

void Player::PlayAnimation(int, const std::string& name, int layer, float time) {
    if (animator_ && layer >= 0 && layer < animator_->layerCount())
        animator_->Play(name, layer, time);
}

void Player::SyncAnimatorFloat(int, const std::string& name, float value) {
    if (animator_ && Streamed(name))
        animator_->SetFloat(name, value);
}

void Player::SyncAnimatorBool(int, const std::string& name, bool value) {
    if (animator_ && Streamed(name))
        animator_->SetBool(name, value);
}

} // namespace bf
