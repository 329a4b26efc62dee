/*
 * Turns parsed JSON into typed values, one key at a time. Each typed reader looks its key up
 * through Member() or Field(), checks the type before converting, and on a mismatch records an
 * error through Fail() and returns the caller's fallback. An At carries the path walked so far, so
 * an error deep in nested arrays and objects still names its place. It only points into the parsed
 * document, which must therefore outlive every At taken from it.
 */
#include "content/JsonReader.h"

#include <cmath>

#include <fmt/format.h>

namespace bf {

namespace {

// Join("/props/3", "size") gives "/props/3/size".
std::string Join(const std::string& path, std::string_view key) { return path + "/" + std::string(key); }

const char* TypeName(const nlohmann::json& v) { return v.type_name(); }

} // namespace

void JsonReader::Fail(const std::string& path, std::string rule) {
    errors_.push_back({file_, path, std::move(rule)});
}

// A value that is not an object counts as having no members, so an optional read on it falls back
// without an error; Object() is the call that reports the wrong type.
std::optional<JsonReader::At> JsonReader::Member(const At& at, std::string_view key) const {
    if (!at.value->is_object())
        return std::nullopt;
    auto it = at.value->find(key);
    if (it == at.value->end())
        return std::nullopt;
    return At{&*it, Join(at.path, key)};
}

std::optional<JsonReader::At> JsonReader::Field(const At& at, std::string_view key, bool required) {
    auto m = Member(at, key);
    // The error names the path the absent member would have had, since there is no value to point
    // at.
    if (!m && required)
        Fail(Join(at.path, key), "is required");
    return m;
}

// Unknown keys are recorded but do not change the result: it is false only for a non-object, so
// the caller can go on reading the known keys. Absent keys are not reported here; that is left to
// the readers of required values.
bool JsonReader::Object(const At& at, std::initializer_list<std::string_view> keys) {
    if (!at.value->is_object()) {
        Fail(at.path, fmt::format("must be an object, not {}", TypeName(*at.value)));
        return false;
    }
    for (auto it = at.value->begin(); it != at.value->end(); ++it) {
        bool known = false;
        for (std::string_view k : keys)
            known = known || k == it.key();
        if (!known)
            Fail(Join(at.path, it.key()), "unknown key");
    }
    return true;
}

std::vector<JsonReader::At> JsonReader::Array(const At& at, std::string_view key, bool required) {
    std::vector<At> out;
    auto m = Field(at, key, required);
    if (!m)
        return out;
    // A wrong type gives the same empty list as an absent key, but with an error recorded, so
    // callers can loop over the result either way.
    if (!m->value->is_array()) {
        Fail(m->path, fmt::format("must be an array, not {}", TypeName(*m->value)));
        return out;
    }
    // Elements are handed out unchecked, each with its index in the path, as in "/props/2".
    for (size_t i = 0; i < m->value->size(); ++i)
        out.push_back({&(*m->value)[i], m->path + "/" + std::to_string(i)});
    return out;
}

std::vector<std::pair<std::string, JsonReader::At>> JsonReader::Members(const At& at, std::string_view key,
                                                                       bool required) {
    std::vector<std::pair<std::string, At>> out;
    auto m = Field(at, key, required);
    if (!m)
        return out;
    if (!m->value->is_object()) {
        Fail(m->path, fmt::format("must be an object, not {}", TypeName(*m->value)));
        return out;
    }
    for (auto it = m->value->begin(); it != m->value->end(); ++it)
        out.push_back({it.key(), At{&it.value(), Join(m->path, it.key())}});
    return out;
}

std::string JsonReader::String(const At& at, std::string_view key, bool required, std::string fallback) {
    auto m = Field(at, key, required);
    if (!m)
        return fallback;
    // The type test has to come first, because get_ref throws on a value that is not a string. An
    // empty string is refused even where the key is optional.
    if (!m->value->is_string() || m->value->get_ref<const std::string&>().empty()) {
        Fail(m->path, "must be a non-empty string");
        return fallback;
    }
    return m->value->get<std::string>();
}

bool JsonReader::Bool(const At& at, std::string_view key, bool fallback) {
    auto m = Member(at, key);
    if (!m)
        return fallback;
    if (!m->value->is_boolean()) {
        Fail(m->path, "must be true or false");
        return fallback;
    }
    return m->value->get<bool>();
}

int JsonReader::Int(const At& at, std::string_view key, int fallback, int min, int max) {
    auto m = Member(at, key);
    if (!m)
        return fallback;
    // A number written 3.0 is stored as floating point and refused. The bounds are compared as
    // long long, before narrowing, so 5000000000 is reported instead of being cut down to some
    // int.
    if (!m->value->is_number_integer() || m->value->get<long long>() < min || m->value->get<long long>() > max) {
        Fail(m->path, fmt::format("must be a whole number from {} to {}", min, max));
        return fallback;
    }
    return m->value->get<int>();
}

float JsonReader::Number(const At& at, std::string_view key, float fallback, float min, float max, bool required) {
    auto m = Field(at, key, required);
    if (!m)
        return fallback;
    if (!m->value->is_number()) {
        Fail(m->path, fmt::format("must be a number, not {}", TypeName(*m->value)));
        return fallback;
    }
    double v = m->value->get<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < min || v > max) {
        Fail(m->path, fmt::format("must lie from {} to {}", min, max));
        return fallback;
    }
    return static_cast<float>(v);
}

