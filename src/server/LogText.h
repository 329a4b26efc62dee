#pragma once
#include <string>
#include <string_view>

namespace bf {

// `text` as it may go into a log line: control characters, escapes and bytes that are
// not printable ASCII become \n, \t, \xNN and so on, and a backslash is doubled, so a
// peer's name cannot forge lines or drive the operator's terminal.
std::string LogText(std::string_view text);

} // namespace bf
