#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/net/NetValue.h"

namespace bf {

// The arguments of a received remote procedure call, or instantiation data. Reads are
// checked: a handler asks for the shape it expects and gets false, never an
// out-of-range read, when a peer sent something else.
//
//     if (!args.Matches({NetType::Int, NetType::Float})) return;
//     int idView = *args.Get<int32_t>(0);
//
//     int32_t idView; float value;
//     if (!args.Read(0, idView) || !args.Read(1, value)) return;
class NetArgs {
public:
    NetArgs() = default;
    explicit NetArgs(std::vector<NetValue> values) : values_(std::move(values)) {}

    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    // The type of argument i; false when there is no argument i.
    bool TypeAt(size_t i, NetType& out) const;
    bool Is(size_t i, NetType type) const { return i < values_.size() && values_[i].type() == type; }
    // Exactly these types, in this order.
    bool Matches(std::initializer_list<NetType> types) const;
    // Argument i if it is a T, else null.
    template <class T>
    const T* Get(size_t i) const { return i < values_.size() ? values_[i].Get<T>() : nullptr; }
    // Copies argument i into `out` if it is a T, else leaves `out` alone and returns false.
    template <class T>
    bool Read(size_t i, T& out) const {
        const T* v = Get<T>(i);
        if (v)
            out = *v;
        return v != nullptr;
    }
    // "int, float, string" — for log lines about a mismatched call.
    std::string Signature() const;

    const std::vector<NetValue>& values() const { return values_; }
    std::vector<NetValue>& values() { return values_; }

private:
    std::vector<NetValue> values_;
};

} // namespace bf
