#pragma once
// The mission components on an offline root (content/OfflineRoot.h has the layout): a
// ProtectObject on each protected object (its `id` its position), a captive's animator,
// agent, poser and Captive on each captive with a Cage on its cage, a Portal on each
// spawner's portal, and a SupportProp on each supply prop ("SupportProp HP" / "Ammo").
namespace bf {

class GameObject;

void AttachMissionComponents(GameObject& root);
// A figure of the offline root made a captive: the character's animator controller and
// poser, a navigation agent, the Captive, and the Cage on its child 1.
void MakeCaptive(GameObject& captive);

} // namespace bf
