#pragma once
// One logging facility for the whole program (spdlog). Platform code logs through
// spdlog directly; this sets it up.
#include <spdlog/spdlog.h>

namespace bf {

// Sends every log line to standard error (standard output may carry a protocol) with
// the given level name: trace, debug, info, warn, error, critical or off.
void InitLogging(const std::string& level = "info");

} // namespace bf
