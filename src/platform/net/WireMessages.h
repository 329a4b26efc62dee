#pragma once
// The messages of the room protocol, client to server and server to client. Each packet
// is one message: a type byte, then the fields below in order (ints as zigzag varints,
// floats as 4 little-endian bytes, strings and lists length-prefixed and bounded by
// WireLimits). The client sends control, instantiation and RPC traffic reliable and
// ordered on channel 0, streams unreliable and sequenced on channel 1.
//
// A field list is written once per message, in WireMessages.cpp, and serves both the
// encoder and the decoder, so the two can never disagree.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/NetValue.h"

namespace bf::wire {

enum class MsgType : uint8_t {
    // client -> server
    Hello = 1,
    JoinLobby,
    JoinRandom,
    CreateRoom,
    LeaveRoom,
    SetRoomFlags,
    SetMaster,
    SetPlayerProps,
    Instantiate,
    Destroy,
    Rpc,
    Stream,
    RequestViewIds,
    ClaimSeat,
    // server -> client
    Welcome = 64,
    Refused,
    JoinedLobby,
    JoinFailed,
    JoinedRoom,
    LeftRoom,
    PlayerJoined,
    PlayerLeft,
    MasterChanged,
    RoomFlagsChanged,
    PlayerPropsChanged,
    Instantiated,
    Destroyed,
    RpcCall,
    StreamRelay,
    ViewIds,
    Batch, // several server messages in one packet; see ForEachInBatch
    MoveToWorker,
};

const char* MsgTypeName(MsgType type);

enum class Channel : uint8_t { Reliable = 0, Stream = 1 };
inline constexpr size_t kChannelCount = 2;

// Who receives a remote procedure call.
enum class RpcTarget : uint8_t {
    All,            // everyone; the sender runs its own at once
    Others,         // everyone but the sender
    MasterClient,   // the master client (the sender itself, at once, when it is the master)
    AllViaServer,   // everyone, the sender too, each in the order the server saw the calls
    AllBuffered,    // All, and replayed to later joiners until the view is destroyed
    OthersBuffered, // Others, and replayed likewise
    Player,         // one player, named by actor number
};
const char* RpcTargetName(RpcTarget target);

enum class MatchmakingMode : uint8_t {
    FillRoom,       // the fullest room first, so players meet soonest
    SerialMatching, // rooms in the order they were created
    RandomMatching, // any room that fits
};

// Codes of JoinFailed and Refused, for logs and for the join-failed callback.
enum class ErrorCode : int16_t {
    Ok = 0,
    NoMatchFound = 32760,
    GameFull = 32765,
    GameClosed = 32764,
    GameIdAlreadyExists = 32766,
    InvalidOperation = -2,
    NotInRoom = -3,
    NotAllowed = -4,     // authority: not the master, not the controller
    InvalidRequest = -5, // an argument out of its range
    ServerFull = -6,
    ProtocolMismatch = -7,
    TooManyRooms = -8,
};

struct RoomOptions {
    uint8_t maxPlayers = 0; // 0: as many as the server allows
    bool isOpen = true;
    bool isVisible = true;
    NetProperties customProperties;
    std::vector<std::string> propertiesListedInLobby;
    bool operator==(const RoomOptions&) const = default;
};

struct PlayerInfo {
    int32_t actorNumber = 0;
    std::string nickName;
    NetProperties customProperties;
    bool operator==(const PlayerInfo&) const = default;
};

// --- client -> server ----------------------------------------------------------------------
struct Hello {
    static constexpr MsgType kType = MsgType::Hello;
    uint16_t protocolVersion = 0;
    std::string appVersion;
    std::string nickName;
    bool operator==(const Hello&) const = default;
};
struct JoinLobby {
    static constexpr MsgType kType = MsgType::JoinLobby;
    bool operator==(const JoinLobby&) const = default;
};
struct JoinRandom {
    static constexpr MsgType kType = MsgType::JoinRandom;
    NetProperties expectedProperties;
    uint8_t expectedMaxPlayers = 0; // 0: any
    MatchmakingMode mode = MatchmakingMode::FillRoom;
    bool createIfNone = false;      // then create a room with `createOptions`, atomically
    RoomOptions createOptions;
    bool operator==(const JoinRandom&) const = default;
};
struct CreateRoom {
    static constexpr MsgType kType = MsgType::CreateRoom;
    std::string name; // empty: the server names it
    RoomOptions options;
    bool operator==(const CreateRoom&) const = default;
};
struct LeaveRoom {
    static constexpr MsgType kType = MsgType::LeaveRoom;
    bool operator==(const LeaveRoom&) const = default;
};
struct SetRoomFlags {
    static constexpr MsgType kType = MsgType::SetRoomFlags;
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const SetRoomFlags&) const = default;
};
struct SetMaster {
    static constexpr MsgType kType = MsgType::SetMaster;
    int32_t actorNumber = 0;
    bool operator==(const SetMaster&) const = default;
};
struct SetPlayerProps {
    static constexpr MsgType kType = MsgType::SetPlayerProps;
    NetProperties properties; // merged into the sender's own
    bool operator==(const SetPlayerProps&) const = default;
};
struct Instantiate {
    static constexpr MsgType kType = MsgType::Instantiate;
    std::string templateName;
    std::vector<int32_t> viewIds; // the tree's views in order, from the sender's granted ids
    bool roomObject = false;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    std::vector<NetValue> data;
    bool operator==(const Instantiate&) const = default;
};
struct Destroy {
    static constexpr MsgType kType = MsgType::Destroy;
    int32_t viewId = 0; // any view of the object
    bool operator==(const Destroy&) const = default;
};
// The routing fields come first and the call itself after, in the layout of RpcCall's
// tail, so that the server relays a call by splicing bytes rather than re-encoding it.
struct Rpc {
    static constexpr MsgType kType = MsgType::Rpc;
    RpcTarget target = RpcTarget::All;
    int32_t targetActor = 0; // for RpcTarget::Player
    int32_t viewId = 0;
    std::string method;
    std::vector<NetValue> args;
    bool operator==(const Rpc&) const = default;
};
struct StreamEntry {
    int32_t viewId = 0;
    std::vector<uint8_t> state;
    bool operator==(const StreamEntry&) const = default;
};
// Like Rpc, laid out as the tail of StreamRelay.
struct Stream {
    static constexpr MsgType kType = MsgType::Stream;
    uint16_t sequence = 0;
    std::vector<StreamEntry> entries;
    bool operator==(const Stream&) const = default;
};
struct RequestViewIds {
    static constexpr MsgType kType = MsgType::RequestViewIds;
    bool operator==(const RequestViewIds&) const = default;
};

