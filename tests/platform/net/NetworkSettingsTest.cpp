/*
 * Checks how a server address is parsed from text and which source of it wins: the argument to
 * ApplyOverrides, then the environment variable, then the default. The second test changes the
 * environment of the whole process, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/NetworkSettings.h"

namespace bf {
namespace {

TEST(NetworkSettings, AddressesParseOrLeaveTheSettingAlone) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    // Ports 1 and 65535 are the ends of the accepted range, with 0 and 65536 just outside it.
    const Case cases[] = {
        {"10.0.0.5:7000", true, "10.0.0.5", 7000},
        {"game.example:1", true, "game.example", 1},
        {"localhost:65535", true, "localhost", 65535},
        {"host", false, "", 0},
        {":7000", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:70x", false, "", 0},
        {"host:", false, "", 0},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so a refused text must leave exactly the default address.
        NetworkSettings s;
        std::string error;
        EXPECT_EQ(s.SetAddress(c.text, &error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.host, c.host);
            EXPECT_EQ(s.port, c.port);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
            EXPECT_EQ(s.address(), "127.0.0.1:" + std::to_string(NetworkSettings::kDefaultPort));
        }
    }
}

TEST(NetworkSettings, TheFlagBeatsTheEnvironmentWhichBeatsTheDefault) {
    NetworkSettings s;
    std::string error;
    // A value inherited from the shell would hide the default.
    unsetenv(NetworkSettings::kEnvironmentVariable);
    ASSERT_TRUE(s.ApplyOverrides("", &error));
    EXPECT_EQ(s.address(), "127.0.0.1:47615");
    EXPECT_TRUE(s.isLoopback());

    setenv(NetworkSettings::kEnvironmentVariable, "192.168.1.2:5000", 1);
    ASSERT_TRUE(s.ApplyOverrides("", &error));
    EXPECT_EQ(s.address(), "192.168.1.2:5000");
    EXPECT_FALSE(s.isLoopback());
    // The variable is still set here, so the argument has to override it.
    ASSERT_TRUE(s.ApplyOverrides("127.0.0.2:6000", &error));
    EXPECT_EQ(s.address(), "127.0.0.2:6000");

    // A bad value is an error, not a silent fall back to the default, and the message names the
    // variable.
    setenv(NetworkSettings::kEnvironmentVariable, "nonsense", 1);
    EXPECT_FALSE(s.ApplyOverrides("", &error));
    EXPECT_NE(error.find("BOXFIRE_SERVER"), std::string::npos);
    unsetenv(NetworkSettings::kEnvironmentVariable);
}

} // namespace
} // namespace bf
