/*
 * Moves button positions between the constant factory table and the stored profile. Callers pass a
 * plain index, which is range-checked before it selects a row.
 */
#include "profile/ControlLayout.h"

#include "profile/Prefs.h"

namespace bf {

void ControlLayout::WriteFactoryDefaults() {
    for (const Button& b : kFactory) {
        Prefs::Set(b.defaultX, b.x);
        Prefs::Set(b.defaultY, b.y);
    }
}

// Reads the stored defaults, not kFactory, so WriteFactoryDefaults must have run first; absent
// keys would copy as 0.
void ControlLayout::CopyDefaultToCurrent() {
    for (const Button& b : kFactory) {
        Prefs::Set(b.currentX, Prefs::Get(b.defaultX));
        Prefs::Set(b.currentY, Prefs::Get(b.defaultY));
    }
}

namespace {
bool IsButton(int type) { return type >= 0 && type < static_cast<int>(ControlLayout::kFactory.size()); }
} // namespace

std::optional<Vector2> ControlLayout::Current(int type) {
    if (!IsButton(type))
        return std::nullopt;
    const Button& b = kFactory[static_cast<size_t>(type)];
    // A profile the menu never set up (a match started directly) has the factory layout.
    if (!Prefs::Get(key::FirstCustomControl))
        return Vector2(b.x, b.y);
    return Vector2(Prefs::Get(b.currentX), Prefs::Get(b.currentY));
}

// Leaves key::FirstCustomControl untouched; Current returns the stored pair only once that flag is
// set.
void ControlLayout::SetCurrent(int type, Vector2 position) {
    if (!IsButton(type))
        return;
    const Button& b = kFactory[static_cast<size_t>(type)];
    Prefs::Set(b.currentX, position.x);
    Prefs::Set(b.currentY, position.y);
}

} // namespace bf
