/*
 * Keeps the colours of a surface: three names map to fixed members, and any other name goes into a
 * vector searched from the front. Reads, writes and existence checks all share that lookup.
 */
#include "platform/render/Material.h"

#include <spdlog/spdlog.h>

namespace bf {

// Self deduces as Material or const Material, so one body yields a writable or a read-only
// pointer. A pointer into extra_ lasts only until the next emplace_back.
template <class Self>
auto Material::Find(Self& self, std::string_view name) -> decltype(&self.color_) {
    if (name == "_Color")
        return &self.color_;
    if (name == "_TintColor")
        return &self.tint_;
    if (name == "_EmissionColor")
        return &self.emission_;
    for (auto& [key, value] : self.extra_)
        if (key == name)
            return &value;
    return nullptr;
}

void Material::SetColor(std::string_view name, Color value) {
    if (Color* slot = Find(*this, name))
        *slot = value;
    else
        extra_.emplace_back(std::string(name), value);
}

Color Material::GetColor(std::string_view name) const {
    if (const Color* slot = Find(*this, name))
        return *slot;
    spdlog::warn("Material has no colour property '{}'; reading black", name);
    return Color::Black();
}

bool Material::HasProperty(std::string_view name) const {
    return Find(*this, name) != nullptr;
}

Color Material::finalColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

} // namespace bf
