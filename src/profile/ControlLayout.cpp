#include "profile/ControlLayout.h"

#include "platform/store/PlayerPrefs.h"

namespace bf {

std::string ControlLayout::Key(std::string_view layout, std::string_view button, char axis) {
    std::string key(layout);
    key += button;
    key += axis;
    return key;
}

void ControlLayout::WriteFactoryDefaults() {
    for (const Button& b : kFactory) {
        PlayerPrefs::SetFloat(Key("Default", b.name, 'X'), b.x);
        PlayerPrefs::SetFloat(Key("Default", b.name, 'Y'), b.y);
    }
}

void ControlLayout::CopyDefaultToCurrent() {
    for (const Button& b : kFactory)
        for (char axis : {'X', 'Y'})
            PlayerPrefs::SetFloat(Key("Current", b.name, axis),
                                  PlayerPrefs::GetFloat(Key("Default", b.name, axis)));
}

namespace {
bool IsButton(int type) { return type >= 0 && type < static_cast<int>(ControlLayout::kFactory.size()); }
} // namespace

std::optional<Vector2> ControlLayout::Current(int type) {
    if (!IsButton(type))
        return std::nullopt;
    const std::string_view name = kFactory[static_cast<size_t>(type)].name;
    return Vector2(PlayerPrefs::GetFloat(Key("Current", name, 'X')), PlayerPrefs::GetFloat(Key("Current", name, 'Y')));
}

void ControlLayout::SetCurrent(int type, Vector2 position) {
    if (!IsButton(type))
        return;
    const std::string_view name = kFactory[static_cast<size_t>(type)].name;
    PlayerPrefs::SetFloat(Key("Current", name, 'X'), position.x);
    PlayerPrefs::SetFloat(Key("Current", name, 'Y'), position.y);
}

} // namespace bf
