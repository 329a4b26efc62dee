#pragma once
namespace bf {

class Engine;
class GameObject;

// A root screen canvas laid out for 1280 × 720 and scaled to the window, halfway between
// matching its width and its height, so layouts keep their proportions on phones and
// desktops alike.
GameObject* CreateScreenCanvas(Engine& engine);

} // namespace bf
