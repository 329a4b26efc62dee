#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bf {

// UTF-8 as the text widgets need it: invalid bytes decode as U+FFFD and never split a
// character.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(const std::u32string& text);
    static void Append(std::string& out, char32_t codepoint);
    static int Length(std::string_view text); // in characters
};

} // namespace bf
