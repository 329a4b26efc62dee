#include "platform/core/FieldRegistry.h"

#include <deque>

namespace bf {

namespace {
// A deque keeps every Type where it is while later ones register, so a Builder's
// reference stays valid. Function-local: static initializers of other files may
// register before main.
std::deque<FieldRegistry::Type>& Types() {
    static std::deque<FieldRegistry::Type> types;
    return types;
}
} // namespace

FieldRegistry::Type& FieldRegistry::Replace(std::string typeName) {
    for (Type& t : Types())
        if (t.name == typeName) {
            t = Type{std::move(typeName), {}, {}};
            return t;
        }
    return Types().emplace_back(Type{std::move(typeName), {}, {}});
}

const FieldRegistry::Type* FieldRegistry::Find(std::string_view typeName) {
    for (const Type& t : Types())
        if (t.name == typeName)
            return &t;
    return nullptr;
}

std::vector<std::string> FieldRegistry::TypeNames() {
    std::vector<std::string> names;
    for (const Type& t : Types())
        names.push_back(t.name);
    return names;
}

} // namespace bf
