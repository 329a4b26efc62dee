// The driver's UI and input commands against a real canvas, event system and input
// system: what a script presses must behave exactly as a player's finger or keyboard.
#include <nlohmann/json.hpp>

#include "driver/Driver.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestFixture.h"

using namespace bf;
using nlohmann::json;

namespace {

// Adds up the frames in which the input system reports the key as going down, held or going up;
// each bool adds 0 or 1. The key may be changed during a test, and the counts then carry on from
// the old key.
struct KeyWatcher : Component {
    KeyCode key = KeyCode::W;
    int downs = 0, heldFrames = 0, ups = 0;
    void Update() override {
        downs += Input::GetKeyDown(key);
        heldFrames += Input::GetKey(key);
        ups += Input::GetKeyUp(key);
    }
};

// Canvas (one unit per pixel unless scaled):
//   Play      button (100,100) 200x80, label "PLAY"
//   Locked    button (400,100), not interactable, label "LOCKED"
//   Hidden    button (700,100), inactive, label "PLAY"
//   Covered   button (100,300) 200x80 under Popup (50,250) 400x200
//   Name      input field (700,300) 300x60 showing its text in Name/Text
//   Move      stick (100,450) 200x200 with a handle
//   Volume    slider (300,20) 200x20
// World: a world-space canvas with a button.
class DriverUiTest : public test::UITest {
public:
    json Ask(const std::string& line) { return json::parse(driver.Handle(line)); }
    // Adds a small text child at the parent's corner. It is named "Label" on every parent, so its
    // path is the parent's path plus /Label.
    Text* Label(GameObject* parent, const std::string& text) {
        GameObject* go = MakeRect("Label", parent, {0, 0}, {10, 10});
        Text* t = go->AddComponent<Text>();
        t->text = text;
        return t;
    }

    // The order of these members matters: the canvas must exist before its children, and the order
    // of creation sets the child numbers. Play is #0, Locked #1, Hidden #2, Covered #3 and Popup
    // #4; SetUp then adds Name, Move and Volume as #5 to #7. Tests rely on "#2" and on the total
    // of 8.
    GameObject* canvas = MakeCanvas("Canvas");
    int playClicks = 0, lockedClicks = 0, hiddenClicks = 0, coveredClicks = 0;
    Button* play = MakeButton("Play", canvas, {100, 100}, {200, 80}, &playClicks);
    Button* locked = MakeButton("Locked", canvas, {400, 100}, {200, 80}, &lockedClicks);
    Button* hidden = MakeButton("Hidden", canvas, {700, 100}, {200, 80}, &hiddenClicks);
    Button* covered = MakeButton("Covered", canvas, {100, 300}, {200, 80}, &coveredClicks);
    // Created after Covered, so it lies over that button and takes the taps meant for it.
    Image* popup = MakeImage("Popup", canvas, {50, 250}, {400, 200});
    InputField* field = nullptr;
    Joystick* stick = nullptr;
    Slider* slider = nullptr;
    std::vector<std::string> ended; // the field's onEndEdit texts
    Driver driver{engine};

    void SetUp() override {
        Label(&play->gameObject(), "PLAY");
        Label(&locked->gameObject(), "LOCKED");
        Label(&hidden->gameObject(), "PLAY");
        locked->SetInteractable(false);
        // These values are exact in binary floating point, so the colour can be compared as JSON
        // without a tolerance.
        locked->GetComponent<Image>()->color = {1, 0, 0, 0.5f};
        // Only the button is switched off; its label is thereby inactive in the hierarchy too,
        // which keeps it out of the find results.
        hidden->gameObject().SetActive(false);

        GameObject* name = MakeRect("Name", canvas, {700, 300}, {300, 60});
        name->AddComponent<Image>();
        field = name->AddComponent<InputField>();
        GameObject* shown = MakeRect("Text", name, {0, 0}, {300, 60});
        field->textComponent = shown->AddComponent<Text>();
        // Collects one entry each time editing ends, so a test sees both the text and how often
        // the event fired.
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });

        GameObject* move = MakeRect("Move", canvas, {100, 450}, {200, 200});
        move->AddComponent<Image>();
        stick = move->AddComponent<Joystick>();
        // Made directly rather than through MakeRect: only its size is set, and its anchoring
        // stays at the RectTransform's defaults.
        GameObject* handle = engine.CreateGameObject("Handle", &move->transform());
        handle->AddComponent<RectTransform>()->sizeDelta = {50, 50};
        handle->AddComponent<Image>();
        stick->handle = handle->GetComponent<RectTransform>();

