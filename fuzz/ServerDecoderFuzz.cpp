// libFuzzer target for what the server reads from the network: every client packet goes
// through DecodeClientMessage. Beyond "no crash, no sanitizer report", it checks what the
// server relies on:
// - a packet that decodes re-encodes, and the re-encoding decodes to the same message;
// - the relayed forms the server splices from an Rpc or a Stream decode, for clients, to
//   the same call or state with the sender in front.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/net/ByteWriter.h"
#include "platform/net/WireMessages.h"

using namespace bf;

namespace {
void Check(bool condition) {
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> packet(data, size);
    wire::ClientMessage message;
    if (!wire::DecodeClientMessage(packet, message))
        return 0;

    ByteWriter again;
    std::visit([&](const auto& m) { Check(wire::Encode(m, again)); }, message);
    wire::ClientMessage back;
    Check(wire::DecodeClientMessage(again.bytes(), back));
    Check(back == message);

    constexpr int32_t sender = -123456;
    ByteWriter relay;
    wire::ServerMessage relayed;
    if (auto* rpc = std::get_if<wire::Rpc>(&message)) {
        wire::SpliceRpcCall(packet, sender, relay);
        Check(wire::DecodeServerMessage(relay.bytes(), relayed));
        Check(std::get<wire::RpcCall>(relayed) == (wire::RpcCall{sender, rpc->viewId, rpc->method, rpc->args}));
    } else if (auto* stream = std::get_if<wire::Stream>(&message)) {
        wire::SpliceStreamRelay(packet, sender, relay);
        Check(wire::DecodeServerMessage(relay.bytes(), relayed));
        Check(std::get<wire::StreamRelay>(relayed) == (wire::StreamRelay{sender, stream->sequence, stream->entries}));
    }
    return 0;
}
