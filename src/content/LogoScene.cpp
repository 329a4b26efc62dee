#include "content/LogoScene.h"

#include "content/ScreenCanvas.h"
#include "menu/BackgroundLogo.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

void BuildLogoScene(Engine& engine, Scene&) {
    GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();

    GameObject* canvas = CreateScreenCanvas(engine);

    GameObject* backgroundObject = engine.CreateGameObject("Background", &canvas->transform());
    backgroundObject->AddComponent<RectTransform>()->Stretch();
    auto* background = backgroundObject->AddComponent<Image>();

    // The logo: a rounded block with the game's name cut out of it in the ground colour.
    GameObject* logoObject = engine.CreateGameObject("Logo", &canvas->transform());
    auto* rt = logoObject->AddComponent<RectTransform>();
    rt->sizeDelta = {520, 180};
    auto* logo = logoObject->AddComponent<Image>();
    logo->sprite = Sprite::Shape(SpriteShape::RoundedRect);
    GameObject* titleObject = engine.CreateGameObject("Title", &logoObject->transform());
    titleObject->AddComponent<RectTransform>()->Stretch();
    auto* title = titleObject->AddComponent<Text>();
    title->text = "BOXFIRE";
    title->fontSize = 96;
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    title->color = Color(1.0f, 0.45f, 0.12f, 1);

    GameObject* root = engine.CreateGameObject("BackgroundLogo");
    auto* fade = root->AddComponent<BackgroundLogo>();
    fade->background = background;
    fade->logo = logo;
}

} // namespace bf
