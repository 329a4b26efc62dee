#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace bf {

class RectTransform;

// An on-screen stick: a pointer that goes down on its area holds it, and the offset of
// that pointer from the area's centre, over the area's radius (half its smaller side),
// is the stick's value, at most 1 long. Released, it reads 0 and the handle returns to
// the centre. One pointer holds a stick at a time, so two touches drive two sticks.
// The fire button is one too: holding it fires, dragging it turns the view.
class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    enum class AxisOptions : uint8_t { Both, Horizontal, Vertical };

    Ref<RectTransform> handle;   // moved with the value, anchored at the area's centre
    float handleRange = 1.0f;    // handle travel, as a fraction of the radius
    float deadZone = 0.0f;       // values shorter than this read 0
    AxisOptions axisOptions = AxisOptions::Both;

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vector2 Direction() const { return value_; }
    bool isPressed() const { return pointer_ != kNoPointer; }
    int pointerId() const { return pointer_; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    bool useDragThreshold() const override { return false; }
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000000;
    void Follow(Vector2 screenPosition);
    void Release();

    Vector2 value_{0, 0};
    int pointer_ = kNoPointer;
};

} // namespace bf
