#pragma once
// Every remote procedure call of the game, grouped by the component that receives it.
// Peers built from this code speak exactly this: the name, the argument order and types
// and the delivery target of each message come from here and nowhere else.
//
//     rpc::Send<rpc::Player::SyncHP>(*view, hp);                       // SyncHP_RPC
//     rpc::Receive<rpc::Player::SyncHP>(*view, this, &Player::SyncHP);  // in Awake
//
// A message "X" is sent by a method X_RPC of its owner and received by the owner's
// public method X, which takes the full argument list (idView included). The same name
// on two components ("PlayAnimation" on Gun and Player) travels on different views and
// reaches only the component of that object.
//
// Sections: GameManager · ForceFieldEffect · Gun · Player · InformationPlayer ·
// ListSpawnPosition · SpawnBullet · ExplodingProjectile · destroyMe · ParentGunItem ·
// MatchNetworkManager · AI · the whole catalogue as one list
#include <cstdint>
#include <string>
#include <tuple>

#include "network/RpcMessage.h"
#include "profile/ProfileDefaults.h"
#include "profile/WeaponCatalogue.h"

namespace bf {
// The receiving components; the gameplay folders define them.
class GameManager;
class ForceFieldEffect;
class Gun;
class Player;
class InformationPlayer;
class ListSpawnPosition;
class SpawnBullet;
class ExplodingProjectile;
class destroyMe;
class ParentGunItem;
class MatchNetworkManager;
class AI;
} // namespace bf