        GameObject* volume = MakeRect("Volume", canvas, {300, 20}, {200, 20});
        volume->AddComponent<Image>();
        slider = volume->AddComponent<Slider>();

        // World and Sun are there for the refusals: a button on a canvas that takes no pointers,
        // and an object that is on no canvas at all.
        GameObject* world = MakeCanvas("World");
        world->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        MakeButton("Sign", world, {0, 0}, {10, 10}, nullptr);
        engine.CreateGameObject("Sun");
    }
};

} // namespace

TEST_F(DriverUiTest, TapsReachOnlyWhatAPlayerCouldPress) {
    // The target is worked out at once, while the press itself waits for the next frame; that is
    // why the click count is still 0 after a successful answer.
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Canvas/Play"})"),
              json::parse(R"({"ok":true,"hit":true,"target":"Canvas/Play"})"));
    EXPECT_EQ(playClicks, 0) << "input takes effect in the next frame";
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(playClicks, 1);

    // A tap on the label lands on the button around it, as a finger would.
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Canvas/Play/Label"})"),
              json::parse(R"({"ok":true,"hit":false,"target":"Canvas/Play"})"));
    // "hit" tells whether the named element itself would receive the tap, and "target" what
    // receives it instead. Here the popup lies on top.
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Canvas/Covered"})"),
              json::parse(R"({"ok":true,"hit":false,"target":"Canvas/Popup"})"));
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Canvas/Locked"})"),
              json::parse(R"({"ok":true,"hit":true,"target":"Canvas/Locked"})"));
    // Hidden is inactive and nothing else lies at its place, so the target is null rather than
    // another element.
    EXPECT_EQ(Ask(R"({"cmd":"tap","path":"Canvas/Hidden"})"), json::parse(R"({"ok":true,"hit":false,"target":null})"));
    // One frame delivers the taps queued since the last one. Only the tap on the label reaches
    // Play, which takes its count from 1 to 2.
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(playClicks, 2);
    EXPECT_EQ(coveredClicks, 0);
    EXPECT_EQ(lockedClicks, 0) << "a disabled button takes the tap and does nothing";
    EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(DriverUiTest, UiReadsWhatTheElementShows) {
    // The text comes from the Label child, while the colour is that of the element's own image.
    EXPECT_EQ(Ask(R"({"cmd":"ui","path":"Canvas/Locked"})"), json::parse(R"({"ok":true,"active":true,
        "interactable":false,"text":"LOCKED","color":[1,0,0,0.5],"children":["Label"]})"));
    // "#2" is Hidden. Its button was never disabled, yet it reads as not interactable because the
    // object is inactive.
    EXPECT_EQ(Ask(R"({"cmd":"ui","path":"Canvas/#2"})"), json::parse(R"({"ok":true,"active":false,
        "interactable":false,"text":"PLAY","color":[1,1,1,1],"children":["Label"]})"));
    json popupAnswer = Ask(R"({"cmd":"ui","path":"Canvas/Popup"})");
    // The popup has no control and no text, so both read as null, which differs from false or an
    // empty string.
    EXPECT_EQ(popupAnswer["interactable"], nullptr);
    EXPECT_EQ(popupAnswer["text"], nullptr);
    EXPECT_EQ(Ask(R"({"cmd":"ui","path":"Sun"})")["color"], nullptr);
    // The name is misspelt on purpose: the error must name the parent that was searched and the
    // child it lacks.
    EXPECT_EQ(Ask(R"({"cmd":"ui","path":"Canvas/Plya"})")["error"],
              "ui: 'Canvas/Plya': 'Canvas' has no child named 'Plya'");
}

TEST_F(DriverUiTest, FindListsTheActiveTextsThatRead) {
    // Hidden has the same text but is inactive, so one path is expected here and two once it is
    // switched on, in the order of the hierarchy.
    EXPECT_EQ(Ask(R"({"cmd":"find","text":"PLAY"})")["paths"], json::parse(R"(["Canvas/Play/Label"])"));
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(Ask(R"({"cmd":"find","text":"PLAY"})")["paths"],
              json::parse(R"(["Canvas/Play/Label","Canvas/Hidden/Label"])"));
    // The match is case-sensitive, and finding nothing gives an empty list, not an error.
    EXPECT_EQ(Ask(R"({"cmd":"find","text":"play"})")["paths"], json::array());
}

