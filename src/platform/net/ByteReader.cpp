/*
 * Decodes little-endian numbers, varints and length-prefixed bytes from a span it does not own.
 * Every read ends up in Take, which checks the bytes left and alone moves the position.
 */
#include "platform/net/ByteReader.h"

#include <bit>
#include <cmath>

namespace bf {

// Compares with what is left instead of adding n to the position, a sum that could wrap. The
// position never passes the end, so the subtraction can't.
bool ByteReader::Take(size_t n, const uint8_t*& out) {
    if (!ok_ || data_.size() - pos_ < n)
        return Fail();
    out = data_.data() + pos_;
    pos_ += n;
    return true;
}

bool ByteReader::U8(uint8_t& out) {
    const uint8_t* p;
    if (!Take(1, p))
        return false;
    out = p[0];
    return true;
}

bool ByteReader::U16(uint16_t& out) {
    const uint8_t* p;
    if (!Take(2, p))
        return false;
    out = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool ByteReader::U32(uint32_t& out) {
    const uint8_t* p;
    if (!Take(4, p))
        return false;
    out = 0;
    for (int i = 0; i < 4; ++i)
        out |= static_cast<uint32_t>(p[i]) << (8 * i);
    return true;
}

bool ByteReader::U64(uint64_t& out) {
    const uint8_t* p;
    if (!Take(8, p))
        return false;
    out = 0;
    for (int i = 0; i < 8; ++i)
        out |= static_cast<uint64_t>(p[i]) << (8 * i);
    return true;
}

// Seven bits per byte, lowest group first, with the high bit meaning more follow: AC 02 is 0x2C +
// (2 << 7) = 300.
bool ByteReader::VarU32(uint32_t& out) {
    uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b;
        if (!U8(b))
            return false;
        // The fifth byte may only carry the top four bits.
        if (shift == 28 && b > 0x0F)
            return Fail();
        v |= static_cast<uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) {
            out = v;
            return true;
        }
    }
    return Fail();
}

bool ByteReader::VarI32(int32_t& out) {
    uint32_t u;
    if (!VarU32(u))
        return false;
    // Undoes zigzag: the low bit becomes a mask of all zeros or all ones, so 3 gives 1 ^
    // 0xFFFFFFFF = -2.
    out = static_cast<int32_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

bool ByteReader::F32(float& out) {
    uint32_t bits;
    if (!U32(bits))
        return false;
    float v = std::bit_cast<float>(bits);
    if (!std::isfinite(v))
        return Fail();
    out = v;
    return true;
}

bool ByteReader::Bool(bool& out) {
    uint8_t b;
    if (!U8(b))
        return false;
    if (b > 1)
        return Fail();
    out = b == 1;
    return true;
}

bool ByteReader::Count(uint32_t& out, uint32_t max) {
    if (!VarU32(out))
        return false;
    // Fail returns false, so a count over the bound also poisons the reader; `out` already holds
    // it by then.
    return out <= max || Fail();
}

bool ByteReader::String(std::string& out, size_t maxLength) {
    uint32_t n;
    const uint8_t* p;
    // Bound and remaining bytes are both checked before anything is allocated.
    if (!Count(n, static_cast<uint32_t>(maxLength)) || !Take(n, p))
        return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    return true;
}

bool ByteReader::Blob(std::vector<uint8_t>& out, size_t maxLength) {
    uint32_t n;
    const uint8_t* p;
    if (!Count(n, static_cast<uint32_t>(maxLength)) || !Take(n, p))
        return false;
    out.assign(p, p + n);
    return true;
}

} // namespace bf
