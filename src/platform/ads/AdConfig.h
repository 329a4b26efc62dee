#pragma once
// The advertising service's settings: the ad unit of each format and how the house-ads
// provider behaves. They come from a JSON file (config/ads.json in the source tree) read
// once at setup; every field is optional and keeps its default when absent:
//
//     { "units": { "banner": "...", "interstitial": "...", "rewarded": "...", "appOpen": "..." },
//       "house": { "loadDelay": 1.0,
//                  "fillRate": { "banner": 1, "interstitial": 1, "rewarded": 1, "appOpen": 1 },
//                  "seconds":  { "interstitial": 5, "rewarded": 15, "appOpen": 3 },
//                  "reward":   { "type": "coins", "amount": 1 },
//                  "paid":     { "currency": "USD", "valueMicros": 0 } } }
//
// A file that is not such an object (bad JSON, an unknown key, a value of the wrong type
// or out of range) is refused whole, with a message naming the file, the place in it and
// the rule broken, and the defaults serve instead.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdTypes.h"

namespace bf {

struct HouseAdSettings {
    float loadDelay = 1.0f; // seconds of wall time from a load to its answer, 0..60
    // The share of loads that are filled, per format, 0..1; the rest fail with NoFill.
    std::array<float, kAdFormatCount> fillRate{1, 1, 1, 1};
    // How long a full-screen ad runs, per format: the seconds before an interstitial or
    // an app-open ad may be closed, the length of a rewarded video. 0..120.
    std::array<float, kAdFormatCount> seconds{0, 5, 15, 3};
    AdReward reward;
    AdValue paid{"USD", 0, AdValue::Precision::Precise}; // house ads earn nothing
};

struct AdConfig {
    std::array<std::string, kAdFormatCount> units{"house-banner", "house-interstitial", "house-rewarded",
                                                  "house-app-open"};
    HouseAdSettings house;

    const std::string& unit(AdFormat format) const { return units[static_cast<int>(format)]; }

    // The settings in `text` over the defaults, or none with `error` set; `source` names
    // the text in the message (a file path).
    static std::optional<AdConfig> Parse(std::string_view text, std::string_view source, std::string* error);
    // The file's settings. A missing file gives the defaults; a malformed one is logged
    // as an error and gives the defaults.
    static AdConfig Load(const std::string& path);
};

} // namespace bf
