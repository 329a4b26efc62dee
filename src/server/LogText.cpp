/*
 * Escapes text byte by byte for the log, so a multi-byte UTF-8 character comes out as several \xNN
 * groups.
 */
#include "server/LogText.h"

#include <cstdio>

namespace bf {

std::string LogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative and overflow the
        // four-character escape.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out += ch;
            }
        }
    }
    return out;
}

} // namespace bf
