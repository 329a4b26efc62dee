/*
 * Encodes room messages into byte packets and decodes packets back into message variants. Both
 * directions run the same Fields overload for a message, with a WriteArchive or a ReadArchive as
 * first argument, so the order of calls inside Fields is the wire layout. A breach of a bound is
 * recorded on the way, in WriteArchive::ok or in the ByteReader, and decides the result at the
 * end. A batch is split into parts that each decode like a packet of their own, and the splice
 * functions build relayed packets straight from received bytes, relying on the field order of Rpc
 * and Stream.
 */
#include "platform/net/WireMessages.h"

#include "platform/net/ByteReader.h"
#include "platform/net/WireLimits.h"

namespace bf::wire {

namespace {

using L = WireLimits;

// The two archives share one vocabulary, so each message's field list below is written
// once and drives both directions. Bounds are checked on both sides.
class WriteArchive {
public:
    explicit WriteArchive(ByteWriter& out) : out_(out) {}
    // Once false it stays false, because each check is ANDed with it. Writing carries on after a
    // failed check, so the bytes are meaningless unless Encode, which returns this flag, reports
    // success.
    bool ok = true;

    void U8(uint8_t v) { out_.U8(v); }
    void U16(uint16_t v) { out_.U16(v); }
    void Int(int32_t v) { out_.VarI32(v); }
    void UInt(uint32_t v) { out_.VarU32(v); }
    void Bool(bool v) { out_.Bool(v); }
    void F32(float v) { out_.F32(v); }
    void Vec3(const Vector3& v) {
        out_.F32(v.x);
        out_.F32(v.y);
        out_.F32(v.z);
    }
    // The wire order is x, y, z, w, whatever order the type declares its members in;
    // ReadArchive::Quat must match it.
    void Quat(const Quaternion& q) {
        out_.F32(q.x);
        out_.F32(q.y);
        out_.F32(q.z);
        out_.F32(q.w);
    }
    template <class E>
    void Enum(E v, E last) {
        ok = ok && static_cast<uint8_t>(v) <= static_cast<uint8_t>(last);
        out_.U8(static_cast<uint8_t>(v));
    }
    // Widened to a signed varint, since the codes run from negative ones such as -8 up to 32766.
    void Code(ErrorCode v) { out_.VarI32(static_cast<int16_t>(v)); }
    void Str(const std::string& s, size_t max) {
        ok = ok && s.size() <= max;
        out_.String(s);
    }
    void Bytes(const std::vector<uint8_t>& b, size_t max) {
        ok = ok && b.size() <= max;
        out_.Blob(b);
    }
    // Get yields null for a value of another kind, so at most one of these bounds applies. They
    // are checked here because Encode is handed only the writer and cannot reach ok.
    void Value(const NetValue& v) {
        if (const auto* s = v.Get<std::string>())
            ok = ok && s->size() <= L::kMaxStringLength;
        if (const auto* a = v.Get<std::vector<int32_t>>())
            ok = ok && a->size() <= L::kMaxArrayLength;
        if (const auto* a = v.Get<std::vector<float>>())
            ok = ok && a->size() <= L::kMaxArrayLength;
        v.Encode(out_);
    }
    template <class T, class Each>
    void List(const std::vector<T>& list, uint32_t max, Each each) {
        ok = ok && list.size() <= max;
        out_.VarU32(static_cast<uint32_t>(list.size()));
        // The callbacks take a non-const reference because ReadArchive fills the items through the
        // same lambdas; with this archive they only read.
        for (const T& item : list)
            each(const_cast<T&>(item));
    }
    // ReadArchive::Props refuses keys that are not strictly ascending, so this relies on the table
    // iterating in that order.
    void Props(const NetProperties& props) {
        ok = ok && props.size() <= L::kMaxProperties;
        out_.VarU32(static_cast<uint32_t>(props.size()));
        for (const auto& [key, value] : props) {
            Str(key, L::kMaxNameLength);
            Value(value);
        }
    }

private:
    ByteWriter& out_;
};

// Offers the same method names as WriteArchive but takes references to fill, which lets one Fields
// template compile against either. Failure is kept in the reader, so the methods return nothing
// and callers need not test each field.
class ReadArchive {
public:
    explicit ReadArchive(ByteReader& in) : in_(in) {}

