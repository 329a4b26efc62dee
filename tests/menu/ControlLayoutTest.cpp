// The control-layout editor of the settings page and the buttons that place themselves
// from the stored layout, dragged with a finger through the event system.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/ControlButtons.h"
#include "content/MenuBuilder.h"
#include "driver/Driver.h"
#include "menu/GetPositionButton.h"
#include "menu/MenuScene.h"
#include "menu/UIDrag.h"
#include "platform/core/Engine.h"

using namespace bf;
using test::MenuScene;

namespace {

const std::string kEditor = "Canvas/EditControlPanel";
// Ends in a slash so that a name from kNames can be appended directly. It is built from kEditor at
// start-up, so it has to stay below it in this file.
const std::string kCopies = kEditor + "/Buttons/";
// The position in this list is the button's type number: it is what HudButton takes, what UIDrag
// and GetPositionButton hold in their type field, and the index into kFactory. The names also form
// the store keys, such as CurrentFireX. Reordering one list without the other pairs names with the
// wrong places.
const char* kNames[] = {"Fire", "Reload", "Run", "Aim", "Jump"};
// Typed from the factory layout table.
const Vector2 kFactory[] = {{-168, 154}, {-210, 75}, {57, 85.7f}, {-77.69995f, 199.8f}, {-77.19995f, 46.39999f}};

struct Layout : MenuScene {
    Layout() { Named(); }
    // The edit button sits on the settings page, so the tab has to be tapped first. Open runs here
    // too, which lets a test change the store beforehand and have the editor start from the
    // changed values.
    void OpenEditor() {
        Open();
        Tap("Canvas/Tabs/SettingTab");
        Tap("Canvas/SettingPage/Settings/ControlsCard/EditControlButton");
    }
    Vector2 Placed(const std::string& path) {
        auto* rt = Get<RectTransform>(path);
        // A missing path gives NaN, which equals nothing, so a wrong path fails an equality check
        // without a null being dereferenced.
        return rt ? rt->anchoredPosition : Vector2(NAN, NAN);
    }
    Vector2 Stored(const char* name) {
        return {store.GetFloat(std::string("Current") + name + "X"), store.GetFloat(std::string("Current") + name + "Y")};
    }
    // A button of the match's controls as the HUD builds it, at the back of the menu's
    // canvas (as the HUD lies under the match's settings panel).
    GameObject* HudButton(int type) {
        // The canvas is looked up in the running scene, so the menu must be open before this is
        // called.
        menukit::MenuBuilder ui(*engine);
        GameObject* hud = ui.Fill("Hud", At("Canvas"));
        // The first sibling is drawn first, so the menu's own widgets stay above the HUD and keep
        // getting the taps.
        hud->transform().SetAsFirstSibling();
        return BuildControlButton(ui, hud, type);
    }
};

// A finger drag: past the drag threshold first (that bit only starts the drag), then `by`.
constexpr Vector2 kStart{12, 0};

} // namespace

TEST(ControlLayout, TheEditorShowsEveryButtonWhereTheStoreHasIt) {
    Layout menu;
    menu.Open();
    // Written between two openings, so that it replaces a value already in the store and is there
    // when the editor opens.
    menu.store.SetFloat("CurrentRunX", 140);
    menu.OpenEditor();
    ASSERT_TRUE(menu.Active(kEditor));
    // Index 2 is Run: its x comes from the changed key while its y is still the factory 85.7, so
    // the two axes are stored and read separately.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu.Placed(kCopies + kNames[i]), i == 2 ? Vector2(140, 85.7f) : kFactory[i]) << kNames[i];
    menu.Tap(kEditor + "/Bar/DoneButton");
    EXPECT_FALSE(menu.Active(kEditor));
    EXPECT_TRUE(menu.Active("Canvas/SettingPage"));
}

