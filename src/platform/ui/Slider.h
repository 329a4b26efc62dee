#pragma once
#include "platform/ui/IDragHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace bf {

class RectTransform;

// A value between minValue and maxValue (optionally whole numbers), set by pressing or
// dragging along the slide area: the handle's parent, else the fill's parent, else the
// slider itself. The fill stretches from the start to the value and the handle sits at
// it. onValueChanged runs whenever the value changes, from a pointer or from SetValue.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    bool useDragThreshold() const override { return false; }
    void OnLayout(bool groupsAllowInteraction) override;

private:
    float Constrain(float value) const;
    void FollowPointer(Vector2 screenPosition);

    float value_ = 0.0f;
};

} // namespace bf
