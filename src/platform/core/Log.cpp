/*
 * Replaces spdlog's default logger; a second call would throw, because the name is already
 * registered.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace bf {

void InitLogging(const std::string& level) {
    auto logger = spdlog::stderr_color_mt("boxfire");
    logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::from_str(level));
}

} // namespace bf
