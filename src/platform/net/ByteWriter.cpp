/*
 * Encodes values byte by byte, lowest byte first, so the output doesn't depend on the machine's
 * byte order.
 */
#include "platform/net/ByteWriter.h"

#include <bit>
#include <cstring>

namespace bf {

void ByteWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        U8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        U8(static_cast<uint8_t>(v >> (8 * i)));
}

// 300 leaves as AC 02: the low seven bits with the high bit set, then the remaining 2.
void ByteWriter::VarU32(uint32_t v) {
    while (v >= 0x80) {
        U8(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
}

void ByteWriter::VarI32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    // The sign moves to the lowest bit: -2 becomes 0xFFFFFFFC ^ 0xFFFFFFFF = 3.
    VarU32((u << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u));
}

void ByteWriter::F32(float v) { U32(std::bit_cast<uint32_t>(v)); }

void ByteWriter::String(std::string_view s) {
    VarU32(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void ByteWriter::Blob(std::span<const uint8_t> data) {
    VarU32(static_cast<uint32_t>(data.size()));
    Raw(data);
}

} // namespace bf
