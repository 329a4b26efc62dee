#pragma once
// A gameplay scene played from a script through the automation driver, in process: each
// request is one line of JSON as a QA script sends it, and must be answered "ok".
#include <nlohmann/json.hpp>

#include "MatchScene.h"
#include "driver/Driver.h"

namespace bf::test {

struct MatchScript : MatchScene {
    Driver driver{*engine};
    nlohmann::json Ask(const nlohmann::json& request) {
        nlohmann::json answer = nlohmann::json::parse(driver.Handle(request.dump()));
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    nlohmann::json Step(double seconds) { return Ask({{"cmd", "step"}, {"seconds", seconds}}); }
    // Every live object carrying component `type`, as `objects` lists them.
    nlohmann::json Objects(const char* type) { return Ask({{"cmd", "objects"}, {"type", type}})["objects"]; }
};

} // namespace bf::test
