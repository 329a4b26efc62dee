#pragma once
// The menu's preview: "MenuPreview" is a small stage far below the menu's world, with
// its own light and a camera that draws into a render texture (the menu pages show it
// in a RawImage, over their opaque background). On the stage a turntable
// (ObjectRotateScale) carries the block figure: animator, FigurePoser, IKPlayer, a
// SkinPlayer wearing the stored skin (`isMainMenu`), and ShowWeapon with the 22 weapon
// models as display models in the right hand. Children of the root, in order:
//
//   0 "PreviewCamera"   the camera (its targetTexture is what the pages show)
//   1 "PreviewLight"    2 "Turntable" / "Disc", "Character"
//
// RegisterMenuPreview also installs what the weapons and skins look like (ItemLooksOf):
// the weapon icons and names, and the skins' names and portraits.
namespace bf {

class Engine;

void RegisterMenuPreview(Engine& engine);

} // namespace bf
