#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace bf {

// Appends little-endian values to a growing buffer: the encoder half of the wire codec.
// Integers that are usually small (ids, counts, lengths) go as varints.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(size_t reserve) { bytes_.reserve(reserve); }

    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void U64(uint64_t v);
    void VarU32(uint32_t v);
    void VarI32(int32_t v); // zigzag, so -1 takes one byte too
    void F32(float v);
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Length-prefixed (varint) bytes; the reader bounds the length.
    void String(std::string_view s);
    void Blob(std::span<const uint8_t> data);
    void Raw(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    size_t size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace bf
