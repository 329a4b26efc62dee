/*
 * Keeps a participant's record in step over its network view. The _RPC methods send, and the
 * receivers of the same message write the fields, so with a view a value changes when its message
 * is handled and not at the call. Awake finds the view and registers the receivers, Start arms
 * isUpdate, and the next Update does the exchange. Without a view the two setters write the field
 * directly.
 */
#include "match/InformationPlayer.h"

#include "match/MatchSpawnMap.h"
#include "match/NotificationKill.h"
#include "network/Rpc.h"
#include "network/RpcCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"

namespace bf {

namespace msg = rpc::InformationPlayer;

void InformationPlayer::Awake() {
    view_ = GetComponent<NetworkView>();
    if (!view_)
        return;
    // What the record says of its participant comes from the record's owner (the master
    // for a bot's); anyone may ask the owner to say it again.
    constexpr rpc::Sender owner = rpc::Sender::Controller;
    NetworkView& v = *view_;
    rpc::Receive<msg::SyncInformation>(v, this, &InformationPlayer::SyncInformation, owner);
    rpc::Receive<msg::CallOwnerSyncInformation>(v, this, &InformationPlayer::CallOwnerSyncInformation);
    // The limit is passed as a function, so the count can be read after the map has filled its
    // button list. With no map it is 0.
    rpc::Receive<msg::SetIDSpawnPosition>(
        v, this, &InformationPlayer::SetIDSpawnPosition,
        [this] {
            const MatchSpawnMap* map = engine().FindObjectOfType<MatchSpawnMap>();
            return map ? map->SpawnPositionCount() : 0;
        },
        owner);
    rpc::Receive<msg::SetIsBot>(v, this, &InformationPlayer::SetIsBot, owner);
}

void InformationPlayer::Start() { isUpdate = true; }

void InformationPlayer::Update() {
    if (!isUpdate || !view_)
        return;
    // Cleared before sending, so one arming leads to one exchange. Setting isUpdate again would
    // repeat it.
    isUpdate = false;
    if (view_->isMine())
        SyncInformation_RPC();
    else
        rpc::Send<msg::CallOwnerSyncInformation>(*view_);
}

// Needs view_: Update checks it first, and the receiver that also calls this is registered only
// when there is one.
void InformationPlayer::SyncInformation_RPC() { rpc::Send<msg::SyncInformation>(*view_, idPlayer, namePlayer); }

void InformationPlayer::SetIsBot_RPC(bool value) {
    if (view_)
        rpc::Send<msg::SetIsBot>(*view_, value);
    else
        isBot = value;
}

void InformationPlayer::SetIDSpawnPosition_RPC(int position) {
    if (view_)
        rpc::Send<msg::SetIDSpawnPosition>(*view_, position);
    else
        idSpawnPosition = position;
}

void InformationPlayer::SyncInformation(int, int id, const std::string& name) {
    idPlayer = id;
    // The name goes through FeedName before it is stored, so the record does not hold the text as
    // it was received.
    namePlayer = NotificationKill::FeedName(name);
}

void InformationPlayer::CallOwnerSyncInformation(int) {
    // Peers that do not own the record stay silent, so a request is answered by its owner alone.
    if (view_->isMine())
        SyncInformation_RPC();
}

void InformationPlayer::SetIDSpawnPosition(int, int id) { idSpawnPosition = id; }
void InformationPlayer::SetIsBot(int, bool value) { isBot = value; }

void InformationPlayer::Expose(FieldRegistry::Builder<InformationPlayer>& f) {
    f.Field("idPlayer", &InformationPlayer::idPlayer)
        .Field("namePlayer", &InformationPlayer::namePlayer)
        .Field("idSpawnPosition", &InformationPlayer::idSpawnPosition)
        .Field("isBot", &InformationPlayer::isBot);
}

} // namespace bf
