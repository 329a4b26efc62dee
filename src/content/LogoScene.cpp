#include "content/LogoScene.h"

#include "ads/AdManager.h"

#include "content/ScreenCanvas.h"
#include "content/MenuBuilder.h"
#include "menu/BackgroundLogo.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace bf {

void BuildLogoScene(Engine& engine, Scene&) {
    GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();

    GameObject* canvas = CreateScreenCanvas(engine);
    menukit::MenuBuilder ui(engine);
    // BackgroundLogo fades it from white to black, then raises it with the logo.
    Image* background = ui.Paint(ui.Fill("Background", canvas), Color::White(), SpriteShape::None);

    // The logo: a rounded block with the game's name cut out of it in the ground colour.
    GameObject* logoObject = ui.Rect("Logo", canvas, {0.5f, 0.5f}, {0, 0}, {520, 180});
    Image* logo = ui.Paint(logoObject, Color::White());
    ui.Label("Title", logoObject, "BOXFIRE", 96, TextAnchor::MiddleCenter, menukit::kLogo);

    GameObject* root = engine.CreateGameObject("BackgroundLogo");
    auto* fade = root->AddComponent<BackgroundLogo>();
    fade->background = background;
    fade->logo = logo;

    // The run's advertising controller: its first frame here loads the app-open ad that
    // the menu shows on arrival.
    engine.CreateGameObject("AdManager")->AddComponent<AdManager>();
}

} // namespace bf
