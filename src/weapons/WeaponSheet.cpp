/*
 * Lays out the weapons twice on one grid: as 3D models in world units under an orthographic
 * camera, and as icons and id labels in canvas pixels. The two line up because one world unit
 * equals 120 pixels, so a change of window size, camera size or cell size must be made on both
 * sides.
 */
#include "weapons/WeaponSheet.h"

#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/MenuBuilder.h"
#include "content/ScreenCanvas.h"
#include "network/NetworkTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"
#include "profile/WeaponCatalogue.h"
#include "weapons/GunTemplates.h"

namespace bf {

// Four columns of six rows, 320 x 120 pixels a cell: the lit template on the left, its
// icon on the right. The camera is orthographic, so a cell is 2.67 x 1 units.
void BuildWeaponSheet(Engine& engine) {
    // The view is 6 units high (twice the orthographic size of 3) and 16 / 9 * 6 = 10.67 wide; a
    // quarter of that is 2.67.
    constexpr float kCellWidth = 16.0f / 9 * 6 / kWeaponSheetColumns, kCellHeight = 1;
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3;
    camera->backgroundColor = {0.16f, 0.18f, 0.22f, 1};
    cam->transform().SetPosition({0, 0, -10});
    GameObject* sun = engine.CreateGameObject("Sun");
    sun->AddComponent<Light>()->intensity = 1.1f;
    sun->transform().SetEulerAngles({35, 50, 0});

    GameObject* canvas = CreateScreenCanvas(engine);
    menukit::MenuBuilder ui(engine);
    const std::vector<Sprite> icons = GunIconSprites(*engine.Get<UISystem>());
    for (int id = 0; id < WeaponCatalogue::kWeaponCount; ++id) {
        const int column = id % kWeaponSheetColumns, row = id / kWeaponSheetColumns;
        // Id 5 is column 1, row 1: left is -5.33 + 2.67 = -2.67 and centreY is 3 - 1.5 = 1.5.
        const float left = -kCellWidth * kWeaponSheetColumns / 2 + kCellWidth * column;
        const float centreY = 3 - kCellHeight * (row + 0.5f);
        // A template that cannot be built leaves its half of the cell empty, while icon and label
        // still appear.
        if (GameObject* gun = engine.Instantiate(NetworkTemplates::Of(engine).GunTemplate(id))) {
            gun->transform().SetPosition({left + 0.45f, centreY - 0.05f, 0});
            gun->transform().SetEulerAngles({0, 90, 0});
            gun->transform().SetLocalScale({0.85f, 0.85f, 0.85f});
        }
        // Measured from the top left corner with y downwards negative: id 5 lands at (570, -180).
        GameObject* cell = ui.Rect("Icon" + std::to_string(id), canvas, {0, 1},
                                   {float(kWeaponSheetCellWidth * column + 250), float(-kWeaponSheetCellHeight * row - 60)}, {140, 70});
        Image* image = ui.Paint(cell, {1, 1, 1, 1}, SpriteShape::None);
        image->sprite = icons[id];
        image->preserveAspect = true;
        GameObject* label = ui.Rect("Id" + std::to_string(id), canvas, {0, 1},
                                    {float(kWeaponSheetCellWidth * column + 18), float(-kWeaponSheetCellHeight * row - 14)}, {30, 20});
        ui.Label("Text", label, std::to_string(id), 16);
    }
}

} // namespace bf