TEST(ControlLayout, ADraggedButtonIsStoredAtOnceAndThePlacedButtonsFollowWithinASecond) {
    Layout menu;
    GameObject* hud = nullptr;
    menu.Open();
    hud = menu.HudButton(0);
    menu.engine->StepFrames(1);
    EXPECT_EQ(hud->GetComponent<RectTransform>()->anchoredPosition, kFactory[0]);
    menu.Tap("Canvas/Tabs/SettingTab");
    menu.Tap("Canvas/SettingPage/Settings/ControlsCard/EditControlButton");

    // The 12 units of kStart are used up by the threshold, so the button moves by exactly the
    // second step: from (-168, 154) to (-268, 214).
    menu.Drag(kCopies + "Fire", {kStart, {-100, 60}});
    const Vector2 moved = kFactory[0] + Vector2(-100, 60);
    EXPECT_EQ(menu.Placed(kCopies + "Fire"), moved);
    // Read without stepping time after the drag, because the drag itself writes the store and does
    // not wait for a timer.
    EXPECT_EQ(menu.Stored("Fire"), moved);
    auto* drag = menu.Get<UIDrag>(kCopies + "Fire");
    EXPECT_NE(drag->OffsetX, 0.0f) << "grabbed away from the pivot";

    // The HUD's button checks the store once a second.
    EXPECT_EQ(hud->GetComponent<RectTransform>()->anchoredPosition, kFactory[0]);
    // Slightly more than a second, so that the step is sure to pass the next check.
    menu.engine->StepSeconds(1.05f);
    EXPECT_EQ(hud->GetComponent<RectTransform>()->anchoredPosition, moved);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(menu.Stored(kNames[i]), kFactory[i]) << kNames[i];
}

// Positions are not clamped to the screen: Jump ends at about (322.8, -153.6) and is stored there.
// Restoring takes two stages, the store at once and the buttons at their next check.
TEST(ControlLayout, AButtonDraggedOffTheScreenIsStoredThereAndDefaultBringsEveryButtonBack) {
    Layout menu;
    menu.OpenEditor();
    menu.Drag(kCopies + "Jump", {kStart, {400, -200}});
    menu.Drag(kCopies + "Run", {kStart, {300, 250}});
    EXPECT_EQ(menu.Stored("Jump"), kFactory[4] + Vector2(400, -200));
    EXPECT_GT(menu.Stored("Jump").x, 0.0f) << "right of the screen's edge";
    EXPECT_EQ(menu.Stored("Run"), kFactory[2] + Vector2(300, 250));

    // Restored from the editor's bar; the copies follow within a second.
    menu.Tap(kEditor + "/Bar/DefaultButton");
    EXPECT_TRUE(menu.Clicking());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu.Stored(kNames[i]), kFactory[i]) << kNames[i];
    EXPECT_NE(menu.Placed(kCopies + "Jump"), kFactory[4]) << "not before the next check";
    menu.engine->StepSeconds(1.05f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu.Placed(kCopies + kNames[i]), kFactory[i]) << kNames[i];

    // The settings page's button does the same.
    menu.Drag(kCopies + "Aim", {kStart, {-50, -50}});
    // The editor has to be closed before the button on the page behind it can be tapped.
    menu.Tap(kEditor + "/Bar/DoneButton");
    menu.Tap("Canvas/SettingPage/Settings/ControlsCard/DefaultControlButton");
    EXPECT_EQ(menu.Stored("Aim"), kFactory[3]);
}

TEST(ControlLayout, ADragThatEndsWhereItStartedStoresTheSamePlace) {
    Layout menu;
    menu.OpenEditor();
    // Without this the store would already hold the factory x, and the test would pass even if the
    // drag wrote nothing. The copy itself has not checked the store again yet, so the drag still
    // starts from the factory place.
    menu.store.SetFloat("CurrentReloadX", 0); // overwritten by the drag
    menu.Drag(kCopies + "Reload", {kStart, {30, 30}, {-30, -30}});
    EXPECT_EQ(menu.Stored("Reload"), kFactory[1]);
}

TEST(ControlLayout, ACopyOfAnUnknownKindMovesButStoresNothing) {
    Layout menu;
    menu.OpenEditor();
    // Both components need the unknown type. UIDrag does the storing and GetPositionButton the
    // placing; if the latter still had type 0, its next check would put the copy back at the
    // stored Fire position and undo the move.
    menu.Get<UIDrag>(kCopies + "Fire")->type = static_cast<UIDrag::Type>(7);
    menu.Get<GetPositionButton>(kCopies + "Fire")->type = static_cast<GetPositionButton::Type>(7);
    menu.Drag(kCopies + "Fire", {kStart, {-80, 0}});
    EXPECT_EQ(menu.Placed(kCopies + "Fire"), kFactory[0] + Vector2(-80, 0));
    menu.engine->StepSeconds(1.5f);
    EXPECT_EQ(menu.Placed(kCopies + "Fire"), kFactory[0] + Vector2(-80, 0)) << "nothing puts it back";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu.Stored(kNames[i]), kFactory[i]) << kNames[i];
}