TEST_F(DriverUiTest, DownHoldsUntilUp) {
    EXPECT_EQ(Ask(R"({"cmd":"down","path":"Canvas/Play"})")["hit"], true);
    // Holding for five frames must not count as a click; the click comes with the release.
    Ask(R"({"cmd":"frames","n":5})");
    EXPECT_TRUE(play->isPointerDown());
    EXPECT_EQ(playClicks, 0);
    // A second down on a held element is refused, so each press keeps exactly one matching up.
    EXPECT_EQ(Ask(R"({"cmd":"down","path":"Canvas/Play"})")["error"], "down: 'Canvas/Play' is already held; send up first");
    EXPECT_EQ(Ask(R"({"cmd":"up","path":"Canvas/Play"})"), json::parse(R"({"ok":true})"));
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_FALSE(play->isPointerDown());
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(Ask(R"({"cmd":"up","path":"Canvas/Play"})")["error"], "up: 'Canvas/Play' is not held; send down first");
}

TEST_F(DriverUiTest, DragMovesInCanvasUnits) {
    canvas->AddComponent<CanvasScaler>()->scaleFactor = 2; // the slider is now 400 px wide
    // Without a down before it, a drag presses at the middle, moves and releases by itself. At
    // scale 2 the 50 units are 100 pixels of a slider 400 pixels wide, so the value goes from 0.5
    // to 0.75.
    EXPECT_EQ(Ask(R"({"cmd":"drag","path":"Canvas/Volume","dx":50,"dy":0})")["hit"], true);
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_FLOAT_EQ(slider->value(), 0.75f); // pressed at the middle, then a quarter of 200 units on

    Ask(R"({"cmd":"down","path":"Canvas/Volume"})");
    // A new press at the middle is 0.5, and 100 of 200 units to the left gives 0. Had the first
    // drag still been holding, the move would have started at 0.75 and ended at 0.25.
    Ask(R"({"cmd":"drag","path":"Canvas/Volume","dx":-100,"dy":0})");
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(slider->isPointerDown()) << "a held element stays held through a drag";
    // While held, a drag goes on from where the pointer is, not from the middle: 0 plus 50 of 200
    // units is 0.25, where a start at the middle would give 0.75.
    Ask(R"({"cmd":"drag","path":"Canvas/Volume","dx":50,"dy":0})");
    Ask(R"({"cmd":"up","path":"Canvas/Volume"})");
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FALSE(slider->isPointerDown());
}

TEST_F(DriverUiTest, DragScrollsAListByTheDistanceMoved) {
    Image* view = MakeImage("List", canvas, {1000, 400}, {200, 200});
    view->gameObject().AddComponent<RectMask2D>();
    // The content is 600 high in a view of 200 and starts at -400, so its top edge meets the
    // view's top. Item, at 500 to 600 in the content, is therefore at 100 to 200 in the view and
    // can be pressed.
    GameObject* content = MakeRect("Content", &view->gameObject(), {0, -400}, {200, 600});
    MakeButton("Item", content, {0, 500}, {200, 100}, nullptr);
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    // Without this the list could glide on after the release, and the final position would not be
    // the drag distance alone.
    scroll->inertia = false;
    Ask(R"({"cmd":"drag","path":"Canvas/List/Content/Item","dx":0,"dy":150})");
    Ask(R"({"cmd":"frames","n":1})");
    // -400 plus the full 150 is -250: the drag began on a button, yet it scrolls the list around
    // it and loses nothing to a start threshold.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->anchoredPosition.y, -250);
}