Vector2 JsonReader::Vec2(const At& at, std::string_view key, Vector2 fallback, bool required) {
    auto m = Field(at, key, required);
    if (!m)
        return fallback;
    const Json& v = *m->value;
    // The size is tested before the elements because indexing a const array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Fail(m->path, "must be an array of 2 numbers");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

Vector3 JsonReader::Vec3(const At& at, std::string_view key, Vector3 fallback, bool required, bool positive) {
    auto m = Field(at, key, required);
    if (!m)
        return fallback;
    const Json& v = *m->value;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Fail(m->path, "must be an array of 3 numbers");
        return fallback;
    }
    Vector3 out{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    // Checked after the conversion to float, so a value that became infinite on the way is caught
    // too.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(out[i]) || std::fabs(out[i]) > 1e6f) {
            Fail(m->path, "must hold finite numbers");
            return fallback;
        }
    // Zero is refused as well as negative values.
    if (positive && (out.x <= 0 || out.y <= 0 || out.z <= 0)) {
        Fail(m->path, "must be above zero on every axis");
        return fallback;
    }
    return out;
}

std::optional<Color> JsonReader::ParseColor(std::string_view hex) {
    // With these two lengths, exactly three or four whole pairs follow the "#", so the pair loop
    // below never reads past the end.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
        return std::nullopt;
    // Alpha starts at 1, so the six-digit form is opaque.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
        int byte = 0;
        for (size_t j = i; j < i + 2; ++j) {
            char ch = hex[j];
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (d < 0)
                return std::nullopt;
            // The first digit of a pair is the high one: "80" gives 8 * 16 + 0 = 128, stored as
            // 128 / 255, about 0.502.
            byte = byte * 16 + d;
        }
        c[k] = static_cast<float>(byte) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

Color JsonReader::ColorValue(const At& at, std::string_view key, Color fallback, bool required) {
    auto m = Field(at, key, required);
    if (!m)
        return fallback;
    std::optional<Color> c;
    // A value that is not a string leaves `c` empty and so gets the same error as a badly written
    // colour.
    if (m->value->is_string())
        c = ParseColor(m->value->get_ref<const std::string&>());
    if (!c) {
        Fail(m->path, "must be a colour written \"#rrggbb\" or \"#rrggbbaa\"");
        return fallback;
    }
    return *c;
}

} // namespace bf
