#pragma once
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace bf {

// Calls onClick when a pointer is released over the button it went down on, while the
// button is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

} // namespace bf
