#pragma once
// Named, read-only fields of component types, for tools that inspect a running game
// (the automation driver's `objects` command). A component type registers once under a
// name, with one getter per field; nothing else about the type is reflected.
//
// A component lists its fields next to the fields, in a static Expose:
//
//     class GameManager : public Component {
//     public:
//         int statusGame = 0;
//         static void Expose(FieldRegistry::Builder<GameManager>& fields) {
//             fields.Field("statusGame", &GameManager::statusGame)   // a data member; enums read as int
//                 .Field("players", [](const GameManager& g) { return int(g.listPlayer.size()); });
//         }
//     };
//
// and its folder's one registration function (RegisterMatchFields…), called from the
// content registration, does FieldRegistry::Expose<GameManager>("GameManager"). Not from
// static initialisers: the linker drops those of static libraries that nothing else
// references. Type metadata, not game state: the registry is shared by every engine of
// the process. Registering a name again replaces its fields.
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

using FieldValue = std::variant<bool, int, float, std::string, Vector3>;

// The field kinds a getter may return, converted to a FieldValue: enums and integers
// read as int, doubles as float, character strings as std::string.
template <class R>
FieldValue ToFieldValue(R&& value) {
    using V = std::remove_cvref_t<R>;
    const V& v = value;
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, Vector3>)
        return v;
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
        return static_cast<int>(v);
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<float>(v);
    else if constexpr (std::is_convertible_v<const V&, std::string_view>)
        return std::string(std::string_view(v));
    else
        static_assert(sizeof(V) == 0, "a field must read as bool, int, float, string or Vector3");
}

class FieldRegistry {
public:
    struct Field {
        std::string name;
        std::function<FieldValue(const Component&)> get; // called only on components of the type
    };
    struct Type {
        std::string name;
        std::function<bool(const Component&)> matches; // the component is of this type (or derived)
        std::vector<Field> fields;                     // in registration order
    };

    template <class T>
    class Builder {
    public:
        // `getter` is a data member, a const member function or a callable taking const T&.
        template <class Fn>
            requires std::invocable<const Fn&, const T&>
        Builder& Field(std::string name, Fn getter) {
            type_.fields.push_back({std::move(name), [getter](const Component& c) {
                                        return ToFieldValue(std::invoke(getter, static_cast<const T&>(c)));
                                    }});
            return *this;
        }

    private:
        friend class FieldRegistry;
        explicit Builder(Type& type) : type_(type) {}
        Type& type_;
    };

    template <class T>
        requires std::derived_from<T, Component>
    static Builder<T> Register(std::string typeName) {
        Type& type = Replace(std::move(typeName));
        type.matches = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return Builder<T>(type);
    }

    // Registers T under `typeName` with the fields its static Expose declares.
    template <class T>
        requires requires(Builder<T>& fields) { T::Expose(fields); }
    static void Expose(std::string typeName) {
        Builder<T> fields = Register<T>(std::move(typeName));
        T::Expose(fields);
    }

    static const Type* Find(std::string_view typeName); // null if never registered
    static std::vector<std::string> TypeNames();        // in registration order

private:
    static Type& Replace(std::string typeName); // an empty entry under that name
};

} // namespace bf
