/*
 * Fills one entry of the kill feed and keeps it in its place. The setup writes names exactly as
 * given; cutting them to size is left to FeedName, which a caller applies beforehand. The position
 * is worked out anew each frame from the sibling index, so entries move up by themselves when an
 * earlier one goes.
 */
#include "match/NotificationKill.h"

#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace bf {

void NotificationKill::SetupNotificationKill(std::string namePlayerKillValue,
                                             std::string namePlayerToBeKilledValue, int idGunValue) {
    namePlayerKill = std::move(namePlayerKillValue);
    namePlayerToBeKilled = std::move(namePlayerToBeKilledValue);
    idGun = idGunValue;
    if (namePlayerKillText)
        namePlayerKillText->text = namePlayerKill;
    if (namePlayerToBeKilledText)
        namePlayerToBeKilledText->text = namePlayerToBeKilled;
    GameManager* match = GameManager::Instance;
    // An id without an icon leaves the sprite as it was.
    if (iconGun && match && idGun >= 0 && idGun < static_cast<int>(match->listIconGun.size()))
        iconGun->sprite = match->listIconGun[static_cast<size_t>(idGun)];
}

void NotificationKill::LateUpdate() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const float step = rect->sizeDelta.y + spacing;
    // With a height of 30 and a spacing of 4, the third entry (index 2) sits at -68.
    rect->anchoredPosition.y = -step * static_cast<float>(transform().GetSiblingIndex());
}

std::string NotificationKill::FeedName(std::string_view name) {
    std::u32string kept;
    for (char32_t c : Utf8::Decode(name)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            continue;
        // Dropped characters don't count towards the limit, and decoding first means a multi-byte
        // character is never cut in half.
        if (kept.size() == kMaxNameLength)
            break;
        kept.push_back(c);
    }
    return Utf8::Encode(kept);
}

void NotificationKill::Expose(FieldRegistry::Builder<NotificationKill>& f) {
    f.Field("namePlayerKill", &NotificationKill::namePlayerKill)
        .Field("namePlayerToBeKilled", &NotificationKill::namePlayerToBeKilled)
        .Field("idGun", &NotificationKill::idGun);
}

} // namespace bf