// --- server -> client ----------------------------------------------------------------------
struct Welcome {
    static constexpr MsgType kType = MsgType::Welcome;
    uint16_t protocolVersion = 0;
    std::string serverName;
    bool operator==(const Welcome&) const = default;
};
struct Refused {
    static constexpr MsgType kType = MsgType::Refused;
    MsgType request = MsgType::Hello;
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    bool operator==(const Refused&) const = default;
};
struct JoinedLobby {
    static constexpr MsgType kType = MsgType::JoinedLobby;
    bool operator==(const JoinedLobby&) const = default;
};
struct JoinFailed {
    static constexpr MsgType kType = MsgType::JoinFailed;
    MsgType request = MsgType::JoinRandom; // JoinRandom or CreateRoom
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    bool operator==(const JoinFailed&) const = default;
};
struct JoinedRoom {
    static constexpr MsgType kType = MsgType::JoinedRoom;
    std::string roomName;
    RoomOptions options;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    std::vector<PlayerInfo> players; // join order, the joiner last
    int32_t viewIdStart = 0;         // the joiner's first block of view ids
    uint32_t viewIdCount = 0;
    std::vector<int32_t> destroyedSceneViews;
    // Followed on the same channel by an Instantiated for every live object and an
    // RpcCall for every buffered call, in the order they happened.
    bool operator==(const JoinedRoom&) const = default;
};
struct LeftRoom {
    static constexpr MsgType kType = MsgType::LeftRoom;
    bool operator==(const LeftRoom&) const = default;
};
struct PlayerJoined {
    static constexpr MsgType kType = MsgType::PlayerJoined;
    PlayerInfo player;
    bool operator==(const PlayerJoined&) const = default;
};
struct PlayerLeft {
    static constexpr MsgType kType = MsgType::PlayerLeft;
    int32_t actorNumber = 0;
    bool operator==(const PlayerLeft&) const = default;
};
struct MasterChanged {
    static constexpr MsgType kType = MsgType::MasterChanged;
    int32_t actorNumber = 0;
    bool operator==(const MasterChanged&) const = default;
};
struct RoomFlagsChanged {
    static constexpr MsgType kType = MsgType::RoomFlagsChanged;
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const RoomFlagsChanged&) const = default;
};
struct PlayerPropsChanged {
    static constexpr MsgType kType = MsgType::PlayerPropsChanged;
    int32_t actorNumber = 0;
    NetProperties properties; // the changed entries
    bool operator==(const PlayerPropsChanged&) const = default;
};
struct Instantiated {
    static constexpr MsgType kType = MsgType::Instantiated;
    int32_t creator = 0;
    int32_t owner = 0; // 0 for a room object, controlled by whoever is master
    std::string templateName;
    std::vector<int32_t> viewIds;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    std::vector<NetValue> data;
    bool operator==(const Instantiated&) const = default;
};
struct Destroyed {
    static constexpr MsgType kType = MsgType::Destroyed;
    int32_t viewId = 0;
    bool operator==(const Destroyed&) const = default;
};
struct RpcCall {
    static constexpr MsgType kType = MsgType::RpcCall;
    int32_t sender = 0;
    int32_t viewId = 0;
    std::string method;
    std::vector<NetValue> args;
    bool operator==(const RpcCall&) const = default;
};
struct StreamRelay {
    static constexpr MsgType kType = MsgType::StreamRelay;
    int32_t sender = 0;
    uint16_t sequence = 0;
    std::vector<StreamEntry> entries;
    bool operator==(const StreamRelay&) const = default;
};
struct ViewIds {
    static constexpr MsgType kType = MsgType::ViewIds;
    int32_t start = 0;
    uint32_t count = 0;
    bool operator==(const ViewIds&) const = default;
};

