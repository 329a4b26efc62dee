/*
 * Checks the count and types of a call's arguments against what a handler expects, and lists those
 * types as text.
 */
#include "platform/net/NetArgs.h"

#include <string>

namespace bf {

bool NetArgs::TypeAt(size_t i, NetType& out) const {
    if (i >= values_.size())
        return false;
    out = values_[i].type();
    return true;
}

bool NetArgs::Matches(std::initializer_list<NetType> types) const {
    // Equal counts keep values_[i++] in range below; an empty list matches only empty arguments.
    if (types.size() != values_.size())
        return false;
    size_t i = 0;
    for (NetType t : types)
        if (values_[i++].type() != t)
            return false;
    return true;
}

std::string NetArgs::Signature() const {
    std::string s;
    for (const NetValue& v : values_) {
        if (!s.empty())
            s += ", ";
        s += NetTypeName(v.type());
    }
    return s;
}

} // namespace bf
