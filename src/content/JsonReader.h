#pragma once
// Reads the values of one data file and records, for each one that is missing, of the
// wrong type or out of range, a ContentError naming the file, the JSON path and the rule.
// Readers never throw and always return something usable (the default), so one pass
// reports every fault of a file; the caller refuses the file if any was found.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "platform/core/Math.h"

namespace bf {

class JsonReader {
public:
    using Json = nlohmann::json;
    // A value inside the file and its path.
    struct At {
        const Json* value;
        std::string path;
    };

    JsonReader(std::string file, std::vector<ContentError>& errors) : file_(std::move(file)), errors_(errors) {}

    const std::string& file() const { return file_; }
    void Fail(const std::string& path, std::string rule);
    size_t errorCount() const { return errors_.size(); }

    // Member `key` of the object `at`, or null when absent.
    std::optional<At> Member(const At& at, std::string_view key) const;
    // True when `at` is an object; records an error for any key outside `keys`, which
    // catches misspelt names that would otherwise be skipped in silence.
    bool Object(const At& at, std::initializer_list<std::string_view> keys);
    // The elements of the array `key` (absent reads as empty unless required).
    std::vector<At> Array(const At& at, std::string_view key, bool required = false);
    // The members of the object `key`, in file order, as (name, value).
    std::vector<std::pair<std::string, At>> Members(const At& at, std::string_view key, bool required = false);

    std::string String(const At& at, std::string_view key, bool required = true, std::string fallback = "");
    bool Bool(const At& at, std::string_view key, bool fallback);
    int Int(const At& at, std::string_view key, int fallback, int min, int max);
    // A finite number in [min, max].
    float Number(const At& at, std::string_view key, float fallback, float min = -1e6f, float max = 1e6f,
                 bool required = false);
    Vector2 Vec2(const At& at, std::string_view key, Vector2 fallback, bool required = false);
    // Three finite numbers; with `positive`, each above zero.
    Vector3 Vec3(const At& at, std::string_view key, Vector3 fallback, bool required = false, bool positive = false);
    // "#rrggbb" or "#rrggbbaa".
    Color ColorValue(const At& at, std::string_view key, Color fallback, bool required = false);
    static std::optional<Color> ParseColor(std::string_view hex);

private:
    // Member(), recording "is required" when a `required` member is absent.
    std::optional<At> Field(const At& at, std::string_view key, bool required);

    std::string file_;
    std::vector<ContentError>& errors_;
};

} // namespace bf
