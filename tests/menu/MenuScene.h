#pragma once
// The real "MainMenu" scene on a fresh install, played the way a player does: taps go
// through the event system at the centre of the widget the path names.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "menu/SoundManager.h"
#include "platform/ads/AdService.h"
#include "platform/ads/HouseAdProvider.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

namespace bf::test {

struct MenuScene : HeadlessGame {
    MenuScene() {
        engine->Get<AdService>()->house()->SetFillRate(AdFormat::AppOpen, 0);
    }
    // Starts the menu and lets the one-second fade-in end, after which the screen takes taps.
    void Open() {
        StartMenu();
        engine->StepSeconds(1.1f);
    }
    // A profile whose first run is done, with this much to spend.
    void Balance(int money, int gem) {
        store.SetString("FirstMoney", "OK");
        store.SetString("FirstGem", "OK");
        store.SetInt("Money", money);
        store.SetInt("Gem", gem);
    }
    // A player who chose a name before, so that no name panel covers the menu.
    void Named() {
        store.SetString("FirstPlayername", "OK");
        store.SetString("NamePlayer", "TESTER");
    }
    GameObject* At(const std::string& path) {
        ObjectPath::Result found = ObjectPath::Find(*engine, path);
        EXPECT_TRUE(found) << found.error;
        return found.object;
    }
    // A finger down and up at the widget's centre, then the frame that delivers it.
    void Tap(const std::string& path) {
        if (GameObject* go = At(path))
            TapAt(go->GetComponent<RectTransform>()->worldRect().center());
    }
    void TapAt(Vector2 at) {
        auto& events = *engine->Get<EventSystem>();
        events.PointerDown(kPointer, at);
        events.PointerUp(kPointer, at);
        engine->StepFrames(1);
    }
    // A finger that goes down at the widget's centre, moves by each step in turn (screen
    // pixels) and lifts where it ended, all delivered in one frame.
    void Drag(const std::string& path, std::initializer_list<Vector2> steps) {
        GameObject* go = At(path);
        if (!go)
            return;
        Vector2 at = go->GetComponent<RectTransform>()->worldRect().center();
        auto& events = *engine->Get<EventSystem>();
        events.PointerDown(kPointer, at);
        for (Vector2 step : steps)
            events.PointerMove(kPointer, at += step);
        events.PointerUp(kPointer, at);
        engine->StepFrames(1);
    }
    // A tap on the slider at `fraction` of the way its handle travels (0 the left end,
    // 1 the right end); a little beyond either end still lands on the slider.
    void SlideTo(const std::string& path, float fraction) {
        auto* slider = Get<Slider>(path);
        if (!slider || !slider->handleRect)
            return;
        Rect area = slider->handleRect->transform().parent()->gameObject().GetComponent<RectTransform>()->worldRect();
        TapAt({area.min.x + fraction * area.size().x, area.center().y});
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* go = At(path);
        T* component = go ? go->GetComponent<T>() : nullptr;
        EXPECT_TRUE(component) << path;
        return component;
    }
    bool Interactable(const std::string& path) {
        auto* widget = Get<Selectable>(path);
        return widget && widget->IsInteractable();
    }
    std::string TextOf(const std::string& path) {
        GameObject* go = At(path);
        Text* text = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text : "<no text>";
    }
    bool Active(const std::string& path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    // Child 0 of tabs and mode buttons is their selected marker.
    bool Marked(const std::string& path) { return Active(path + "/#0"); }
    // Whether the interface click is sounding (it lasts a fraction of a second).
    bool Clicking() const {
        return SoundManager::Instance && SoundManager::Instance->audioSource &&
               SoundManager::Instance->audioSource->isPlaying();
    }

    static constexpr int kPointer = 5000;
};

} // namespace bf::test
