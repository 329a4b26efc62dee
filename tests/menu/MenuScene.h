#pragma once
// The real "MainMenu" scene on a fresh install, played the way a player does: taps go
// through the event system at the centre of the widget the path names.
#include <string>

#include <gtest/gtest.h>

#include "menu/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

namespace bf::test {

struct MenuScene : HeadlessGame {
    // Starts the menu and lets the one-second fade-in end, after which the screen takes taps.
    void Open() {
        StartMenu();
        engine->StepSeconds(1.1f);
    }
    GameObject* At(const std::string& path) {
        ObjectPath::Result found = ObjectPath::Find(*engine, path);
        EXPECT_TRUE(found) << found.error;
        return found.object;
    }
    // A finger down and up at the widget's centre, then the frame that delivers it.
    void Tap(const std::string& path) {
        GameObject* go = At(path);
        if (!go)
            return;
        Vector2 centre = go->GetComponent<RectTransform>()->worldRect().center();
        auto& events = *engine->Get<EventSystem>();
        events.PointerDown(kPointer, centre);
        events.PointerUp(kPointer, centre);
        engine->StepFrames(1);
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
