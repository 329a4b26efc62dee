/*
 * Fills a fixed display scene from the shared content library: the map first, then two posed
 * figures and a free-standing rifle, and last the camera aimed at them. Each model is posed only
 * if its build returned an object, so an absent one leaves a gap and the rest is still set up.
 */
#include "content/ShowcaseScene.h"

#include "content/ContentLibrary.h"
#include "content/MapBuilder.h"
#include "content/ModelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace bf {

void BuildShowcaseScene(Engine& engine, Scene&) {
    const ContentLibrary& library = ContentLibrary::Shared();
    if (const MapData* map = library.FindMap("sample"))
        BuildMap(engine, library, *map, {.applyLighting = true, .sun = true});

    // The figure holds the rifle forward, its right arm raised.
    if (GameObject* figure = BuildFigure(engine, library, "figure")) {
        figure->transform().SetPosition({-1, 0, -9});
        figure->transform().SetEulerAngles({0, 160, 0});
        if (GameObject* arm = engine.Find("Figure/Hips/Spine/ArmR"))
            arm->transform().SetLocalEulerAngles({-80, 0, 0});
        if (GameObject* hand = engine.Find("Figure/Hips/Spine/ArmR/RightHand")) {
            // Parented to the hand, the rifle follows the arm; its 80 about x counters the arm's
            // -80.
            GameObject* rifle = BuildModel(engine, library, "rifle", &hand->transform());
            if (rifle)
                rifle->transform().SetLocalEulerAngles({80, 0, 0});
        }
    }
    // The same figure in the zombie family's palette: a look is a palette swap.
    if (GameObject* zombie = BuildFigure(engine, library, "figure", nullptr, "enemy_zombie")) {
        // Renamed before its arms are looked up by path: both figures come from the same model,
        // and only the root name tells them apart.
        zombie->SetName("Zombie");
        zombie->transform().SetPosition({-3.2f, 0, -7.5f});
        zombie->transform().SetEulerAngles({0, 130, 0});
        for (const char* arm : {"Zombie/Hips/Spine/ArmL", "Zombie/Hips/Spine/ArmR"})
            if (GameObject* a = engine.Find(arm))
                a->transform().SetLocalEulerAngles({-90, 0, 0});
    }
    if (GameObject* rifle = BuildModel(engine, library, "rifle")) {
        rifle->SetName("Rifle Display");
        rifle->transform().SetPosition({1.2f, 1.2f, -9.5f});
        rifle->transform().SetEulerAngles({0, 90, 0});
        rifle->transform().SetLocalScale({2, 2, 2});
    }

    GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetPosition({2.5f, 3.2f, -15});
    // Aimed after the camera is placed, as the direction is taken from its position.
    cameraObject->transform().LookAt(Vector3{0, 1.2f, -9});
}

} // namespace bf
