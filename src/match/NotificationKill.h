#pragma once
// One entry of the kill feed: killer, weapon icon, victim. Entries are children of the
// controller's `listNotificationKill` and stack themselves by their place among its
// children, the first at the top and the newest last, with `spacing` canvas units
// between them (the UI has no layout group). An entry takes no touches.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Image;
class Text;

class NotificationKill : public Component {
public:
    static constexpr int kMaxNameLength = 12; // characters a name shows in the feed

    std::string namePlayerKill;
    Ref<Text> namePlayerKillText;
    std::string namePlayerToBeKilled;
    Ref<Text> namePlayerToBeKilledText;
    int idGun = 0;
    Ref<Image> iconGun;
    float spacing = 4;

    // Stores the three values, writes both names and sets the icon of weapon `idGunValue`
    // from the controller's `listIconGun`.
    void SetupNotificationKill(std::string namePlayerKillValue, std::string namePlayerToBeKilledValue,
                               int idGunValue);
    // After every Update: the entry takes its place under the ones created before it.
    void LateUpdate() override;

    // A name as a peer sent it, made fit for the feed: control characters dropped, at
    // most kMaxNameLength characters.
    static std::string FeedName(std::string_view name);

    static void Expose(FieldRegistry::Builder<NotificationKill>& f);
};

} // namespace bf
