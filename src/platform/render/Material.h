#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

// How a surface meets what is already drawn. Opaque writes depth; Transparent blends by
// alpha and Additive adds light, both drawn after the opaque ones, back to front.
enum class BlendMode { Opaque, Transparent, Additive };

// The look of a surface, shared by every renderer that holds it (as shared_ptr). Colour
// properties are named as in the engine's shaders:
//   "_Color"          the base colour; its alpha is the opacity of transparent surfaces
//   "_TintColor"      multiplies the base colour, alpha included (white: no tint)
//   "_EmissionColor"  light the surface gives off by itself (black: none)
// Other names can be stored and read back but do not change the picture.
class Material {
public:
    Material() = default;
    explicit Material(Color color, BlendMode mode = BlendMode::Opaque) : renderMode(mode), color_(color) {}

    BlendMode renderMode = BlendMode::Opaque;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; } // the same as SetColor("_Color", c)
    Color emission() const { return emission_; }
    Color tint() const { return tint_; }

    void SetColor(std::string_view name, Color value);
    // The property's value; a missing one reads black, with a log line.
    Color GetColor(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // Colour the shader ends with before lighting: base colour times tint.
    Color finalColor() const;

private:
    template <class Self>
    static auto Find(Self& self, std::string_view name) -> decltype(&self.color_);

    Color color_ = Color::White();
    Color tint_ = Color::White();
    Color emission_ = Color::Black();
    std::vector<std::pair<std::string, Color>> extra_;
};

} // namespace bf
