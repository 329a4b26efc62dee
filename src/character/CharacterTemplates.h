#pragma once
// The character templates: `playerGO` ("Player", a human, owned by its peer) and `botGO`
// ("Bot", the same figure with a navigation agent, a room object), entered in the
// network template table. Children of the root, in order:
//
//   0 "Figure"               the skeleton: joints, gun holders, camera anchors
//   1 "Body"                 the body renderer, hidden while blinking (the body only)
//   2 "ImmortalEffect"       the spawn-protection look, shown while blinking
//   3 "listBodyCollider"     the "Head" and "Body" hit boxes, following the joints
//   4 "Camera"               what billboards face
//   5 "Directional Light (2)", 6 "MiniMapCamera", 7 "Team1Mark", 8 "Team2Mark",
//   9 "MainAudioSource", 10 "SecondAudioSource"
//
// Under "Figure/Hips_jnt/Spine_jnt": "positionCamera", "positionFocus", "positionDeath";
// under the right hand: "listPositionGun" with one holder per weapon id.
//
// "MainCamera" is the follow component alone, which the gameplay scenes' camera starts
// from.
namespace bf {

class Engine;

void RegisterCharacterTemplates(Engine& engine);
// The exported fields of the folder's components.
void RegisterCharacterFields();

} // namespace bf
