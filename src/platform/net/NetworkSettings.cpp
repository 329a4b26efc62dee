/*
 * Parses HOST:PORT text into the settings and layers the overrides, environment first and then
 * flag, so a later valid value replaces an earlier one. Both sources go through SetAddress, which
 * writes the fields only after every check has passed.
 */
#include "platform/net/NetworkSettings.h"

#include <charconv>
#include <cstdlib>

namespace bf {

bool NetworkSettings::SetAddress(std::string_view text, std::string* error) {
    // The last colon splits the text, so "::1:47615" gives host "::1" and port 47615.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        *error = "'" + std::string(text) + "' is not HOST:PORT";
        return false;
    }
    std::string_view portText = text.substr(colon + 1);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // The end test rejects trailing characters: "80x" parses as 80 but stops before the x.
    if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535) {
        *error = "'" + std::string(portText) + "' is not a port (1..65535)";
        return false;
    }
    host = std::string(text.substr(0, colon));
    port = static_cast<uint16_t>(value);
    return true;
}

bool NetworkSettings::ApplyOverrides(std::string_view flag, std::string* error) {
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
        std::string why;
        if (!SetAddress(env, &why)) {
            *error = std::string(kEnvironmentVariable) + ": " + why;
            return false;
        }
    }
    if (!flag.empty()) {
        std::string why;
        if (!SetAddress(flag, &why)) {
            *error = "--server: " + why;
            return false;
        }
    }
    return true;
}

bool NetworkSettings::isLoopback() const {
    return host == "localhost" || host.starts_with("127.") || host == "::1";
}

} // namespace bf
