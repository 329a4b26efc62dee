#pragma once
// "ForceField", the battle royale zone (a room object the master client creates): a
// see-through violet sphere of radius zone::kEdgeDistance drawn from both sides, so it
// shows from inside and out, at the starting scale (9, 3, 9). Child 0 "Edge" marks the
// edge zone::kEdgeDistance from the centre; child 1 "Shell" draws it. The HUD icon is
// violet while the zone waits and red while it shrinks; the tint pulses between 40 and
// 110 of 255 over 1.2 s halves on the master's screen.
namespace bf {

class Engine;

void RegisterForceFieldTemplate(Engine& engine);

} // namespace bf
