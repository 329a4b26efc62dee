#include "profile/ControlLayout.h"

#include "profile/Prefs.h"

namespace bf {

void ControlLayout::WriteFactoryDefaults() {
    for (const Button& b : kFactory) {
        Prefs::Set(b.defaultX, b.x);
        Prefs::Set(b.defaultY, b.y);
    }
}

void ControlLayout::CopyDefaultToCurrent() {
    for (const Button& b : kFactory) {
        Prefs::Set(b.currentX, Prefs::Get(b.defaultX));
        Prefs::Set(b.currentY, Prefs::Get(b.defaultY));
    }
}

} // namespace bf
