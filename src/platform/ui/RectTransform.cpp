/*
 * Works out where UI elements lie by climbing to the outermost canvas and applying each placement
 * on the way back down. The read methods take their answer from PlacementOf, while SetPosition and
 * SetSizeWithCurrentAnchors solve the formula in Place backwards for the stored fields. No result
 * is cached, so each call costs a walk up the hierarchy.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace bf {

void RectTransform::Awake() { UISystem::Track(*this, true); }

void RectTransform::OnDestroy() { UISystem::Track(*this, false); }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// On one axis, with a parent from 0 to 200, anchors and pivot at 0.5, anchoredPosition 10 and
// sizeDelta 100, both anchors fall on 100, the pivot on 110, and the element spans 60 to 160.
Rect RectTransform::Place(const Rect& parentRect) const {
    const Vector2 anchorLo = parentRect.PointAt(anchorMin);
    const Vector2 anchorHi = parentRect.PointAt(anchorMax);
    const Vector2 size = anchorHi - anchorLo + sizeDelta;
    const Vector2 pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    const Vector2 min = pivotPoint - size * pivot;
    return {min, min + size};
}

UIPlacement RectTransform::PlacementOf(const GameObject& go) {
    // From the element up to the outermost canvas, then placed back down that chain.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    size_t rootIndex = 0;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        // Later matches overwrite earlier ones, so the outermost canvas is the one that remains.
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    UIPlacement p = root ? root->RootPlacement() : Canvas::ScreenPlacement(go.engine(), 1.0f);
    // Without a canvas the topmost object stands in for one and takes the screen's placement
    // itself.
    if (!root)
        rootIndex = chain.size() - 1;
    // The root already has its placement, so the loop starts one below it: a rootIndex of 2 visits
    // 1, then 0, which is `go`. For the root itself it does not run.
    for (size_t i = rootIndex; i-- > 0;) {
        const Transform& t = chain[i]->transform();
        p = p.Child(chain[i]->GetComponent<RectTransform>(), Vector2(t.localScale()));
    }
    return p;
}

Rect RectTransform::rect() const {
    const Rect placed = PlacementOf(gameObject()).rect;
    const Vector2 min = -placed.size() * pivot;
    return {min, min + placed.size()};
}

Rect RectTransform::worldRect() const { return PlacementOf(gameObject()).canvasRect(); }

Vector2 RectTransform::position() const {
    const UIPlacement p = PlacementOf(gameObject());
    return p.ToCanvas(p.rect.PointAt(pivot));
}

void RectTransform::SetPosition(Vector2 canvasPoint) {
    const Transform* parent = transform().parent();
    if (!parent || (GetComponent<Canvas>() && !parent->gameObject().GetComponentInParent<Canvas>()))
        return; // a root canvas is placed by its screen or its Transform
    // The element's own scale leaves its pivot in place, so only the parent's map counts.
    const UIPlacement space = PlacementOf(parent->gameObject());
    // Where the pivot is now, so that only the difference has to be added.
    const Vector2 pivotCanvas = space.ToCanvas(Place(space.rect).PointAt(pivot));
    // The difference is in canvas space and anchoredPosition in the parent's units: at scale 2, 30
    // pixels become 15 units.
    anchoredPosition += (canvasPoint - pivotCanvas) / space.scale;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const Transform* parent = transform().parent();
    const float parentSize = parent ? PlacementOf(parent->gameObject()).rect.size()[i] : 0.0f;
    // The anchors' span already provides part of the size. In a parent 400 wide with anchors 0 and
    // 1, a size of 300 stores -100.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

} // namespace bf
