#pragma once
// The menu with its shop pages: card paths, lists brought into view by a finger's drag,
// and the preview character.
#include <string>

#include "menu/MenuScene.h"
#include "platform/ui/ScrollRect.h"

namespace bf::test {

struct ShopScene : MenuScene {
    ShopScene() { Named(); }
    static std::string WeaponCard(bool sub, int id) {
        return std::string("Canvas/LoadoutPage/") + (sub ? "SubWeaponPage" : "MainWeaponPage") + "/List/Content/Weapon" +
               std::to_string(id);
    }
    static std::string SkinCard(int id) { return "Canvas/SkinPage/List/Content/Skin" + std::to_string(id); }
    // Drags the card's list (without its fling) until the whole card is in its window,
    // so that a tap reaches it.
    void Reveal(const std::string& card) {
        GameObject* go = At(card);
        if (!go)
            return;
        GameObject* list = &go->transform().parent()->parent()->gameObject();
        list->GetComponent<ScrollRect>()->inertia = false;
        const Rect view = list->GetComponent<RectTransform>()->worldRect();
        const Rect rect = go->GetComponent<RectTransform>()->worldRect();
        float dy = 0;
        if (rect.min.y < view.min.y)
            dy = view.min.y - rect.min.y + 12;
        else if (rect.max.y > view.max.y)
            dy = view.max.y - rect.max.y - 12;
        if (dy != 0)
            DragList(list, dy);
    }
    // A finger down on the list, moved `dy` pixels up (down when negative) and lifted.
    void DragList(GameObject* list, float dy) {
        const Rect view = list->GetComponent<RectTransform>()->worldRect();
        const Vector2 from{view.center().x, dy > 0 ? view.min.y + 6 : view.max.y - 6};
        auto& events = *engine->Get<EventSystem>();
        events.PointerDown(kPointer, from);
        events.PointerMove(kPointer, from + Vector2(0, dy / 2));
        events.PointerMove(kPointer, from + Vector2(0, dy));
        events.PointerUp(kPointer, from + Vector2(0, dy));
        engine->StepFrames(1);
    }
    void TapCard(const std::string& card, const std::string& button = "") {
        Reveal(card);
        Tap(button.empty() ? card : card + "/" + button);
    }
    bool Owned(const std::string& key) { return store.GetString(key) == "OK"; }
};

} // namespace bf::test