// The last-applied pair starts at -1, -1, so the first check a second in applies once more.
TEST(ControlLayout, ASecondAfterItsFirstFrameAButtonAppliesItsPositionOnceMore) {
    Layout menu;
    menu.Open();
    GameObject* hud = menu.HudButton(4);
    // The first frame places the button but leaves the remembered pair at -1, -1, which is why the
    // next check sees a difference.
    menu.engine->StepFrames(1);
    auto* placed = hud->GetComponent<GetPositionButton>();
    EXPECT_EQ(placed->tempPosX, -1.0f);
    EXPECT_EQ(placed->tempPosY, -1.0f);
    hud->GetComponent<RectTransform>()->anchoredPosition = {0, 0}; // knocked away meanwhile
    menu.engine->StepSeconds(1.05f);
    EXPECT_EQ(placed->tempPosX, kFactory[4].x);
    EXPECT_EQ(placed->tempPosY, kFactory[4].y);
    EXPECT_EQ(hud->GetComponent<RectTransform>()->anchoredPosition, kFactory[4]);
    // The check compares the store with the pair it last applied, not with where the button is.
    // Both are now about (-77.2, 46.4), so this second knock goes unnoticed.
    hud->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    menu.engine->StepSeconds(1.05f);
    EXPECT_EQ(hud->GetComponent<RectTransform>()->anchoredPosition, Vector2(0, 0)) << "unchanged store: left alone";
}

// A script moves a copy with a held finger (the first move only starts the drag) and
// reads the exported fields back.
TEST(ControlLayout, TheDriverDragsACopyAndReadsTheExportedFields) {
    Layout menu;
    menu.OpenEditor();
    Driver driver{*menu.engine};
    auto ask = [&](const std::string& line) { return nlohmann::json::parse(driver.Handle(line)); };
    const std::string copy = kCopies + "Jump";
    // Starts with a comma and has no closing brace, so that it can follow a command's other
    // fields; the lines below add the brace.
    const std::string at = R"(,"path":")" + copy + R"(")";
    // The last entry is wrapped in std::string because a braced list in a range-for needs one
    // type, and the other entries are already strings. The path is repeated in the down, drag and
    // up commands.
    for (const std::string& line : {R"({"cmd":"down")" + at + "}", R"({"cmd":"drag","dx":12,"dy":0)" + at + "}",
                                    R"({"cmd":"drag","dx":-200,"dy":100)" + at + "}", R"({"cmd":"up")" + at + "}",
                                    std::string(R"({"cmd":"frames","n":1})")})
        ASSERT_EQ(ask(line)["ok"], true) << line;
    EXPECT_EQ(menu.Stored("Jump"), kFactory[4] + Vector2(-200, 100));

    // Finds the object by type and path. A miss is reported with ADD_FAILURE because an ASSERT
    // returns nothing and cannot be used in a lambda that returns a value.
    auto fieldsOf = [&](const std::string& type, const std::string& path) {
        const nlohmann::json answer = ask(R"({"cmd":"objects","type":")" + type + R"("})");
        for (const auto& o : answer["objects"])
            if (o["path"] == path)
                return o["fields"];
        ADD_FAILURE() << "no " << type << " at " << path << ": " << answer;
        return nlohmann::json::object();
    };
    const auto drag = fieldsOf("UIDrag", copy);
    EXPECT_EQ(drag["type"], 4);
    EXPECT_TRUE(drag.contains("OffsetX") && drag.contains("OffsetY")) << drag;
    const auto placed = fieldsOf("GetPositionButton", copy);
    EXPECT_EQ(placed["type"], 4);
    EXPECT_EQ(placed["tempPosX"], -1.0f) << "not yet a second since the editor opened";
    // Two objects here carry a Setting, one on the page and one of the scene's own, so the path is
    // needed to tell them apart.
    const auto page = fieldsOf("Setting", "Canvas/SettingPage/Settings");
    EXPECT_EQ(page["isReady1"], false) << page;
    EXPECT_EQ(page["isReady2"], false) << page;
    EXPECT_EQ(fieldsOf("Setting", "SceneSettings")["isReady1"], true) << "no slider ever spoke to it";
}
