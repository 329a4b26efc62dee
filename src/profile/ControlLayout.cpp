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

} // namespace bf
