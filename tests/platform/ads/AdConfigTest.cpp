// The settings file: defaults, the file in the tree, and malformed files refused whole.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ads/AdConfig.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// Settings are merged over the defaults field by field, even inside a nested object such as
// fillRate.
TEST(AdConfig, AbsentFieldsKeepTheirDefaults) {
    std::string error;
    auto config = AdConfig::Parse(R"({"units":{"rewarded":"video-1"},"house":{"fillRate":{"banner":0.25}}})",
                                  "test", &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->unit(AdFormat::Rewarded), "video-1");
    // Compared with a fresh AdConfig rather than a literal, so a changed default does not break
    // the test.
    EXPECT_EQ(config->unit(AdFormat::Banner), AdConfig{}.unit(AdFormat::Banner));
    // fillRate is indexed by format. Entry 0 is the banner, set above to 0.25; entry 1 was not
    // named and stays at 1.
    EXPECT_FLOAT_EQ(config->house.fillRate[0], 0.25f);
    EXPECT_FLOAT_EQ(config->house.fillRate[1], 1.0f);
    EXPECT_FLOAT_EQ(config->house.loadDelay, AdConfig{}.house.loadDelay);
}

TEST(AdConfig, TheFileInTheTreeIsValid) {
    // Load has no error result and falls back to defaults, so the log is where a refusal shows.
    // The capture must exist before the call.
    LogCapture log;
    AdConfig config = AdConfig::Load(BOXFIRE_ADS_CONFIG);
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
    EXPECT_FALSE(config.unit(AdFormat::AppOpen).empty());
}

TEST(AdConfig, MalformedSettingsAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* message; // part of the error
    };
    // Messages begin with the path of the offending field. A key can be valid in one object and
    // refused in another: banner is accepted under fillRate but not under seconds.
    const Case cases[] = {
        {"{\"units\": ", "not valid JSON"},
        {"[]", "the top level must be an object"},
        {R"({"unit":{}})", "/unit is not a setting here (known: units, house)"},
        {R"({"units":{"banner":""}})", "/units/banner must be a non-empty string"},
        {R"({"units":{"video":"x"}})", "/units/video is not a setting here"},
        {R"({"units":"x"})", "/units must be an object"},
        {R"({"house":{"loadDelay":-1}})", "/house/loadDelay must be a number from 0 to 60, got -1"},
        {R"({"house":{"loadDelay":"1"}})", "/house/loadDelay must be a number"},
        {R"({"house":{"fillRate":{"rewarded":1.5}}})", "/house/fillRate/rewarded must be a number from 0 to 1"},
        {R"({"house":{"seconds":{"banner":3}}})", "/house/seconds/banner is not a setting here"},
        {R"({"house":{"paid":{"currency":"usd"}}})", "/house/paid/currency must be three capital letters"},
        {R"({"house":{"paid":{"valueMicros":1.5}}})", "/house/paid/valueMicros must be an integer"},
        {R"({"house":{"reward":{"amount":-2}}})", "/house/reward/amount must be a number from 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(AdConfig::Parse(c.text, "ads.json", &error));
        // rfind with position 0 can match only at the start, so this asks whether the error begins
        // with the source name given to Parse.
        EXPECT_EQ(error.rfind("ads.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AdConfig, AMissingOrRefusedFileGivesTheDefaultsAndSaysSo) {
    TempDir dir;
    LogCapture log;
    AdConfig missing = AdConfig::Load(dir / "none.json");
    EXPECT_EQ(missing.unit(AdFormat::Interstitial), AdConfig{}.unit(AdFormat::Interstitial));
    const std::string bad = dir / "bad.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. The unit is valid and the fill rate of 2 is out of range, so a parser that kept
    // the good half would return "mine".
    std::ofstream(bad) << R"({"units":{"interstitial":"mine"},"house":{"fillRate":{"appOpen":2}}})";
    AdConfig refused = AdConfig::Load(bad);
    EXPECT_EQ(refused.unit(AdFormat::Interstitial), AdConfig{}.unit(AdFormat::Interstitial)); // nothing half-read
    EXPECT_NE(log.Text().find("error ads: settings refused"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("/house/fillRate/appOpen"), std::string::npos) << log.Text();
}

} // namespace
} // namespace bf::test
