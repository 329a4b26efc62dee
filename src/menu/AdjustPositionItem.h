#pragma once
// Places a weapon icon inside its card: each weapon id has its own anchored position and
// size, so a long rifle and a short pistol both fill the card well. The match HUD's four
// weapon cards and the shop's detail panel and loadout summaries carry one each.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class RectTransform;

class AdjustPositionItem : public Component {
public:
    Ref<RectTransform> icon;
    std::vector<Vector2> listPosition; // anchored position by weapon id
    std::vector<Vector2> listSize;     // size by weapon id

    // The icon takes the placement of `idGun`; an id without an entry leaves it as it is.
    void AdjustPosition(int idGun);

    static void Expose(FieldRegistry::Builder<AdjustPositionItem>& f);
};

} // namespace bf
