/*
 * Checks the wire format from single fields up to whole messages, mostly by encoding something,
 * decoding it and comparing. The sample packets feed both the round trip test and the one that
 * cuts them short, so a message added to the samples is covered by both. Other tests feed
 * hand-written bytes or oversized fields, which must be refused rather than repaired. The last two
 * cover the typed argument list and the stream, where a read of the wrong type fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/ByteReader.h"
#include "platform/net/NetArgs.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/WireLimits.h"
#include "platform/net/WireMessages.h"

namespace bf {
namespace {

// Takes ints so that hex bytes, characters and cast enum values can stand in one list without
// narrowing errors.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

TEST(ByteReader, RefusesWhatIsNotThereOrNotAllowed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The readers write into the locals below by reference. Those start unset, which does no
        // harm, as only success or failure is looked at.
        std::function<bool(ByteReader&)> read;
    };
    std::string s;
    uint32_t u;
    int32_t i;
    float f;
    bool b;
    // The over-long varint carries 7 bits per byte: four bytes fill 28 bits, leaving room for 4
    // more, and 0x1F has 5. The float cases are little-endian, so 00 00 C0 7F is 0x7FC00000, a
    // NaN. In the string and count cases the first byte is the length or count, checked against
    // the bound given to the call.
    const Case cases[] = {
        {"u32 past the end", Bytes({1, 2, 3}), [&](ByteReader& r) { return r.U32(u); }},
        {"varint without end", Bytes({0x80, 0x80}), [&](ByteReader& r) { return r.VarU32(u); }},
        {"varint over 32 bits", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x1F}), [&](ByteReader& r) { return r.VarU32(u); }},
        {"varint of six bytes", Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), [&](ByteReader& r) { return r.VarI32(i); }},
        {"NaN", Bytes({0x00, 0x00, 0xC0, 0x7F}), [&](ByteReader& r) { return r.F32(f); }},
        {"infinity", Bytes({0x00, 0x00, 0x80, 0x7F}), [&](ByteReader& r) { return r.F32(f); }},
        {"bool of 2", Bytes({2}), [&](ByteReader& r) { return r.Bool(b); }},
        {"string past its bound", Bytes({5, 'a', 'b', 'c', 'd', 'e'}), [&](ByteReader& r) { return r.String(s, 4); }},
        {"string past the end", Bytes({9, 'a'}), [&](ByteReader& r) { return r.String(s, 64); }},
        {"count past its bound", Bytes({33}), [&](ByteReader& r) { return r.Count(u, 32); }},
    };
    for (const Case& c : cases) {
        ByteReader r(c.bytes);
        EXPECT_FALSE(c.read(r)) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        // Tells a sticky failure from a single refused read, so a decoder may read several fields
        // and check once.
        uint8_t after;
        EXPECT_FALSE(r.U8(after)) << c.name << ": a failed reader stays failed";
    }
}

TEST(ByteReader, VarintsRoundTripAtTheirEdges) {
    for (int32_t v : {0, 1, -1, 63, -64, 64, 127, 128, 1 << 20, INT32_MAX, INT32_MIN}) {
        ByteWriter w;
        w.VarI32(v);
        ByteReader r(w.bytes());
        int32_t back = 0;
        ASSERT_TRUE(r.VarI32(back)) << v;
        EXPECT_EQ(back, v);
        // The reader must use up exactly the bytes written, or the next field would start in the
        // wrong place.
        EXPECT_TRUE(r.atEnd());
    }
}

// Payload for the Instantiate and Rpc samples, so both carry each of these kinds through the
// codec. The accented letter takes two bytes in UTF-8, so a length counted in letters would come
// out wrong.
std::vector<NetValue> EveryKind() {
    return {NetValue(-7), NetValue(2.5f), NetValue(true), NetValue(false), NetValue("héllo"),
            NetValue(Vector3{1, -2, 3}), NetValue(Quaternion{0.5f, 0.5f, -0.5f, 0.5f}),
            NetValue(std::vector<int32_t>{1, -2, 300000}), NetValue(std::vector<float>{0.25f, -1})};
}

// One of each message with every field off its default, so a field the codec forgot
// shows up as a difference.
std::vector<std::pair<const char*, std::vector<uint8_t>>> SampleClientPackets() {
    wire::RoomOptions options{10, false, true, {{"key", NetValue("v")}, {"n", NetValue(3)}}, {"key"}};
    std::vector<std::pair<const char*, std::vector<uint8_t>>> out;
    // Generic over the message type, so each call picks its own Encode overload. A refused sample
    // is reported by name.
    auto add = [&](const char* name, const auto& m) {
        ByteWriter w;
        EXPECT_TRUE(wire::Encode(m, w)) << name;
        out.emplace_back(name, w.bytes());
    };
    add("Hello", wire::Hello{1, "1.3", "nick"});
    add("JoinLobby", wire::JoinLobby{});
    add("JoinRandom", wire::JoinRandom{{{"key", NetValue("v")}}, 10, wire::MatchmakingMode::SerialMatching, true, options});
    add("CreateRoom", wire::CreateRoom{"room", options});
    add("LeaveRoom", wire::LeaveRoom{});
    add("SetRoomFlags", wire::SetRoomFlags{false, false});
    add("SetMaster", wire::SetMaster{3});
    add("SetPlayerProps", wire::SetPlayerProps{{{"team", NetValue(1)}}});
    add("Instantiate", wire::Instantiate{"Probe", {1000, 1001}, true, {1, 2, 3}, {0, 1, 0, 0}, EveryKind()});
    add("Destroy", wire::Destroy{1234});
    add("Rpc", wire::Rpc{wire::RpcTarget::Player, 2, 1000, "FireOnline", EveryKind()});
    // 65535 is the largest 16-bit number, and the second entry has no payload, which must survive
    // as an empty one.
    add("Stream", wire::Stream{65535, {{1000, {1, 2, 3}}, {7, {}}}});
    add("RequestViewIds", wire::RequestViewIds{});
    return out;
}

// Compares the bytes of a second encoding instead of the structs. A field lost in decoding comes
// back as its default and changes them, which is why the samples avoid defaults.
TEST(WireMessages, EveryClientMessageRoundTrips) {
    for (auto& [name, bytes] : SampleClientPackets()) {
        wire::ClientMessage decoded;
        ASSERT_TRUE(wire::DecodeClientMessage(bytes, decoded)) << name;
        ByteWriter again;
        std::visit([&](const auto& m) { wire::Encode(m, again); }, decoded);
        EXPECT_EQ(again.bytes(), bytes) << name;
    }
}

TEST(WireMessages, EveryStrictPrefixAndAnyTrailingByteIsRefused) {
    for (auto& [name, bytes] : SampleClientPackets()) {
        // Starts at 0, so the empty packet is refused as well. No message may be a valid beginning
        // of a longer one, or a cut packet would pass for a whole one.
        for (size_t n = 0; n < bytes.size(); ++n) {
            wire::ClientMessage m;
            EXPECT_FALSE(wire::DecodeClientMessage(std::span(bytes.data(), n), m)) << name << " cut at " << n;
        }
        auto longer = bytes;
        longer.push_back(0);
        wire::ClientMessage m;
        EXPECT_FALSE(wire::DecodeClientMessage(longer, m)) << name;
    }
}

// The same bytes are refused by one decoder and accepted by the other, so the refusal is about
// direction and not about a damaged packet.
TEST(WireMessages, ServerMessagesDoNotDecodeAsClientMessages) {
    ByteWriter w;
    wire::Encode(wire::Welcome{1, "boxfire"}, w);
    wire::ClientMessage c;
    EXPECT_FALSE(wire::DecodeClientMessage(w.bytes(), c));
    wire::ServerMessage s;
    ASSERT_TRUE(wire::DecodeServerMessage(w.bytes(), s));
    EXPECT_EQ(std::get<wire::Welcome>(s).serverName, "boxfire");
}

// Goes one past each limit: a 65-character method name, 33 arguments, a 1025-character string. The
// last case has exactly 32 arguments and must pass, which shows that the limit itself is allowed.
TEST(WireMessages, EncodeRefusesFieldsPastTheirBounds) {
    ByteWriter w;
    EXPECT_FALSE(wire::Encode(wire::Rpc{wire::RpcTarget::All, 0, 1, std::string(65, 'm'), {}}, w));
    // Each case starts with an empty writer, so its result does not hang on what the refused one
    // left behind.
    w.Clear();
    EXPECT_FALSE(wire::Encode(wire::Rpc{wire::RpcTarget::All, 0, 1, "m", std::vector<NetValue>(33, NetValue(1))}, w));
    w.Clear();
    EXPECT_FALSE(wire::Encode(wire::Rpc{wire::RpcTarget::All, 0, 1, "m", {NetValue(std::string(1025, 's'))}}, w));
    w.Clear();
    EXPECT_TRUE(wire::Encode(wire::Rpc{wire::RpcTarget::All, 0, 1, "m", std::vector<NetValue>(32, NetValue(1))}, w));
}

// The relay is built from the encoded packet, not from a decoded message. The decoded RpcCall
// starts with the sender, 7, and keeps view, method and arguments; the target and the player
// number 300 are not passed on.
TEST(WireMessages, RelaysSpliceTheSenderInFront) {
    wire::Rpc rpc{wire::RpcTarget::AllViaServer, 300, 1001, "SyncHP", {NetValue(42.5f)}};
    ByteWriter in, out;
    wire::Encode(rpc, in);
    wire::SpliceRpcCall(in.bytes(), 7, out);
    wire::ServerMessage m;
    ASSERT_TRUE(wire::DecodeServerMessage(out.bytes(), m));
    EXPECT_EQ(std::get<wire::RpcCall>(m), (wire::RpcCall{7, 1001, "SyncHP", {NetValue(42.5f)}}));

    wire::Stream stream{9, {{1001, {1, 2}}}};
    // Both writers still hold the Rpc, and new output would land behind it.
    in.Clear();
    out.Clear();
    wire::Encode(stream, in);
    // A negative sender has to come through as it is, and the stream's own number, 9, follows it
    // unchanged.
    wire::SpliceStreamRelay(in.bytes(), -5, out);
    ASSERT_TRUE(wire::DecodeServerMessage(out.bytes(), m));
    EXPECT_EQ(std::get<wire::StreamRelay>(m), (wire::StreamRelay{-5, 9, stream.entries}));
}

TEST(WireMessages, PropertyTablesHaveOneEncoding) {
    // Keys out of order or repeated are refused, so equal tables always compare equal.
    std::vector<uint8_t> repeated = Bytes({int(wire::MsgType::SetPlayerProps), 2, 1, 'a', 1, 2, 1, 'a', 1, 4});
    wire::ClientMessage m;
    EXPECT_FALSE(wire::DecodeClientMessage(repeated, m));
    // Differs from the refused table in one byte, the second key: 'b' comes after 'a', so the
    // order is right.
    std::vector<uint8_t> sorted = Bytes({int(wire::MsgType::SetPlayerProps), 2, 1, 'a', 1, 2, 1, 'b', 1, 4});
    EXPECT_TRUE(wire::DecodeClientMessage(sorted, m));
}

TEST(NetArgs, ReadsAreChecked) {
    NetArgs args({NetValue(3), NetValue("name"), NetValue(0.4)});
    // The count and the type at every position must agree; a matching beginning is not enough, as
    // the next line shows.
    EXPECT_TRUE(args.Matches({NetType::Int, NetType::String, NetType::Float}));
    EXPECT_FALSE(args.Matches({NetType::Int, NetType::String}));
    EXPECT_FALSE(args.Matches({NetType::Int, NetType::Int, NetType::Float}));
    int32_t i = -1;
    float f = -1;
    EXPECT_TRUE(args.Read(0, i));
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(args.Read(1, i)); // a string is not an int
    // A refused read leaves the variable as it was, so a caller can set a default beforehand.
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(args.Read(3, f)); // past the end
    EXPECT_TRUE(args.Read(2, f));
    EXPECT_FLOAT_EQ(f, 0.4f);
    // Get answers a bad index with null where Read returns false, so its result needs a check
    // before use.
    EXPECT_EQ(args.Get<std::string>(7), nullptr);
    NetType t;
    EXPECT_FALSE(args.TypeAt(3, t));
    EXPECT_EQ(args.Signature(), "int, string, float");
}

TEST(NetworkStream, ReadsBackWhatWasWrittenAndStopsAtAMismatch) {
    ByteWriter w;
    NetworkStream out(w);
    out.SendNext(Vector3{1, 2, 3});
    out.SendNext(Quaternion{1, 0, 0, 0});
    out.SendNext(7);
    ASSERT_TRUE(out.ok());

    // Built on a span the stream reads; built on a ByteWriter, as above, it writes.
    NetworkStream in{std::span<const uint8_t>(w.bytes())};
    Vector3 p;
    Quaternion q;
    ASSERT_TRUE(in.ReceiveNext(p));
    EXPECT_EQ(p, Vector3(1, 2, 3));
    // Values come back only in the order written, so the quaternion has to be read to reach the
    // int.
    ASSERT_TRUE(in.ReceiveNext(q));
    float wrong = 0;
    EXPECT_FALSE(in.ReceiveNext(wrong)); // the writer put an int
    // The type is right this time, but the failed read before it has already ended the stream.
    int32_t late = 0;
    EXPECT_FALSE(in.ReceiveNext(late));  // nothing after a mismatch
    EXPECT_FALSE(in.ok());

    // A span of length 0: the first read already finds nothing.
    NetworkStream exhausted{std::span<const uint8_t>(w.bytes().data(), 0)};
    EXPECT_FALSE(exhausted.ReceiveNext(p));
}

} // namespace
} // namespace bf
