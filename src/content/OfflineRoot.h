#pragma once
// The offline root of one arena: the object "OfflineGameplay" keeps in `listMap` at the
// map's id, built from the same map file as the arena's scene, at the origin, so it lies
// exactly over the arena's geometry. The offline mission components attach to the objects
// by these positions (world bars are 1215 x 60 canvas units on small world canvases that
// take no touches and face the camera; each holds its bar at Canvas/#0/#0/#0):
//
//   Offline <Map>
//     #0 ProtectObjects    3 protected objects, easiest first; each with a kinematic body:
//          #0 Canvas        health bar #0/#0/#0, health text #0/#1
//          #1 Trigger       trigger box on "Ignore Raycast" that zombie "AttackBox"es enter;
//                           the object's body owns it, so the object hears them
//          #2 Solid         the solid box players walk around (on the object's body, so
//                           not a navigation source)
//          #3 Generator     the looks: two intact ones, then the destroyed one (hidden)
//          #4 Glow          (a ProtectionGlow effect)
//          #5 GeneratorWreck
//     #1 Captives          6 captives, easiest first; each on the Character layer with a
//                           capsule and a kinematic body:
//          #0 Figure        the captive's figure
//          #1 Cage          solid box with a kinematic body (kept out of the navigation
//                           mesh) and its bars
//          #2 Canvas        label and image, #0/#0 and #0/#1
//     #2 Spawners          8 spawners; 0..2 the main zombie entrances, far from team 1:
//          #0 Marker        beacon and "Canvas" with its bar at #0/#0/#0
//          #1 Portal        tag "Portal", layer Enemy, its own box collider and kinematic body;
//                           Canvas: health bar #0/#0/#0, text #0/#1, wave bar #0/#2/#0;
//                           particle systems on itself and its last child, the Core, which
//                           is the part hidden on destruction
//          #2 SpawnPoint    on the navigation mesh, in front of the portal
//     #3.. SupportProp HP / SupportProp Ammo
//                           trigger box on "Ignore Raycast" with a kinematic body, bar in
//                           Canvas/#0/#0/#0; an Ammo prop's child 0 carries a sphere
//                           collider that its component removes on creation
#include <functional>

#include "content/MapData.h"

namespace bf {

class ContentLibrary;
class Engine;
class GameObject;
class Transform;
namespace menukit {
class MenuBuilder;
}

inline constexpr float kWorldBarWidth = 1215, kWorldBarHeight = 60;

// The world bars of the offline objects and enemies:
// A world canvas `height` above its parent that takes no touches and turns to the local
// player's camera; its panel is child 0.
GameObject* WorldCanvas(menukit::MenuBuilder& ui, Transform* parent, float height, Vector2 size);
// A bar as the offline components drive it: a back plate holding a fill of full width,
// pivoted at its left edge so that narrowing it empties it from the right.
void WorldBar(menukit::MenuBuilder& ui, GameObject* parent, const std::string& name, Vector2 offset, float height,
         Color color);
// No graphic on a world canvas is a raycast target.
void NoRaycastTargets(GameObject* canvas);

// The mission components (captives, cages, protected objects, portals, supply props)
// belong to the offline module, which content cannot depend on: it names here what
// "OfflineGameplay" runs on every root it builds.
using OfflineRootComponents = std::function<void(GameObject& root)>;
void SetOfflineRootComponents(Engine& engine, OfflineRootComponents attach);
// Attaches them to `root`; nothing when none were named.
void AttachOfflineRootComponents(Engine& engine, GameObject& root);

// Builds the offline root of the arena with id `mapId` (0..6) under `parent`; null, with
// a log line, when the map file was refused or has no offline section.
GameObject* BuildOfflineRoot(Engine& engine, const ContentLibrary& library, int mapId, Transform* parent = nullptr);
// The same for any map with an offline section.
GameObject* BuildOfflineRoot(Engine& engine, const ContentLibrary& library, const MapData& map,
                             Transform* parent = nullptr);

} // namespace bf
