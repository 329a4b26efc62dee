#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bf {

// Reads what ByteWriter wrote, checking every read against the end of the buffer.
// The first failed read (past the end, a varint too long, a length over its bound)
// poisons the reader: every later read fails too and `ok()` turns false, so a decoder
// can read a whole message and test once at the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    bool U8(uint8_t& out);
    bool U16(uint16_t& out);
    bool U32(uint32_t& out);
    bool U64(uint64_t& out);
    bool VarU32(uint32_t& out);
    bool VarI32(int32_t& out);
    bool F32(float& out); // NaN and infinities are refused: no peer needs them
    bool Bool(bool& out); // only 0 and 1
    // A length-prefixed string of at most `maxLength` bytes.
    bool String(std::string& out, size_t maxLength);
    bool Blob(std::vector<uint8_t>& out, size_t maxLength);
    // A count that must not exceed `max`.
    bool Count(uint32_t& out, uint32_t max);

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && pos_ == data_.size(); }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    // Marks the reader failed, for a decoder that found a value it does not accept.
    bool Fail() { return ok_ = false; }

private:
    bool Take(size_t n, const uint8_t*& out);
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace bf
