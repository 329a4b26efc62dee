// Every page and panel of the menu laid out at the reference 16:9 screen and at a 19.5:9
// phone: no text runs out of its rect, no two widgets a finger can press overlap, and
// none of them leaves the screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu/MenuScene.h"
#include "platform/input/Screen.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"

using namespace bf;
using test::MenuScene;

namespace {

struct Screenful {
    const char* name;
    std::vector<std::string> taps;  // from the home page
    std::vector<std::string> roots; // what shows and takes taps then
};
// Must stay above kScreens: WithFrame reads it while that array is being initialised, and globals
// in one source are initialised from top to bottom.
const std::vector<std::string> kFrame = {"Canvas/Header", "Canvas/Tabs"};
std::vector<std::string> WithFrame(const std::string& page) {
    std::vector<std::string> roots = kFrame;
    roots.push_back(page);
    return roots;
}
// The layout editor and the name panel list only their own root, so the header and tabs behind
// them are not reported as overlaps. Taps run in order: the editor's button is on the settings
// page, so that tab comes first.
const Screenful kScreens[] = {
    {"home", {}, WithFrame("Canvas/HomePage")},
    {"loadout", {"Canvas/Tabs/LoadoutTab"}, WithFrame("Canvas/LoadoutPage")},
    {"skins", {"Canvas/Tabs/SkinTab"}, WithFrame("Canvas/SkinPage")},
    {"more games", {"Canvas/Tabs/MoreGameTab"}, WithFrame("Canvas/MoreGamePage")},
    {"settings", {"Canvas/Tabs/SettingTab"}, WithFrame("Canvas/SettingPage")},
    {"layout editor",
     {"Canvas/Tabs/SettingTab", "Canvas/SettingPage/Settings/ControlsCard/EditControlButton"},
     {"Canvas/EditControlPanel"}},
    {"name panel", {"Canvas/Header/NameButton"}, {"Canvas/NamePlayerPanel"}},
};

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool Overlap(const Rect& a, const Rect& b) {
    // With a ending at x 100, a neighbour starting at 100 gives 100.5 < 100, no overlap, while one
    // starting at 99 gives 99.5 < 100 and counts. Both axes must overlap.
    constexpr float kTouch = 0.5f; // sharing an edge is not overlapping
    return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
           b.min.y + kTouch < a.max.y;
}

// The part of a widget a finger can reach: its rect cut by every RectMask2D above it
// (a list scrolled under its window is not on screen there).
Rect Reachable(const GameObject& go) {
    Rect r = go.GetComponent<RectTransform>()->worldRect();
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<RectMask2D>())
            r = r.Intersect(t->gameObject().GetComponent<RectTransform>()->worldRect());
    return r;
}

// Starts at the parent, so an object is not its own ancestor; the caller tests for identity
// separately.
bool IsAncestor(const GameObject& a, const GameObject& b) {
    for (Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a)
            return true;
    return false;
}

// Returns void because googletest's ASSERT macros leave the function with a plain return. A failed
// one ends the check of this screen only.
void CheckScreen(MenuScene& menu, const Screenful& screen, Vector2 size) {
    std::vector<GameObject*> widgets;
    for (const std::string& root : screen.roots) {
        GameObject* go = menu.At(root);
        ASSERT_TRUE(go && go->activeInHierarchy()) << root;
        for (Text* text : go->GetComponentsInChildren<Text>()) {
            // Empty or disabled text draws nothing, so its rect does not matter.
            if (text->text.empty() || !text->enabled())
                continue;
            const Rect r = text->GetComponent<RectTransform>()->rect();
            EXPECT_LE(text->preferredWidth(), r.width() + 0.5f) << PathOf(text->gameObject()) << " \"" << text->text << "\"";
            EXPECT_LE(text->preferredHeight(), r.height() + 0.5f) << PathOf(text->gameObject()) << " \"" << text->text << "\"";
        }
        for (Selectable* s : go->GetComponentsInChildren<Selectable>())
            widgets.push_back(&s->gameObject());
        for (EventTrigger* t : go->GetComponentsInChildren<EventTrigger>())
            widgets.push_back(&t->gameObject());
    }
    ASSERT_FALSE(widgets.empty());
    const Rect screenRect{{0, 0}, size};
    // Widgets scrolled wholly out of their window have an empty reachable rect and cannot be
    // pressed, so they are dropped before the pair checks.
    std::erase_if(widgets, [](const GameObject* w) { return Reachable(*w).empty(); });
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Rect a = Reachable(*widgets[i]);
        EXPECT_TRUE(screenRect.Contains(a.min) && screenRect.Contains(a.max)) << PathOf(*widgets[i]) << " leaves the screen";
        for (size_t j = i + 1; j < widgets.size(); ++j) {
            // An object with both a Selectable and an EventTrigger was collected twice and would
            // overlap itself. A control nested in another lies within it by design.
            if (widgets[i] == widgets[j] || IsAncestor(*widgets[i], *widgets[j]) || IsAncestor(*widgets[j], *widgets[i]))
                continue;
            const Rect b = Reachable(*widgets[j]);
            EXPECT_FALSE(Overlap(a, b)) << PathOf(*widgets[i]) << " overlaps " << PathOf(*widgets[j]);
        }
    }
}

} // namespace

TEST(MenuLayout, EveryScreenFitsAt16By9AndOnA19Point5By9Phone) {
    // 2340 / 1080 is 2.167, the same as 19.5 / 9.
    const Vector2 sizes[] = {{1280, 720}, {2340, 1080}};
    for (Vector2 size : sizes)
        for (const Screenful& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            // Each combination starts from a new scene, so no tab or panel opened for the previous
            // one remains.
            MenuScene menu;
            menu.Named();
            // Set before Open, so the menu starts at the size under test.
            Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
            menu.Open();
            for (const std::string& tap : screen.taps)
                menu.Tap(tap);
            CheckScreen(menu, screen, size);
        }
}
