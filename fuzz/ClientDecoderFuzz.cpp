// libFuzzer target for what a game client reads from a server it does not trust: one
// message or a batch of them, through ForEachServerMessage. Every message handed out
// must re-encode and decode to itself.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/net/ByteWriter.h"
#include "platform/net/WireMessages.h"

using namespace bf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wire::ForEachServerMessage(std::span<const uint8_t>(data, size), [](wire::ServerMessage& m) {
        ByteWriter again;
        bool encoded = std::visit([&](const auto& message) { return wire::Encode(message, again); }, m);
        wire::ServerMessage back;
        if (!encoded || !wire::DecodeServerMessage(again.bytes(), back) || !(back == m))
            std::abort();
    });
    return 0;
}
