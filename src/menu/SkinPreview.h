#pragma once
// What the skin page asks of the preview character's look. `SkinPlayer`, in the character
// library (which the menu cannot include), derives from it and sets `Instance` as it sets
// `SkinPlayer::Instace`; until it exists every call is skipped.
#include "platform/core/Component.h"
#include "platform/core/Static.h"

namespace bf {

class SkinPreview : public Component {
public:
    static inline StaticRef<SkinPreview> Instance;

    // Shows skin `id` without wearing it.
    virtual void SetSkinPreview(int id) = 0;
    // Back to the worn skin (stored "SkinPlayer").
    virtual void SetSkinDefault() = 0;
};

} // namespace bf