TEST_F(DriverUiTest, SticksHoldTheirValueUntilReleased) {
    EXPECT_EQ(Ask(R"({"cmd":"stick","path":"Canvas/Move","h":1,"v":0})")["hit"], true);
    Ask(R"({"cmd":"frames","n":3})");
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    // The stick is already held, so this request moves the existing press; no new press is aimed,
    // and the answer has no "hit".
    EXPECT_EQ(Ask(R"({"cmd":"stick","path":"Canvas/Move","h":-0.25,"v":0.5})"), json::parse(R"({"ok":true})"));
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_FLOAT_EQ(stick->Horizontal(), -0.25f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    // Both axes at zero let go of the stick instead of holding it at the centre, as isPressed
    // shows below.
    Ask(R"({"cmd":"stick","path":"Canvas/Move","h":0,"v":0})");
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_FALSE(stick->isPressed());
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_EQ(Ask(R"({"cmd":"stick","path":"Canvas/Move","h":2,"v":0})")["error"], "stick: field 'h' must be within -1..1");
}

TEST_F(DriverUiTest, KeysGoDownAndUpThroughTheInputSystem) {
    KeyWatcher* w = engine.CreateGameObject("Keys")->AddComponent<KeyWatcher>();
    // "press" brings its own release: after two frames one down and one up have been seen without
    // an "up" request.
    Ask(R"({"cmd":"key","key":"w","state":"press"})");
    Ask(R"({"cmd":"frames","n":2})");
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->ups, 1);
    w->key = KeyCode::LeftShift;
    // Key names are matched without regard to case or spaces: "Left Shift" and "leftshift" are the
    // same key, as "w" is W.
    Ask(R"({"cmd":"key","key":"Left Shift","state":"down"})");
    Ask(R"({"cmd":"frames","n":3})");
    Ask(R"({"cmd":"key","key":"leftshift","state":"up"})");
    Ask(R"({"cmd":"frames","n":1})");
    // The counts run on across both keys. The total of 3 equals the frames run between Left
    // Shift's down and up, and its release raises ups from 1 to 2.
    EXPECT_EQ(w->heldFrames, 3);
    EXPECT_EQ(w->ups, 2);
    std::string error = Ask(R"({"cmd":"key","key":"Hyper","state":"press"})")["error"];
    // rfind at position 0 tests for a prefix, so the rest of the long key list is left open.
    EXPECT_EQ(error.rfind("key: no key named 'Hyper'; keys: \"A\", \"B\"", 0), 0u) << error;
}

TEST_F(DriverUiTest, TypeFocusesTheFieldLikeATapAndTypes) {
    EXPECT_EQ(Ask(R"({"cmd":"type","path":"Canvas/Name","text":"Zed"})")["hit"], true);
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(field->text(), "Zed");
    // Typing again adds to the text already there rather than replacing it. The ø takes two bytes
    // in UTF-8 and must arrive as one whole character.
    Ask(R"({"cmd":"type","path":"Canvas/Name","text":"ø9"})");
    Ask(R"({"cmd":"key","key":"Return","state":"press"})");
    Ask(R"({"cmd":"frames","n":2})");
    // Exactly one entry: neither typing request ended the edit, only the Return key did.
    EXPECT_EQ(ended, std::vector<std::string>{"Zedø9"});
    EXPECT_EQ(Ask(R"({"cmd":"ui","path":"Canvas/Name"})")["text"], "Zedø9");

    popup->rectTransform()->sizeDelta = {2000, 2000}; // the popup comes up over everything
    // The last sibling is drawn on top, so the enlarged popup now lies over the field and would
    // take the finger's tap.
    popup->transform().SetAsLastSibling();
    Ask(R"({"cmd":"frames","n":1})");
    // When the tap that should focus the field lands elsewhere, the text must not reach the field
    // either.
    EXPECT_EQ(Ask(R"({"cmd":"type","path":"Canvas/Name","text":"X"})")["hit"], false);
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(field->text(), "Zedø9");
}

TEST_F(DriverUiTest, PressingWhatNoPointerCanReachIsAnError) {
    struct Case {
        const char* request;
        const char* error;
    };
    // Each message must stand at the start of the error, so the command's name comes first. Canvas
    // has the children #0 to #7, which makes #9 out of range.
    const Case cases[] = {
        {R"({"cmd":"tap","path":"Sun"})", "tap: 'Sun' is not on a canvas, so no pointer can reach it"},
        {R"({"cmd":"tap","path":"World/Sign"})", "tap: 'World/Sign' is on a world-space canvas, which takes no pointers"},
        {R"({"cmd":"stick","path":"Canvas/Play","h":1,"v":0})", "stick: 'Canvas/Play' is not an on-screen stick"},
        {R"({"cmd":"type","path":"Canvas/Play","text":"x"})", "type: 'Canvas/Play' is not an input field"},
        {R"({"cmd":"down","path":"Canvas/#9"})", "down: 'Canvas/#9': 'Canvas' has 8 children, so there is no #9"},
        {R"({"cmd":"drag","path":"Canvas/Volume","dx":1})", "drag: missing field 'dy' (a number)"},
        {R"({"cmd":"key","key":"W","state":"held"})", "key: field 'state' must be one of \"down\", \"up\", \"press\""},
        {R"({"cmd":"screenshot","file":"/tmp/x.png"})", "screenshot: no renderer is running"},
    };
    for (const Case& c : cases) {
        json a = Ask(c.request);
        EXPECT_EQ(a["ok"], false) << c.request;
        EXPECT_EQ(a.value("error", "").rfind(c.error, 0), 0u) << c.request << " -> " << a;
    }
    // Input takes effect in the next frame, so one is run to show that the refused requests left
    // no press waiting.
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(playClicks + lockedClicks + coveredClicks, 0);
}
