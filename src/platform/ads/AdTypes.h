#pragma once
// The small values the advertising service speaks in: formats, requests, banner sizes
// and positions, errors, paid values and rewards.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

enum class AdFormat : uint8_t { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 4;
// "banner", "interstitial", "rewarded", "appOpen": the names the configuration uses.
std::string_view AdFormatName(AdFormat format);

// What an ad request says about the app's content; providers may target by it.
struct AdRequest {
    std::vector<std::string> keywords;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
};

// A banner's size in the overlay's canvas units (a 1280 × 720 layout scaled to the
// window). The full-width kinds take their size from the canvas when laid out.
struct AdSize {
    enum class Kind : uint8_t {
        Fixed,
        FullWidthAdaptive, // full width; 10 % of the canvas height, kept within 50..90
        Smart,             // full width; 50 high (32 on a canvas under 400 high)
    };
    Kind kind = Kind::Fixed;
    float width = 320, height = 50;

    static constexpr AdSize Banner() { return {Kind::Fixed, 320, 50}; }
    static constexpr AdSize LargeBanner() { return {Kind::Fixed, 320, 100}; }
    static constexpr AdSize MediumRectangle() { return {Kind::Fixed, 300, 250}; }
    static constexpr AdSize Leaderboard() { return {Kind::Fixed, 728, 90}; }
    static constexpr AdSize FullWidthAdaptive() { return {Kind::FullWidthAdaptive, 0, 0}; }
    static constexpr AdSize Smart() { return {Kind::Smart, 0, 0}; }
    // The size on a canvas of this many units.
    Vector2 On(Vector2 canvas) const;
};

// Where a banner sits: at an edge or corner of the screen, centred, or with its top-left
// corner `offset` units right of and below the screen's top-left corner.
struct AdPosition {
    enum class Anchor : uint8_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };
    Anchor anchor = Anchor::Top;
    Vector2 offset{0, 0};

    static constexpr AdPosition At(Anchor anchor) { return {anchor, {0, 0}}; }
    static constexpr AdPosition Custom(Vector2 topLeftOffset) { return {Anchor::Custom, topLeftOffset}; }
};

enum class ScreenOrientation : uint8_t { Landscape, Portrait };

// Why a load or a show failed. Codes follow the common network convention.
struct AdError {
    enum Code : int { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, NotReady = 4, AlreadyShowing = 5 };
    int code = Internal;
    std::string message;
};

// What an impression earned the app: `valueMicros` millionths of `currencyCode`.
struct AdValue {
    enum class Precision : uint8_t { Unknown, Estimated, PublisherProvided, Precise };
    std::string currencyCode = "USD";
    int64_t valueMicros = 0;
    Precision precision = Precision::Unknown;
};

// What a rewarded video grants when watched to the end.
struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

} // namespace bf
