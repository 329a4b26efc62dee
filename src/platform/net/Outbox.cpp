/*
 * Packs messages into one packet up to the size limit, each behind its length, and sends them in
 * the order they were added.
 */
#include "platform/net/Outbox.h"

#include "platform/net/WireLimits.h"

namespace bf {

namespace {
// Five bytes is the longest varint of a 32-bit value, at seven bits per byte.
constexpr size_t kFrame = 1 + 5; // the batch's type byte, a length varint
} // namespace

void Outbox::Add(std::span<const uint8_t> message) {
    if (bytes_.size() + kFrame + message.size() > WireLimits::kMaxPacketBytes)
        Flush();
    if (kFrame + message.size() > WireLimits::kMaxPacketBytes) {
        NetHost::Send(peer_, channel_, message, queued_);
        return;
    }
    if (count_ == 0)
        bytes_.U8(static_cast<uint8_t>(wire::MsgType::Batch));
    bytes_.VarU32(static_cast<uint32_t>(message.size()));
    bytes_.Raw(message);
    ++count_;
}

void Outbox::Flush() {
    if (count_ == 0)
        return;
    std::span<const uint8_t> packet = bytes_.bytes();
    if (count_ == 1) {
        // Skip the type byte and the length.
        size_t at = 1;
        while (packet[at] & 0x80)
            ++at;
        packet = packet.subspan(at + 1);
    }
    NetHost::Send(peer_, channel_, packet, queued_);
    Clear();
}

void Outbox::Clear() {
    bytes_.Clear();
    count_ = 0;
}

} // namespace bf
