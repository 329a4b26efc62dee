#pragma once
// One value that travels between peers: an RPC argument, an instantiation datum, a room
// or player property. The kinds are the ones the game's messages use, plus int and
// float arrays, which cost no more to carry.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class ByteReader;
class ByteWriter;

enum class NetType : uint8_t { Int, Float, Bool, String, Vector3, Quaternion, IntArray, FloatArray };

const char* NetTypeName(NetType type);

class NetValue {
public:
    NetValue() : value_(int32_t{0}) {}
    NetValue(int v) : value_(static_cast<int32_t>(v)) {}
    NetValue(float v) : value_(v) {}
    NetValue(double v) : value_(static_cast<float>(v)) {} // literals such as 0.4 are floats on the wire
    NetValue(bool v) : value_(v) {}
    NetValue(const char* v) : value_(std::string(v)) {}
    NetValue(std::string v) : value_(std::move(v)) {}
    NetValue(std::string_view v) : value_(std::string(v)) {}
    NetValue(Vector3 v) : value_(v) {}
    NetValue(Quaternion v) : value_(v) {}
    NetValue(std::vector<int32_t> v) : value_(std::move(v)) {}
    NetValue(std::vector<float> v) : value_(std::move(v)) {}

    NetType type() const { return static_cast<NetType>(value_.index()); }
    // The value if it holds a T, else null. T is one of int32_t, float, bool,
    // std::string, Vector3, Quaternion, std::vector<int32_t>, std::vector<float>.
    template <class T>
    const T* Get() const { return std::get_if<T>(&value_); }

    bool operator==(const NetValue& other) const;

    void Encode(ByteWriter& out) const;
    // False (and the reader poisoned) on an unknown tag, a non-finite float or an
    // oversized string or array.
    static bool Decode(ByteReader& in, NetValue& out);

private:
    std::variant<int32_t, float, bool, std::string, Vector3, Quaternion, std::vector<int32_t>,
                 std::vector<float>>
        value_;
};

} // namespace bf

#include <map>

namespace bf {
// Custom properties of a room or a player, ordered by key so that they encode alike on
// every peer.
using NetProperties = std::map<std::string, NetValue, std::less<>>;
} // namespace bf