namespace bf::rpc {

// The int arguments that index a list (or, for a weapon level, bound a formula like one),
// with their ranges. The receiver refuses a call outside them before any handler runs.
using WeaponId = IntRange<0, WeaponCatalogue::kWeaponCount - 1>;
using WeaponSlot = IntRange<0, 1>;                          // 0 first slot, 1 second slot
using WeaponLevel = IntRange<0, WeaponCatalogue::kMaxLevel>;
using SkinId = IntRange<0, ProfileDefaults::kSkinCount - 1>;
using MapId = IntRange<0, 5>;                               // Deathmatch map, scene "Map" + (id + 1)
using BotLevel = IntRange<0, 5>;
using KillNotificationType = IntRange<0, 1>;                // kill-feed entry template
using ZoneTimerType = IntRange<0, 2>;                       // 0 elapsed, 1 remaining, 2 shrinking
using SpawnPositionId = ListIndex;                          // a button of the spawn map

// Scene view of the match controller.
namespace GameManager {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::GameManager, Target, A...>;
struct SyncTimeCountdown : Message<"SyncTimeCountdown", RpcTarget::All, ViewId, float /*value*/> {};
struct SyncTimeGameplay : Message<"SyncTimeGameplay", RpcTarget::All, float /*value*/> {};
struct ShowKillNotification
    : Message<"ShowKillNotification", RpcTarget::All, KillNotificationType /*type*/,
              std::string /*namePlayerKill*/, std::string /*namePlayerToBeKilled*/, WeaponId /*idGun*/> {};
// Via the server, so that the sender too holds the counts in server order.
struct SyncTeamKill
    : Message<"SyncTeamKill", RpcTarget::AllViaServer, int32_t /*value1: team1Kill*/,
              int32_t /*value2: team2Kill*/> {};
struct CallMasterClientSyncTeamKill : Message<"CallMasterClientSyncTeamKill", RpcTarget::MasterClient> {};
} // namespace GameManager

// The battle royale zone, a room object.
namespace ForceFieldEffect {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::ForceFieldEffect, Target, A...>;
struct SyncDamage : Message<"SyncDamage", RpcTarget::All, ViewId, float /*damageValue*/> {};
struct SyncScaleForceField
    : Message<"SyncScaleForceField", RpcTarget::All, ViewId, float /*scale: horizontal local scale*/> {};
struct SyncTime : Message<"SyncTime", RpcTarget::All, ViewId, float /*time*/, ZoneTimerType /*type*/> {};
} // namespace ForceFieldEffect

// Each gun object's own view.
namespace Gun {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::Gun, Target, A...>;
struct RequestUpdateGun : Message<"RequestUpdateGun", RpcTarget::All> {};
struct SetupStatusGun : Message<"SetupStatusGun", RpcTarget::All, ViewId, WeaponLevel /*levelGun*/> {};
struct SyncAnimatorBool
    : Message<"SyncAnimatorBool", RpcTarget::All, ViewId, std::string /*name*/, bool /*value*/> {};
struct HandleFlashlight : Message<"HandleFlashlight", RpcTarget::All, ViewId, bool /*value*/> {};
struct PlayAnimation
    : Message<"PlayAnimation", RpcTarget::All, ViewId, std::string /*name*/, int32_t /*layer*/,
              float /*time*/> {};
struct HandleFireGunStart : Message<"HandleFireGunStart", RpcTarget::All, ViewId> {};
struct HandleFireGunEnd : Message<"HandleFireGunEnd", RpcTarget::All, ViewId> {};
// Received, but no peer ever sends them; their wire form stands all the same.
struct SyncAnimatorFloat
    : Message<"SyncAnimatorFloat", RpcTarget::All, ViewId, std::string /*name*/, float /*value*/> {};
struct SyncCurrentAmmoAndMaxAmmo
    : Message<"SyncCurrentAmmoAndMaxAmmo", RpcTarget::All, ViewId, int32_t /*value1: currentAmmo*/,
              int32_t /*value2: maxAmmo*/> {};
} // namespace Gun

// The character object's view.
namespace Player {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::Player, Target, A...>;
struct RequestUpdateGun : Message<"RequestUpdateGun", RpcTarget::All> {};
struct UpdateGunForPlayerOnline
    : Message<"UpdateGunForPlayerOnline", RpcTarget::All, ViewId, int32_t /*idViewGun*/,
              WeaponSlot /*type*/> {};
struct UpdateCurrentGunForPlayerOnline
    : Message<"UpdateCurrentGunForPlayerOnline", RpcTarget::All, ViewId, int32_t /*idViewCurrentGun*/,
              int32_t /*idViewGun2*/> {};
// The look, name and team stay in the room (until the character goes) for late joiners.
struct SetSkin : Message<"SetSkin", RpcTarget::AllBuffered, ViewId, SkinId /*id*/> {};
struct SyncNamePlayerAndID
    : Message<"SyncNamePlayerAndID", RpcTarget::AllBuffered, ViewId, std::string /*name*/, int32_t /*id: team id*/> {};
struct SetDeath
    : Message<"SetDeath", RpcTarget::All, ViewId, int32_t /*idViewPlayerKill*/, bool /*isHeadshotValue*/> {};
struct PlayAnimation
    : Message<"PlayAnimation", RpcTarget::All, ViewId, std::string /*name*/, int32_t /*layer*/,
              float /*time*/> {};
struct SyncHP : Message<"SyncHP", RpcTarget::All, ViewId, float /*value*/> {};
struct SyncSP : Message<"SyncSP", RpcTarget::All, ViewId, float /*value: armor*/> {};
struct SyncAnimatorFloat
    : Message<"SyncAnimatorFloat", RpcTarget::All, ViewId, std::string /*name*/, float /*value*/> {};
struct SyncAnimatorBool
    : Message<"SyncAnimatorBool", RpcTarget::All, ViewId, std::string /*name*/, bool /*value*/> {};
// No idView: the master client acts on it whichever character it arrives on.
struct HandlePickupGun
    : Message<"HandlePickupGun", RpcTarget::MasterClient, int32_t /*idViewDestroy*/, WeaponId /*idGunDrop*/,
              float /*xPos*/, float /*yPos*/, float /*zPos*/, float /*yEuler*/, int32_t /*currentAmmo*/,
              int32_t /*maxAmmo*/> {};
} // namespace Player

// The identity record of one battle royale participant.
namespace InformationPlayer {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::InformationPlayer, Target, A...>;
struct SyncInformation
    : Message<"SyncInformation", RpcTarget::All, ViewId, int32_t /*id*/, std::string /*name*/> {};
struct CallOwnerSyncInformation : Message<"CallOwnerSyncInformation", RpcTarget::All, ViewId> {};
struct SetIDSpawnPosition : Message<"SetIDSpawnPosition", RpcTarget::All, ViewId, SpawnPositionId /*id*/> {};
struct SetIsBot : Message<"SetIsBot", RpcTarget::All, ViewId, bool /*value*/> {};
} // namespace InformationPlayer

// Scene view of the spawn map.
namespace ListSpawnPosition {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::ListSpawnPosition, Target, A...>;
struct HandleButtonSpawnPosition
    : Message<"HandleButtonSpawnPosition", RpcTarget::Others, ViewId, SpawnPositionId /*id*/> {};
} // namespace ListSpawnPosition

// The character's bullet emitter, on the character's view.
namespace SpawnBullet {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::SpawnBullet, Target, A...>;
// The muzzle-flash, shell and bullet locators, each as position x, y, z and rotation
// x, y, z, w.
struct FireOnline
    : Message<"FireOnline", RpcTarget::All, ViewId,
              float, float, float, float, float, float, float, // muzzle flash
              float, float, float, float, float, float, float, // shell
              float, float, float, float, float, float, float, // bullet
              WeaponId /*idGun*/> {};
struct SetDamageBullet
    : Message<"SetDamageBullet", RpcTarget::All, ViewId, int32_t /*idViewBullet*/, float /*damage*/,
              WeaponId /*idGun*/> {};
struct SetDamageGrenadeGun
    : Message<"SetDamageGrenadeGun", RpcTarget::All, ViewId, int32_t /*idViewBullet*/, float /*damage*/,
              WeaponId /*idGun*/> {};
} // namespace SpawnBullet

// Each bullet's own view.
namespace ExplodingProjectile {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::ExplodingProjectile, Target, A...>;
struct RequestMasterClientDestroy : Message<"RequestMasterClientDestroy", RpcTarget::MasterClient> {};
} // namespace ExplodingProjectile

// The timed removal of a networked object.
namespace destroyMe {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::destroyMe, Target, A...>;
struct RequestMasterClientDestroy : Message<"RequestMasterClientDestroy", RpcTarget::MasterClient> {};
} // namespace destroyMe

// A gun item on the ground, a room object.
namespace ParentGunItem {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::ParentGunItem, Target, A...>;
struct CallMasterClientUpdate : Message<"CallMasterClientUpdate", RpcTarget::MasterClient> {};
struct SetStatusGun
    : Message<"SetStatusGun", RpcTarget::All, ViewId, int32_t /*currentAmmoValue*/,
              int32_t /*maxAmmoValue*/> {};
} // namespace ParentGunItem

// Scene view of the room manager.
namespace MatchNetworkManager {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::MatchNetworkManager, Target, A...>;
// From the master client that finds no map yet; buffered, so later joiners load it too.
struct CreateMapDeathmatch : Message<"CreateMapDeathmatch", RpcTarget::AllBuffered, MapId /*idMap*/> {};
// From a peer that has just become master client, with the map it stored. The same
// message for the receiver: register either.
struct CreateMapDeathmatchFromNewMaster
    : Message<"CreateMapDeathmatch", RpcTarget::OthersBuffered, MapId /*idMap*/> {};
struct CallMasterClientSetCountIDForPlayer
    : Message<"CallMasterClientSetCountIDForPlayer", RpcTarget::MasterClient> {};
struct SetCountIDForPlayer : Message<"SetCountIDForPlayer", RpcTarget::All, int32_t /*value*/> {};
} // namespace MatchNetworkManager

// A bot character's view.
namespace AI {
template <RpcName N, RpcTarget Target, class... A>
using Message = RpcMessage<N, bf::AI, Target, A...>;
struct SyncLevelAI : Message<"SyncLevelAI", RpcTarget::All, ViewId, BotLevel /*levelValue*/> {};
struct SyncAnimationFloat
    : Message<"SyncAnimationFloat", RpcTarget::All, ViewId, std::string /*nameAnimation*/, float /*value*/> {};
struct SyncAnimationBool
    : Message<"SyncAnimationBool", RpcTarget::All, ViewId, std::string /*nameAnimation*/, bool /*value*/> {};
// Received, but no peer ever sends it; its wire form stands all the same.
struct SyncPhysic
    : Message<"SyncPhysic", RpcTarget::Others, ViewId, float /*velX*/, float /*velY*/, float /*velZ*/,
              float /*angularSpeed*/> {};
} // namespace AI

// Every declaration above, in the order of this file: for tools and tests that go over
// the whole catalogue.
using Catalogue = std::tuple<
    GameManager::SyncTimeCountdown, GameManager::SyncTimeGameplay, GameManager::ShowKillNotification,
    GameManager::SyncTeamKill, GameManager::CallMasterClientSyncTeamKill,
    ForceFieldEffect::SyncDamage, ForceFieldEffect::SyncScaleForceField, ForceFieldEffect::SyncTime,
    Gun::RequestUpdateGun, Gun::SetupStatusGun, Gun::SyncAnimatorBool, Gun::HandleFlashlight,
    Gun::PlayAnimation, Gun::HandleFireGunStart, Gun::HandleFireGunEnd, Gun::SyncAnimatorFloat,
    Gun::SyncCurrentAmmoAndMaxAmmo,
    Player::RequestUpdateGun, Player::UpdateGunForPlayerOnline, Player::UpdateCurrentGunForPlayerOnline,
    Player::SetSkin, Player::SyncNamePlayerAndID, Player::SetDeath, Player::PlayAnimation, Player::SyncHP,
    Player::SyncSP, Player::SyncAnimatorFloat, Player::SyncAnimatorBool, Player::HandlePickupGun,
    InformationPlayer::SyncInformation, InformationPlayer::CallOwnerSyncInformation,
    InformationPlayer::SetIDSpawnPosition, InformationPlayer::SetIsBot,
    ListSpawnPosition::HandleButtonSpawnPosition,
    SpawnBullet::FireOnline, SpawnBullet::SetDamageBullet, SpawnBullet::SetDamageGrenadeGun,
    ExplodingProjectile::RequestMasterClientDestroy,
    destroyMe::RequestMasterClientDestroy,
    ParentGunItem::CallMasterClientUpdate, ParentGunItem::SetStatusGun,
    MatchNetworkManager::CreateMapDeathmatch, MatchNetworkManager::CreateMapDeathmatchFromNewMaster,
    MatchNetworkManager::CallMasterClientSetCountIDForPlayer, MatchNetworkManager::SetCountIDForPlayer,
    AI::SyncLevelAI, AI::SyncAnimationFloat, AI::SyncAnimationBool, AI::SyncPhysic>;

} // namespace bf::rpc
