#pragma once
// The world bars and texts of the offline objects and enemies: bars are 1215 wide when
// full, health texts read "hp/max" with each figure in its shortest form ("1000", not
// "1000.0"), and their canvases take no touches.
#include <string>

namespace bf {

class GameObject;
class RectTransform;
class Text;

RectTransform* RectOf(GameObject* go);
Text* TextOf(GameObject* go);
// Null-safe: a missing bar is skipped.
void SetBarWidth(RectTransform* bar, float width);
std::string HealthText(float hp, float max);
void SetHealthText(Text* text, float hp, float max);
// Not interactable, blocking no raycasts, and no graphic a raycast target.
void MakeTouchTransparent(GameObject* canvas);

} // namespace bf
