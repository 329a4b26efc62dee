/*
 * Turns a JSON text into advertising settings, or into one message saying why it was refused.
 * Parse builds the JSON tree and lets Read walk it; Read opens a Section for each nested object,
 * and the Section checks keys, types and ranges while copying values over the defaults. The first
 * broken rule throws a Refusal, which Parse catches and turns into the message. Load adds the file
 * reading and falls back to the defaults when Parse returns nothing.
 */
#include "platform/ads/AdConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace bf {

namespace {

using Json = nlohmann::json;

// Thrown inside the parser only, with the place in the file and the rule broken.
struct Refusal {
    // The two parts read as one sentence: "/house/loadDelay" and "must be a number from 0 to 60,
    // got 90".
    std::string at, rule;
};

std::string Shown(const Json& value) {
    std::string text = value.dump();
    // 37 bytes and three dots hold a long value to 40 in the message.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// One object of the file: its keys must all be known, and each read checks its type and range.
class Section {
public:
    Section(const Json& json, std::string at, const std::vector<std::string_view>& known)
        : json_(json), at_(std::move(at)) {
        if (!json_.is_object())
            throw Refusal{at_, "must be an object, got " + Shown(json_)};
        // Keys are checked before a value is read, so a misspelt key is refused instead of
        // silently leaving its default in place.
        for (auto it = json_.begin(); it != json_.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
                std::string list;
                for (std::string_view k : known)
                    list += (list.empty() ? "" : ", ") + std::string(k);
                throw Refusal{Path(it.key()), "is not a setting here (known: " + list + ")"};
            }
    }

    void String(std::string_view key, std::string& out, bool (*valid)(const std::string&), const char* rule) {
        if (const Json* v = Find(key)) {
            // The type test comes first, since `get<std::string>` throws on a value that is not a
            // string.
            if (!v->is_string() || !valid(v->get<std::string>()))
                throw Refusal{Path(key), std::string("must be ") + rule + ", got " + Shown(*v)};
            out = v->get<std::string>();
        }
    }
    template <class T>
    void Number(std::string_view key, T& out, double lo, double hi) {
        if (const Json* v = Find(key)) {
            constexpr bool integral = std::is_integral_v<T>;
            // An integer setting takes a JSON integer alone: 5 passes, 5.0 is refused.
            const bool ok = integral ? v->is_number_integer() : v->is_number();
            const double d = ok ? v->get<double>() : 0;
            if (!ok || !std::isfinite(d) || d < lo || d > hi)
                throw Refusal{Path(key), std::string("must be ") + (integral ? "an integer" : "a number") +
                                             " from " + fmt::format("{:g}", lo) + " to " + fmt::format("{:g}", hi) + ", got " +
                                             Shown(*v)};
            // The range was checked above, so the cast fits as long as `lo` and `hi` fit T.
            // Integers are read as int64_t, not through the double used for the check.
            if constexpr (integral)
                out = static_cast<T>(v->get<int64_t>());
            else
                out = static_cast<T>(d);
        }
    }
    // A nested value, or null when absent.
    const Json* Find(std::string_view key) const {
        // An absent key gives a null pointer and keeps the default. A key that holds JSON null is
        // found, and then fails the type check of whoever reads it.
        auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }
    std::string Path(std::string_view key) const { return at_ + "/" + std::string(key); }

private:
    // A reference, so the JSON tree must outlive the section.
    const Json& json_;
    std::string at_;
};

bool NonEmpty(const std::string& s) { return !s.empty() && s.size() <= 200; }
bool CurrencyCode(const std::string& s) {
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Reads one value per format named in the object; formats left out keep theirs.
template <class Read>
void PerFormat(const Section& parent, std::string_view key, std::initializer_list<AdFormat> formats, Read&& read) {
    const Json* json = parent.Find(key);
    if (!json)
        return;
    std::vector<std::string_view> names;
    for (AdFormat f : formats)
        names.push_back(AdFormatName(f));
    // The names passed in are the whole set of keys allowed here, so a format left out of
    // `formats` is refused if the file names it.
    Section s(*json, parent.Path(key), names);
    // The enum's value is the index into the settings arrays, so their order must follow AdFormat.
    for (AdFormat f : formats)
        read(s, AdFormatName(f), static_cast<int>(f));
}

void Read(const Json& json, AdConfig& config) {
    // The empty path makes the keys below it read "/units" and "/house".
    Section top(json, "", {"units", "house"});
    const std::initializer_list<AdFormat> all = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen};
    PerFormat(top, "units", all, [&](Section& s, std::string_view name, int i) {
        s.String(name, config.units[i], NonEmpty, "a non-empty string of at most 200 bytes");
    });
    const Json* houseJson = top.Find("house");
    if (!houseJson)
        return;
    Section house(*houseJson, "/house", {"loadDelay", "fillRate", "seconds", "reward", "paid"});
    HouseAdSettings& h = config.house;
    house.Number("loadDelay", h.loadDelay, 0, 60);
    PerFormat(house, "fillRate", all, [&](Section& s, std::string_view name, int i) { s.Number(name, h.fillRate[i], 0, 1); });
    // Banner is left out: a "banner" key under "seconds" is refused, and the banner's entry keeps
    // its default of 0.
    PerFormat(house, "seconds", {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen},
              [&](Section& s, std::string_view name, int i) { s.Number(name, h.seconds[i], 0, 120); });
    if (const Json* reward = house.Find("reward")) {
        Section s(*reward, house.Path("reward"), {"type", "amount"});
        s.String("type", h.reward.type, NonEmpty, "a non-empty string of at most 200 bytes");
        s.Number("amount", h.reward.amount, 0, 1e9);
    }
    if (const Json* paid = house.Find("paid")) {
        Section s(*paid, house.Path("paid"), {"currency", "valueMicros"});
        s.String("currency", h.paid.currencyCode, CurrencyCode, "three capital letters (ISO 4217)");
        s.Number("valueMicros", h.paid.valueMicros, 0, 1e12);
    }
}

} // namespace

std::optional<AdConfig> AdConfig::Parse(std::string_view text, std::string_view source, std::string* error) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        if (error)
            *error = std::string(source) + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    // Starts from the defaults and is filled in place. A refusal halfway leaves it partly written,
    // but it is local and nullopt is returned, so no caller sees the mixture.
    AdConfig config;
    try {
        Read(json, config);
    } catch (const Refusal& r) {
        // An empty path means the root itself: the text "[]" gives "the top level must be an
        // object, got []". `error` may be null when the caller needs no message.
        if (error)
            *error = std::string(source) + ": " + (r.at.empty() ? "the top level" : r.at) + " " + r.rule;
        return std::nullopt;
    }
    return config;
}

AdConfig AdConfig::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened counts as having no settings, so this is logged as information,
    // while refused contents are logged as an error.
    if (!file) {
        spdlog::info("ads: no settings file at {}; using the built-in ad units and house settings", path);
        return {};
    }
    std::stringstream text;
    // An empty file leaves `text` empty, which is not valid JSON, so it ends in the refusal below
    // and not in the missing-file case.
    text << file.rdbuf();
    std::string error;
    if (auto config = Parse(text.str(), path, &error))
        return *config;
    spdlog::error("ads: settings refused, using the built-in ones instead: {}", error);
    return {};
}

} // namespace bf
