#include "menu/CreatorPlayername.h"

#include <optional>
#include <string_view>

#include "menu/MainMenu.h"
#include "menu/SoundManager.h"
#include "platform/core/Random.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "profile/Prefs.h"

namespace bf {

namespace {

// White space other than the control characters (which are refused, not trimmed).
bool IsSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Unicode's control (Cc) and format (Cf) characters: invisible, and the direction
// overrides among them turn the rest of a kill-feed line around.
bool IsControlOrFormat(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {
        {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
        {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
        {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
        {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const Range& r : kRanges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

// The typed name without surrounding spaces, if it has 3 to 12 characters and none of
// them is a control or format character.
std::optional<std::string> ValidName(std::string_view typed) {
    std::u32string name = Utf8::Decode(typed);
    size_t begin = 0, end = name.size();
    while (begin < end && IsSpace(name[begin]))
        ++begin;
    while (end > begin && IsSpace(name[end - 1]))
        --end;
    name = name.substr(begin, end - begin);
    if (name.size() < 3 || name.size() > 12)
        return std::nullopt;
    for (char32_t c : name)
        if (IsControlOrFormat(c))
            return std::nullopt;
    return Utf8::Encode(name);
}

} // namespace

void CreatorPlayername::Start() {
    if (Prefs::Get(key::FirstPlayername))
        gameObject().SetActive(false);
}

void CreatorPlayername::OnSubmit() {
    if (!inputField)
        return;
    const std::optional<std::string> name = ValidName(inputField->text());
    if (!name)
        return;
    Prefs::Set(key::FirstPlayername, true);
    gameObject().SetActive(false);
    Accept(*name);
    SoundManager::Click();
}

void CreatorPlayername::OnCancel() {
    if (!Prefs::Get(key::FirstPlayername)) {
        Accept("PLAYER#" + std::to_string(Random::Range(0, 100000)));
        Prefs::Set(key::FirstPlayername, true);
    }
    gameObject().SetActive(false);
    SoundManager::Click();
}

void CreatorPlayername::Accept(const std::string& name) {
    Prefs::Set(key::NamePlayer, name);
    if (MainMenu::Instance && MainMenu::Instance->namePlayerText)
        MainMenu::Instance->namePlayerText->text = name;
}

} // namespace bf
