#pragma once
// A draggable copy of one of the five layout-placed match buttons, in the control-layout
// editor. The object follows the pointer keeping the distance it was grabbed at, and
// every move is stored at once as the button's "Current..." position (its anchored
// position on the screen canvas). Nothing bounds the drag: a button moved off the screen
// is stored there, and restoring the default layout brings it back.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

struct PointerEventData;

class UIDrag : public Component {
public:
    enum class Type { Fire, Reload, Run, Aim, Jump }; // the order of ControlLayout::kFactory

    Type type = Type::Fire; // another value moves the copy but stores nothing
    float OffsetX = 0, OffsetY = 0; // object minus pointer at the start of the drag, screen pixels

    // Bound to the copy's begin-drag and drag events; the pointer is the event's.
    void BeginDrag(const PointerEventData& eventData);
    void Drag(const PointerEventData& eventData);

    static void Expose(FieldRegistry::Builder<UIDrag>& f) {
        f.Field("type", &UIDrag::type).Field("OffsetX", &UIDrag::OffsetX).Field("OffsetY", &UIDrag::OffsetY);
    }
};

} // namespace bf
