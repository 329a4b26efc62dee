#pragma once
// Reads components back through the automation driver's `objects` command, as a script does.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "driver/Driver.h"

namespace bf::test {

// The exported fields of the first active object carrying `type` whose path starts with
// `under`; null when there is none.
inline nlohmann::json ActiveFields(Driver& driver, const char* type, std::string_view under = {}) {
    using nlohmann::json;
    json answer = json::parse(driver.Handle(json{{"cmd", "objects"}, {"type", type}}.dump()));
    EXPECT_TRUE(answer["ok"].get<bool>()) << type << ": " << answer.dump();
    for (const json& object : answer["objects"])
        if (object["active"].get<bool>() && object["path"].get<std::string>().starts_with(under))
            return object["fields"];
    return json();
}

} // namespace bf::test