    void U8(uint8_t& v) { in_.U8(v); }
    void U16(uint16_t& v) { in_.U16(v); }
    void Int(int32_t& v) { in_.VarI32(v); }
    void UInt(uint32_t& v) { in_.VarU32(v); }
    void Bool(bool& v) { in_.Bool(v); }
    void F32(float& v) { in_.F32(v); }
    void Vec3(Vector3& v) { in_.F32(v.x) && in_.F32(v.y) && in_.F32(v.z); }
    void Quat(Quaternion& q) { in_.F32(q.x) && in_.F32(q.y) && in_.F32(q.z) && in_.F32(q.w); }
    template <class E>
    void Enum(E& v, E last) {
        uint8_t raw = 0;
        // The last enumerator is the highest byte accepted: for RpcTarget, Player is 6, so 6
        // passes and 7 fails the packet. The value is still assigned after a failure, which does
        // no harm because the message is then discarded.
        if (in_.U8(raw) && raw > static_cast<uint8_t>(last))
            in_.Fail();
        v = static_cast<E>(raw);
    }
    void Code(ErrorCode& v) {
        int32_t raw = 0;
        // The range is tested before narrowing, since the cast would wrap: 65534 would otherwise
        // turn into -2 and read as InvalidOperation. A 16-bit value with no enumerator is
        // accepted.
        if (in_.VarI32(raw) && (raw < INT16_MIN || raw > INT16_MAX))
            in_.Fail();
        v = static_cast<ErrorCode>(raw);
    }
    void Str(std::string& s, size_t max) { in_.String(s, max); }
    void Bytes(std::vector<uint8_t>& b, size_t max) { in_.Blob(b, max); }
    void Value(NetValue& v) { NetValue::Decode(in_, v); }
    template <class T, class Each>
    void List(std::vector<T>& list, uint32_t max, Each each) {
        uint32_t n = 0;
        // Every element takes at least one byte: a count larger than what is left is a
        // lie, refused before it can size an allocation.
        if (!in_.Count(n, max) || n > in_.remaining()) {
            in_.Fail();
            return;
        }
        list.resize(n);
        for (T& item : list) {
            each(item);
            // The remaining items stay default-constructed; the half-filled message never reaches
            // the caller of the decoder.
            if (!in_.ok())
                return;
        }
    }
    void Props(NetProperties& props) {
        uint32_t n = 0;
        // Unlike List, nothing is sized from n: entries are added one at a time and the loop ends
        // at the first failed read, so the count needs no comparison with the bytes left.
        if (!in_.Count(n, L::kMaxProperties))
            return;
        for (uint32_t i = 0; i < n && in_.ok(); ++i) {
            std::string key;
            NetValue value;
            Str(key, L::kMaxNameLength);
            Value(value);
            // One encoding per table: keys ascending, no repeats.
            if (in_.ok() && !props.empty() && !(props.rbegin()->first < key))
                in_.Fail();
            props.emplace(std::move(key), std::move(value));
        }
    }

private:
    ByteReader& in_;
};

// --- field lists -----------------------------------------------------------------------------

template <class A, class V>
void Values(A& a, V& values) {
    a.List(values, L::kMaxArguments, [&](NetValue& v) { a.Value(v); });
}
template <class A, class V>
void ViewIdList(A& a, V& ids) {
    a.List(ids, L::kMaxViewsPerObject, [&](int32_t& id) { a.Int(id); });
}
// Shared by JoinRandom, CreateRoom and JoinedRoom, so a change here alters the layout of all
// three.
template <class A>
void Fields(A& a, RoomOptions& m) {
    a.U8(m.maxPlayers);
    a.Bool(m.isOpen);
    a.Bool(m.isVisible);
    a.Props(m.customProperties);
    a.List(m.propertiesListedInLobby, L::kMaxProperties,
           [&](std::string& key) { a.Str(key, L::kMaxNameLength); });
}
template <class A>
void Fields(A& a, PlayerInfo& m) {
    a.Int(m.actorNumber);
    a.Str(m.nickName, L::kMaxNameLength);
    a.Props(m.customProperties);
}
template <class A>
void Fields(A& a, StreamEntry& m) {
    a.Int(m.viewId);
    a.Bytes(m.state, L::kMaxStreamBytes);
}
template <class A, class E>
void StreamEntries(A& a, E& entries) {
    a.List(entries, L::kMaxStreamEntries, [&](StreamEntry& e) { Fields(a, e); });
}

// Messages without fields are the type byte alone. Their empty list still matters when decoding,
// as any byte after the type then counts as left over and fails the packet.
template <class A> void Fields(A&, JoinLobby&) {}
template <class A> void Fields(A&, LeaveRoom&) {}
template <class A> void Fields(A&, RequestViewIds&) {}
template <class A> void Fields(A&, JoinedLobby&) {}
template <class A> void Fields(A&, LeftRoom&) {}
template <class A>
void Fields(A& a, Hello& m) {
    a.U16(m.protocolVersion);
    a.Str(m.appVersion, L::kMaxVersionLength);
    a.Str(m.nickName, L::kMaxNameLength);
}
template <class A>
void Fields(A& a, JoinRandom& m) {
    a.Props(m.expectedProperties);
    a.U8(m.expectedMaxPlayers);
    a.Enum(m.mode, MatchmakingMode::RandomMatching);
    a.Bool(m.createIfNone);
    // Sent even when createIfNone is false, so the layout does not depend on the flag.
    Fields(a, m.createOptions);
}
template <class A>
void Fields(A& a, CreateRoom& m) {
    a.Str(m.name, L::kMaxNameLength);
    Fields(a, m.options);
}
template <class A>
void Fields(A& a, SetRoomFlags& m) {
    a.Bool(m.isOpen);
    a.Bool(m.isVisible);
}
template <class A> void Fields(A& a, SetMaster& m) { a.Int(m.actorNumber); }
template <class A> void Fields(A& a, SetPlayerProps& m) { a.Props(m.properties); }
template <class A>
void Fields(A& a, Instantiate& m) {
    a.Str(m.templateName, L::kMaxNameLength);
    ViewIdList(a, m.viewIds);
    a.Bool(m.roomObject);
    a.Vec3(m.position);
    a.Quat(m.rotation);
    Values(a, m.data);
}
template <class A> void Fields(A& a, Destroy& m) { a.Int(m.viewId); }
// SpliceRpcCall steps over target and targetActor by their encoded form, one byte and one varint,
// and copies the rest as the end of an RpcCall. Changing the first two fields means changing that
// function; changing the others means changing the RpcCall list alike.
template <class A>
void Fields(A& a, Rpc& m) {
    a.Enum(m.target, RpcTarget::Player);
    // Written for every target, not just Player, so the splice can skip it without looking at the
    // target.
    a.Int(m.targetActor);
    a.Int(m.viewId);
    a.Str(m.method, L::kMaxNameLength);
    Values(a, m.args);
}
// Everything here must equal what StreamRelay has after its sender, because SpliceStreamRelay
// copies it unchanged.
template <class A>
void Fields(A& a, Stream& m) {
    a.U16(m.sequence);
    StreamEntries(a, m.entries);
}
template <class A>
void Fields(A& a, Welcome& m) {
    a.U16(m.protocolVersion);
    a.Str(m.serverName, L::kMaxNameLength);
}
template <class A>
void Fields(A& a, Refused& m) {
    // ViewIds is 79, so Batch (80) and MoveToWorker (81) are refused as the request.
    a.Enum(m.request, MsgType::ViewIds);
    a.Code(m.code);
    a.Str(m.message, L::kMaxStringLength);
}
template <class A>
void Fields(A& a, JoinFailed& m) {
    a.Enum(m.request, MsgType::ViewIds);
    a.Code(m.code);
    a.Str(m.message, L::kMaxStringLength);
}
template <class A>
void Fields(A& a, JoinedRoom& m) {
    a.Str(m.roomName, L::kMaxNameLength);
    Fields(a, m.options);
    a.Int(m.localActor);
    a.Int(m.masterActor);
    a.List(m.players, L::kMaxPlayers, [&](PlayerInfo& p) { Fields(a, p); });
    a.Int(m.viewIdStart);
    a.UInt(m.viewIdCount);
    // Scene view ids lie below kFirstDynamicViewId, so that constant also bounds how many distinct
    // ones can be listed: 1000, for ids 0 to 999.
    a.List(m.destroyedSceneViews, L::kFirstDynamicViewId, [&](int32_t& id) { a.Int(id); });
}
template <class A> void Fields(A& a, PlayerJoined& m) { Fields(a, m.player); }
template <class A> void Fields(A& a, PlayerLeft& m) { a.Int(m.actorNumber); }
template <class A> void Fields(A& a, MasterChanged& m) { a.Int(m.actorNumber); }
template <class A>
void Fields(A& a, RoomFlagsChanged& m) {
    a.Bool(m.isOpen);
    a.Bool(m.isVisible);
}
template <class A>
void Fields(A& a, PlayerPropsChanged& m) {
    a.Int(m.actorNumber);
    a.Props(m.properties);
}
template <class A>
void Fields(A& a, Instantiated& m) {
    a.Int(m.creator);
    a.Int(m.owner);
    a.Str(m.templateName, L::kMaxNameLength);
    ViewIdList(a, m.viewIds);
    a.Vec3(m.position);
    a.Quat(m.rotation);
    Values(a, m.data);
}
template <class A> void Fields(A& a, Destroyed& m) { a.Int(m.viewId); }
// After sender, the fields repeat the end of the Rpc list in the same order and with the same
// bounds, as spliced packets are decoded by this list.
template <class A>
void Fields(A& a, RpcCall& m) {
    a.Int(m.sender);
    a.Int(m.viewId);
    a.Str(m.method, L::kMaxNameLength);
    Values(a, m.args);
}
template <class A>
void Fields(A& a, StreamRelay& m) {
    a.Int(m.sender);
    a.U16(m.sequence);
    StreamEntries(a, m.entries);
}
template <class A> void Fields(A& a, ClaimSeat& m) { a.UInt(m.ticket); }
template <class A>
void Fields(A& a, MoveToWorker& m) {
    a.U16(m.port);
    a.UInt(m.ticket);
}
template <class A>
void Fields(A& a, ViewIds& m) {
    a.Int(m.start);
    a.UInt(m.count);
}

// Decodes whichever alternative of the variant has the packet's type byte.
template <class Variant, size_t I = 0>
bool DecodeAlternative(MsgType type, ByteReader& in, Variant& out) {
    // The recursion walks the variant's alternatives at compile time and compares kType at run
    // time. Reaching the end means the type is not in this variant, as when a client message
    // arrives where a server message is expected.
    if constexpr (I == std::variant_size_v<Variant>) {
        return false;
    } else {
        using M = std::variant_alternative_t<I, Variant>;
        if (M::kType != type)
            return DecodeAlternative<Variant, I + 1>(type, in, out);
        M message;
        ReadArchive archive(in);
        Fields(archive, message);
        // The only check made after the fields, so atEnd has to be false for a failed reader as
        // well as for leftover bytes.
        if (!in.atEnd())
            return false;
        // The message is built aside and moved in last, so a refused packet leaves out as it was.
        out = std::move(message);
        return true;
    }
}

template <class Variant>
bool Decode(std::span<const uint8_t> packet, Variant& out) {
    // The empty check also guards the reads of packet[0] and subspan(1) below. A one-byte packet
    // is fine: it gives an empty reader, which suits messages without fields.
    if (packet.empty() || packet.size() > L::kMaxPacketBytes)
        return false;
    ByteReader in(packet.subspan(1));
    return DecodeAlternative(static_cast<MsgType>(packet[0]), in, out);
}

} // namespace

template <class M>
bool Encode(const M& message, ByteWriter& out) {
    // The writer may already hold other data, so the size limit is measured from here.
    size_t start = out.size();
    out.U8(static_cast<uint8_t>(M::kType));
    WriteArchive archive(out);
    Fields(archive, const_cast<M&>(message));
    // Fields within their own bounds can still add up to too much: 255 players with 64-byte names
    // need 16320 bytes for the name text alone, and the other bytes of each player push that past
    // 16384.
    return archive.ok && out.size() - start <= L::kMaxPacketBytes;
}

// Encode lives here beside the field lists, instantiated for every message.
#define BF_WIRE_ENCODE(M) template bool Encode<M>(const M&, ByteWriter&);
// The body of Encode is visible only in this source file, so a message missing from this list
// fails to link where it is encoded. A new message also needs a Fields overload, a place in its
// variant and a case in MsgTypeName.
BF_WIRE_ENCODE(Hello) BF_WIRE_ENCODE(JoinLobby) BF_WIRE_ENCODE(JoinRandom) BF_WIRE_ENCODE(CreateRoom) BF_WIRE_ENCODE(LeaveRoom)
BF_WIRE_ENCODE(SetRoomFlags) BF_WIRE_ENCODE(SetMaster) BF_WIRE_ENCODE(SetPlayerProps) BF_WIRE_ENCODE(Instantiate) BF_WIRE_ENCODE(Destroy)
BF_WIRE_ENCODE(Rpc) BF_WIRE_ENCODE(Stream) BF_WIRE_ENCODE(RequestViewIds) BF_WIRE_ENCODE(Welcome) BF_WIRE_ENCODE(Refused)
BF_WIRE_ENCODE(JoinedLobby) BF_WIRE_ENCODE(JoinFailed) BF_WIRE_ENCODE(JoinedRoom) BF_WIRE_ENCODE(LeftRoom) BF_WIRE_ENCODE(PlayerJoined)
BF_WIRE_ENCODE(PlayerLeft) BF_WIRE_ENCODE(MasterChanged) BF_WIRE_ENCODE(RoomFlagsChanged) BF_WIRE_ENCODE(PlayerPropsChanged) BF_WIRE_ENCODE(Instantiated)
BF_WIRE_ENCODE(Destroyed) BF_WIRE_ENCODE(RpcCall) BF_WIRE_ENCODE(StreamRelay) BF_WIRE_ENCODE(ViewIds)
BF_WIRE_ENCODE(ClaimSeat) BF_WIRE_ENCODE(MoveToWorker)
#undef BF_WIRE_ENCODE

bool DecodeClientMessage(std::span<const uint8_t> packet, ClientMessage& out) { return Decode(packet, out); }
// Batch is not an alternative of ServerMessage, so a batch packet fails here; ForEachServerMessage
// handles both kinds.
bool DecodeServerMessage(std::span<const uint8_t> packet, ServerMessage& out) { return Decode(packet, out); }

bool ForEachInBatch(std::span<const uint8_t> packet,
                    const std::function<void(std::span<const uint8_t>)>& each) {
    if (packet.empty() || packet[0] != static_cast<uint8_t>(MsgType::Batch) || packet.size() > L::kMaxPacketBytes)
        return false;
    // Check the whole frame first, so that a bad batch is refused before any of it acts.
    std::vector<std::span<const uint8_t>> parts;
    size_t at = 1;
    while (at < packet.size()) {
        ByteReader in(packet.subspan(at));
        uint32_t n = 0;
        // Refusing a zero length also guarantees that part[0] exists below.
        if (!in.VarU32(n) || n == 0 || n > in.remaining())
            return false;
        // Turns the reader's position back into an offset in the packet. In a 10-byte batch with
        // parts of 3 and 4 bytes, the first length is at 1 and its part at 2 to 4; the second
        // length is at 5 and its part at 6 to 9, which ends the loop.
        at = packet.size() - in.remaining();
        std::span<const uint8_t> part = packet.subspan(at, n);
        if (part[0] == static_cast<uint8_t>(MsgType::Batch))
            return false;
        parts.push_back(part);
        at += n;
    }
    // The parts are views into the packet, so its bytes must stay valid and unchanged until the
    // last call returns. A batch holding only the type byte has no parts and still succeeds.
    for (auto part : parts)
        each(part);
    return true;
}

int ForEachServerMessage(std::span<const uint8_t> packet, const std::function<void(ServerMessage&)>& each) {
    int bad = 0;
    auto one = [&](std::span<const uint8_t> bytes) {
        // A fresh object for each message, so the callback may move from the one it is given.
        ServerMessage m;
        if (DecodeServerMessage(bytes, m))
            each(m);
        else
            ++bad;
    };
    // An empty packet takes the single-message path, where decoding fails and counts as one bad
    // message.
    if (packet.empty() || packet[0] != static_cast<uint8_t>(MsgType::Batch))
        one(packet);
    else if (!ForEachInBatch(packet, one))
        ++bad;
    return bad;
}

void SpliceRpcCall(std::span<const uint8_t> rpcPacket, int32_t sender, ByteWriter& out) {
    // Skip the type byte, the target byte and the targetActor varint.
    size_t at = 2;
    // A set high bit means another varint byte follows. The loop stops on the last byte and the
    // increment after it steps past: targetActor 100 is zigzag 200, bytes C8 01, so at goes from 2
    // to 3 and then to 4, where viewId begins.
    while (at < rpcPacket.size() && (rpcPacket[at] & 0x80))
        ++at;
    ++at;
    out.U8(static_cast<uint8_t>(MsgType::RpcCall));
    out.VarI32(sender);
    // Keeps subspan within range when the packet ends inside the skipped fields.
    if (at < rpcPacket.size())
        out.Raw(rpcPacket.subspan(at));
}

// Stream carries no routing fields, so only its type byte is replaced and the sender put in front
// of the rest.
void SpliceStreamRelay(std::span<const uint8_t> streamPacket, int32_t sender, ByteWriter& out) {
    out.U8(static_cast<uint8_t>(MsgType::StreamRelay));
    out.VarI32(sender);
    if (!streamPacket.empty())
        out.Raw(streamPacket.subspan(1));
}

const char* MsgTypeName(MsgType type) {
    switch (type) {
    case MsgType::Hello: return "Hello";
    case MsgType::JoinLobby: return "JoinLobby";
    case MsgType::JoinRandom: return "JoinRandom";
    case MsgType::CreateRoom: return "CreateRoom";
    case MsgType::LeaveRoom: return "LeaveRoom";
    case MsgType::SetRoomFlags: return "SetRoomFlags";
    case MsgType::SetMaster: return "SetMaster";
    case MsgType::SetPlayerProps: return "SetPlayerProps";
    case MsgType::Instantiate: return "Instantiate";
    case MsgType::Destroy: return "Destroy";
    case MsgType::Rpc: return "Rpc";
    case MsgType::Stream: return "Stream";
    case MsgType::RequestViewIds: return "RequestViewIds";
    case MsgType::ClaimSeat: return "ClaimSeat";
    case MsgType::Welcome: return "Welcome";
    case MsgType::Refused: return "Refused";
    case MsgType::JoinedLobby: return "JoinedLobby";
    case MsgType::JoinFailed: return "JoinFailed";
    case MsgType::JoinedRoom: return "JoinedRoom";
    case MsgType::LeftRoom: return "LeftRoom";
    case MsgType::PlayerJoined: return "PlayerJoined";
    case MsgType::PlayerLeft: return "PlayerLeft";
    case MsgType::MasterChanged: return "MasterChanged";
    case MsgType::RoomFlagsChanged: return "RoomFlagsChanged";
    case MsgType::PlayerPropsChanged: return "PlayerPropsChanged";
    case MsgType::Instantiated: return "Instantiated";
    case MsgType::Destroyed: return "Destroyed";
    case MsgType::RpcCall: return "RpcCall";
    case MsgType::StreamRelay: return "StreamRelay";
    case MsgType::ViewIds: return "ViewIds";
    case MsgType::Batch: return "Batch";
    case MsgType::MoveToWorker: return "MoveToWorker";
    }
    // Reached by a value cast from a raw byte that has no enumerator, such as 0 or 20. With no
    // default case, a compiler can warn when a new enumerator is left out of the switch.
    return "unknown";
}

const char* RpcTargetName(RpcTarget target) {
    switch (target) {
    case RpcTarget::All: return "All";
    case RpcTarget::Others: return "Others";
    case RpcTarget::MasterClient: return "MasterClient";
    case RpcTarget::AllViaServer: return "AllViaServer";
    case RpcTarget::AllBuffered: return "AllBuffered";
    case RpcTarget::OthersBuffered: return "OthersBuffered";
    case RpcTarget::Player: return "Player";
    }
    return "unknown";
}

} // namespace bf::wire