// A server of several workers keeps each room on one of them. A join (or a create) whose
// room is on another worker is answered with MoveToWorker: the client connects to that
// worker's port on the same host, says Hello, and claims the seat kept for it with the
// ticket; the JoinedRoom (or JoinFailed) follows there.
struct ClaimSeat {
    static constexpr MsgType kType = MsgType::ClaimSeat;
    uint32_t ticket = 0;
    bool operator==(const ClaimSeat&) const = default;
};
struct MoveToWorker {
    static constexpr MsgType kType = MsgType::MoveToWorker;
    uint16_t port = 0;
    uint32_t ticket = 0;
    bool operator==(const MoveToWorker&) const = default;
};

using ClientMessage = std::variant<Hello, JoinLobby, JoinRandom, CreateRoom, LeaveRoom, SetRoomFlags,
                                   SetMaster, SetPlayerProps, Instantiate, Destroy, Rpc, Stream,
                                   RequestViewIds, ClaimSeat>;
using ServerMessage = std::variant<Welcome, Refused, JoinedLobby, JoinFailed, JoinedRoom, LeftRoom,
                                   PlayerJoined, PlayerLeft, MasterChanged, RoomFlagsChanged,
                                   PlayerPropsChanged, Instantiated, Destroyed, RpcCall, StreamRelay,
                                   ViewIds, MoveToWorker>;

// A Batch packet: the type byte, then each message as a varint length and its bytes.
// The server sends what it has for a client once per tick, as one packet per channel,
// so that a busy room costs a datagram per client and tick rather than per message.
// Calls `each` for every message in order; false, having called it for none, when
// the packet is not a well-formed batch (a length past the end, an empty or nested
// message).
bool ForEachInBatch(std::span<const uint8_t> packet,
                    const std::function<void(std::span<const uint8_t>)>& each);

// A packet from the server: one message, or a Batch of them. Calls `each` for every
// message that decodes, in order; returns the number of those that did not (a bad batch
// frame counts as one).
int ForEachServerMessage(std::span<const uint8_t> packet, const std::function<void(ServerMessage&)>& each);

// Appends the message, type byte first. False when a field is past its bound (the
// message must not be sent: the other end would drop it); `out` is then unspecified.
template <class M>
bool Encode(const M& message, ByteWriter& out);

// One whole packet. False for an empty, unknown, truncated or oversized packet, a field
// past its bound, a value of the wrong kind, or bytes left over after the message.
bool DecodeClientMessage(std::span<const uint8_t> packet, ClientMessage& out);
bool DecodeServerMessage(std::span<const uint8_t> packet, ServerMessage& out);

// The relayed forms of a packet that decoded as Rpc or Stream, built by splicing: the
// sender's actor number goes in front of the original bytes, so the hot path copies
// rather than re-encodes.
void SpliceRpcCall(std::span<const uint8_t> rpcPacket, int32_t sender, ByteWriter& out);
void SpliceStreamRelay(std::span<const uint8_t> streamPacket, int32_t sender, ByteWriter& out);


} // namespace bf::wire
