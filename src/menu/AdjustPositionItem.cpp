/*
 * Moves and resizes a weapon icon from two tables indexed by weapon id.
 */
#include "menu/AdjustPositionItem.h"

#include "platform/ui/RectTransform.h"

namespace bf {

void AdjustPositionItem::AdjustPosition(int idGun) {
    if (!icon || idGun < 0)
        return;
    const auto id = static_cast<size_t>(idGun);
    // The tables are checked separately, so an id covered by one alone changes just position or
    // size.
    if (id < listPosition.size())
        icon->anchoredPosition = listPosition[id];
    if (id < listSize.size())
        icon->sizeDelta = listSize[id];
}

void AdjustPositionItem::Expose(FieldRegistry::Builder<AdjustPositionItem>& f) {
    f.Field("placements", [](const AdjustPositionItem& a) { return static_cast<int>(a.listPosition.size()); });
}

} // namespace bf
