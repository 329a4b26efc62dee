#pragma once
// A review sheet of the 22 weapons for a 1280 x 720 window: four columns of six rows,
// 320 x 120 pixels a cell, the lit "Guns/" template on the left of each cell and its icon
// on the right, the weapon id in the corner. Built into the active scene.
namespace bf {

class Engine;

inline constexpr int kWeaponSheetColumns = 4;
inline constexpr int kWeaponSheetCellWidth = 320, kWeaponSheetCellHeight = 120;

void BuildWeaponSheet(Engine& engine);

} // namespace bf
