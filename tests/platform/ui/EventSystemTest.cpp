/*
 * Feeds touches, mouse events and injected pointers to the UI and checks what buttons, toggles,
 * sliders and triggers hear of them. Input is queued first and takes effect when a frame is
 * stepped; events queued for one frame are handled in the order they came. The fixture supplies a
 * canvas with one button that counts its clicks, and two parameterised suites run that button
 * through tables of covers and of ways to disable it. Two small components record calls: Handlers
 * for listeners bound to an owner, DragMover for drags.
 */
#include <functional>

#include "UITestFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace bf::test {
namespace {

// Members are initialised in the order they stand here, and the button needs both canvas and
// clicks, so it must stay below them.
class EventSystemTest : public UITest {
protected:
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, {100, 100}, {200, 80}, &clicks);
    // The middle of the button on screen: 100 + 200 / 2 and 100 + 80 / 2.
    const Vector2 centre{200, 140};
};

// What lies over (or beside) the button decides whether a tap on it reaches it.
struct Cover {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // The canvas is handed over as an argument because the fixture's own member is protected and
    // the lambdas in the table are not part of the class.
    std::function<void(EventSystemTest&, GameObject* canvas)> build;
    bool buttonClicks;
};

// The parameter interface is mixed in on its own, since the fixture already brings the gtest base
// class with it.
class CoveredButton : public EventSystemTest, public ::testing::WithParamInterface<Cover> {};

// The cover is built first and given a frame before the tap. Comparing with an exact 1 also
// catches a tap that fires the button twice.
TEST_P(CoveredButton, ReceivesTheTapOnlyWhenNothingBlocksIt) {
    GetParam().build(*this, canvas);
    engine.StepFrames(1);
    Tap(centre);
    EXPECT_EQ(clicks, GetParam().buttonClicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CoveredButton,
    ::testing::Values(
        Cover{"LaterSiblingImage",
              [](EventSystemTest& t, GameObject* c) { t.MakeImage("Over", c, {0, 0}, {400, 400}); }, false},
        Cover{"EarlierSiblingImage",
              [](EventSystemTest& t, GameObject* c) {
                  // The button was made by the fixture, so a new image would lie over it; moving
                  // it to the front of the sibling list puts it underneath.
                  t.MakeImage("Under", c, {0, 0}, {400, 400})->transform().SetAsFirstSibling();
              },
              true},
        Cover{"NotARaycastTarget",
              [](EventSystemTest& t, GameObject* c) {
                  t.MakeImage("Over", c, {0, 0}, {400, 400})->raycastTarget = false;
              },
              true},
        Cover{"GroupThatDoesNotBlock",
              [](EventSystemTest& t, GameObject* c) {
                  Image* over = t.MakeImage("Over", c, {0, 0}, {400, 400});
                  over->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
              },
              true},
        Cover{"InactiveImage",
              [](EventSystemTest& t, GameObject* c) { t.MakeImage("Over", c, {0, 0}, {400, 400})->gameObject().SetActive(false); },
              true},
        Cover{"DisabledImage",
              [](EventSystemTest& t, GameObject* c) { t.MakeImage("Over", c, {0, 0}, {400, 400})->SetEnabled(false); },
              true},
        Cover{"PlainText",
              [](EventSystemTest& t, GameObject* c) {
                  // The rect carries no Image, so nothing but the text itself could stop the tap.
                  t.MakeRect("Label", c, {0, 0}, {400, 400})->AddComponent<Text>()->text = "over";
              },
              true},
        Cover{"HigherCanvasMadeEarlier",
              [](EventSystemTest& t, GameObject*) {
                  // Sorting order outranks the place in the hierarchy: the canvas is moved to
                  // first place among its siblings and still covers the button because of its 5.
                  // The next case is the mirror image, with -1 on a canvas made later.
                  GameObject* top = t.MakeCanvas("Top", 5);
                  t.MakeImage("Over", top, {0, 0}, {400, 400});
                  top->transform().SetAsFirstSibling();
              },
              false},
        Cover{"LowerCanvasMadeLater",
              [](EventSystemTest& t, GameObject*) {
                  t.MakeImage("Under", t.MakeCanvas("Back", -1), {0, 0}, {400, 400});
              },
              true},
        Cover{"ImageBesideIt",
              [](EventSystemTest& t, GameObject* c) { t.MakeImage("Beside", c, {400, 100}, {100, 100}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way of switching a button off keeps the tap from firing it.
struct Disable {
    const char* name;
    std::function<void(Button*)> apply;
};

class DisabledButton : public EventSystemTest, public ::testing::WithParamInterface<Disable> {};

// The tap is aimed at the button's middle with nothing over it, so a missing click can come only
// from the way it was switched off.
TEST_P(DisabledButton, DoesNotFire) {
    GetParam().apply(button);
    engine.StepFrames(1);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledButton,
    ::testing::Values(Disable{"NotInteractable", [](Button* b) { b->SetInteractable(false); }},
                      Disable{"ComponentDisabled", [](Button* b) { b->SetEnabled(false); }},
                      Disable{"ObjectInactive", [](Button* b) { b->gameObject().SetActive(false); }},
                      Disable{"GroupNotInteractable",
                              [](Button* b) {
                                  // The group goes on the button's parent, here the canvas, so
                                  // this case also checks that the flag reaches down to children.
                                  b->transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, NonInteractableButtonShowsTheDisabledTint) {
    button->SetInteractable(false);
    engine.StepFrames(1);
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    // One frame is enough although fadeDuration is left at its default: the disabled colour is not
    // waited for.
    EXPECT_EQ(button->target()->tint(), button->colors.disabledColor);
}

TEST_F(EventSystemTest, APressReleasedOutsideTheButtonDoesNotClick) {
    input.TouchDown(0, centre);
    engine.StepFrames(1);
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    // (600, 600) is well outside the button, which covers x 100 to 300 and y 100 to 180.
    input.TouchMove(0, {600, 600});
    input.TouchUp(0, {600, 600});
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    // The button heard the release anyway and is no longer pressed.
    EXPECT_FALSE(button->isPointerDown());

    // Leaving and coming back before the release still clicks.
    input.TouchDown(0, centre);
    input.TouchMove(0, {600, 600});
    // The trip outside is far longer than a drag threshold, but nothing here handles drags, so the
    // press stays with the button. What counts is where the release lands.
    input.TouchMove(0, centre + Vector2(5, 0));
    input.TouchUp(0, centre + Vector2(5, 0));
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MouseHoverAndPressTintTheButton) {
    // Without a fade each tint is reached within one frame, so it can be compared exactly.
    button->colors.fadeDuration = 0;
    engine.StepFrames(1);
    EXPECT_EQ(button->target()->tint(), button->colors.normalColor);
    input.MouseMove(centre);
    engine.StepFrames(1);
    EXPECT_EQ(button->target()->tint(), button->colors.highlightedColor);
    input.MouseDown();
    engine.StepFrames(1);
    EXPECT_EQ(button->target()->tint(), button->colors.pressedColor);
    input.MouseUp();
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    // The mouse still rests on the button after the release, so the tint returns to highlighted,
    // not to normal.
    EXPECT_EQ(button->target()->tint(), button->colors.highlightedColor);
    input.MouseMove({900, 600});
    engine.StepFrames(1);
    EXPECT_EQ(button->target()->tint(), button->colors.normalColor);
}

TEST_F(EventSystemTest, TintFadesOverTheFadeDuration) {
    engine.StepFrames(1);
    input.MouseMove(centre);
    engine.StepFrames(1);
    const Color start = button->colors.normalColor, end = button->colors.highlightedColor;
    // The times lean on the default fadeDuration: it must still be running after 0.05 s and be
    // over about 0.15 s after the hover. The red channel is compared, so the highlighted colour
    // must be darker in red than the normal one.
    engine.StepSeconds(0.05f);
    const Color mid = button->target()->tint();
    EXPECT_LT(mid.r, start.r);
    EXPECT_GT(mid.r, end.r);
    engine.StepSeconds(0.1f);
    EXPECT_EQ(button->target()->tint(), end);
}

TEST_F(EventSystemTest, LockedMouseDoesNotPressTheUI) {
    input.MouseMove(centre);
    engine.StepFrames(1);
    // Locked only after the pointer has come to rest on the button, so the press would hit it if
    // the lock were ignored.
    Cursor::SetLockState(CursorLockMode::Locked);
    input.MouseDown();
    input.MouseUp();
    engine.StepFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

// A component whose handlers the widgets call: what a menu or a HUD binds.
class Handlers : public Component {
public:
    std::vector<std::string> log;
    void Click() { log.push_back("click"); }
    void Mode(int mode) { log.push_back("mode " + std::to_string(mode)); }
    // Tenths as a whole number keep the log readable and free of float digits: 0.7 becomes "volume
    // 7".
    void Volume(float v) { log.push_back("volume " + std::to_string(static_cast<int>(v * 10))); }
    void Auto(bool on) { log.push_back(on ? "auto on" : "auto off"); }
    void Press(const PointerEventData& e) { log.push_back("press " + std::to_string(e.pointerId)); }
    void Release() { log.push_back("release"); }
};

TEST_F(EventSystemTest, OwnerBoundListenersRunOnTheirOwnerUntilItIsDestroyed) {
    auto* slider = MakeRect("Volume", canvas, {600, 400}, {200, 40})->AddComponent<Slider>();
    auto* toggle = MakeImage("AutoFire", canvas, {600, 500}, {60, 60})->gameObject().AddComponent<Toggle>();
    auto* trigger = MakeImage("Fire", canvas, {900, 100}, {100, 100})->gameObject().AddComponent<EventTrigger>();
    Handlers* h = engine.CreateGameObject("Hud")->AddComponent<Handlers>();
    button->onClick.AddListener(h, &Handlers::Click);
    // The 2 is stored with the listener and passed on each click. Both listeners run in the order
    // they were added, so the log has "click" before "mode 2".
    button->onClick.AddListener(h, &Handlers::Mode, 2);
    slider->onValueChanged.AddListener(h, &Handlers::Volume);
    toggle->onValueChanged.AddListener(h, &Handlers::Auto);
    trigger->AddListener(EventTriggerType::PointerDown, h, &Handlers::Press);
    trigger->AddListener(EventTriggerType::PointerUp, h, &Handlers::Release); // ignores the event
    engine.StepFrames(1);

    auto useEverything = [&] {
        Tap(centre);
        // Jumps to the other side of 0.5, so each run is a real change of value: 0.7 on the first
        // run, 0.3 on the next.
        slider->SetValue(slider->value() > 0.5f ? 0.3f : 0.7f);
        toggle->SetIsOn(!toggle->isOn());
        // Pointer 4 is used so that the log shows the id travelling with the event: "press 4".
        Tap({950, 150}, 4);
    };
    useEverything();
    EXPECT_EQ(h->log, (std::vector<std::string>{"click", "mode 2", "volume 7", "auto on", "press 4", "release"}));

    // From here on h points to a destroyed component and must not be read, so the check falls on
    // the fixture's own click counter.
    engine.DestroyImmediate(&h->gameObject());
    useEverything();
    EXPECT_EQ(clicks, 2) << "the ownerless listener still runs";
    // A listener bound to nothing is not added; the dead owner's entries are dropped then.
    EXPECT_EQ(button->onClick.AddListener(static_cast<Handlers*>(nullptr), &Handlers::Click), 0);
    button->onClick.AddListener([] {});
    // The two left are the fixture's counting listener and the empty lambda; the entries for Click
    // and Mode are gone.
    EXPECT_EQ(button->onClick.listenerCount(), 2);

    button->onClick.RemoveAllListeners();
    Tap(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClicksReachTheButtonThroughItsChildren) {
    MakeImage("Icon", &button->gameObject(), {10, 10}, {40, 40});
    engine.StepFrames(1);
    // The icon covers 110 to 150 on both axes, so the tap hits it first. It handles no clicks, and
    // the click goes up to the button.
    Tap({125, 125});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventTriggerEntriesRunForTheirKindInOrder) {
    auto* trigger = MakeImage("RunArea", canvas, {600, 100}, {100, 100})->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> log;
    // The first pair spells out its type and the braced ones after it take theirs from it.
    // PointerDown appears twice, with other kinds in between, to check that entries of one kind
    // keep their order.
    for (auto [type, name] : {std::pair{EventTriggerType::PointerDown, "down"}, {EventTriggerType::PointerUp, "up"},
                              {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
                              {EventTriggerType::PointerDown, "down2"}})
        trigger->AddListener(type, [&log, name = std::string(name)](const PointerEventData&) { log.push_back(name); });
    engine.StepFrames(1);

    input.TouchDown(3, {650, 150});
    // Three frames with the finger held still: neither "enter" nor "down" may be logged again.
    engine.StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "down2"}));
    input.TouchUp(3, {650, 150});
    engine.StepFrames(1);
    // A lifted finger is no longer over anything, so a touch gets its exit right after the up,
    // without a move.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "down2", "up", "exit"}));
}

TEST_F(EventSystemTest, TogglesFlipOnClickAndShowTheirMark) {
    Image* box = MakeImage("AutoFire", canvas, {600, 400}, {60, 60});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    toggle->graphic = MakeImage("Check", &box->gameObject(), {5, 5}, {50, 50});
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    engine.StepFrames(1);
    EXPECT_FALSE(toggle->graphic->enabled());
    Tap({630, 430});
    EXPECT_TRUE(toggle->isOn());
    engine.StepFrames(1);
    EXPECT_TRUE(toggle->graphic->enabled());
    // The mark is now enabled and lies over this point, so the second click reaches the toggle
    // through its child.
    Tap({630, 430});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(EventSystemTest, InjectedPointersPressLikeTouches) {
    engine.StepFrames(1);
    events.PointerDown(kVirtualPointerBase, centre);
    events.PointerUp(kVirtualPointerBase, centre);
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Input::touchCount(), 0); // the UI saw a pointer; the devices saw nothing
}

// Moves its object with the pointer, keeping the offset it was grabbed at.
class DragMover : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Vector2 offset{0, 0};
    std::vector<Vector2> positions;
    int ended = 0;
    void OnBeginDrag(const PointerEventData& e) override {
        // Measured once, when the drag begins. Adding it back in OnDrag keeps the object from
        // jumping so that its pivot sits under the pointer.
        offset = GetComponent<RectTransform>()->position() - e.position;
        positions.push_back(e.position);
    }
    void OnDrag(const PointerEventData& e) override {
        GetComponent<RectTransform>()->SetPosition(e.position + offset);
        positions.push_back(e.position);
    }
    void OnEndDrag(const PointerEventData&) override { ++ended; }
};

TEST_F(EventSystemTest, DragsBeginPastTheThresholdAndCarryThePointerPosition) {
    Image* handle = MakeImage("Handle", canvas, {500, 300}, {100, 100});
    auto* mover = handle->gameObject().AddComponent<DragMover>();
    engine.StepFrames(1);

    input.TouchDown(0, {510, 310});
    input.TouchMove(0, {515, 310}); // within the threshold: no drag yet
    engine.StepFrames(1);
    EXPECT_TRUE(mover->positions.empty());

    input.TouchMove(0, {560, 330});
    engine.StepFrames(1);
    // The release comes at a new place with no move before it; the drag must still be carried to
    // that last point.
    input.TouchUp(0, {610, 350});
    engine.StepFrames(1);
    // Begin and the first drag at the move that crossed, then the release's own move.
    EXPECT_EQ(mover->positions, (std::vector<Vector2>{{560, 330}, {560, 330}, {610, 350}}));
    EXPECT_EQ(mover->ended, 1);
    // The handle kept the offset it had from the pointer when the drag began (its pivot
    // is its bottom-left corner): (500, 300) - (560, 330) + (610, 350).
    EXPECT_EQ(handle->rectTransform()->position(), Vector2(550, 320));
    EXPECT_EQ(handle->rectTransform()->anchoredPosition, Vector2(550, 320));
}

TEST_F(EventSystemTest, ADragHandledElsewhereTakesThePressFromTheButton) {
    // The button sits on a draggable panel: dragging the panel must not click the button.
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1280, 720});
    panel->AddComponent<DragMover>();
    // Passing false keeps the local placement instead of the world one. The panel starts at the
    // origin, so the button stays under centre either way.
    button->transform().SetParent(&panel->transform(), false);
    engine.StepFrames(1);
    input.TouchDown(0, centre);
    // 30 across ends at x 230, still on the button, so the lost click is due to the drag and not
    // to where the release landed.
    input.TouchMove(0, centre + Vector2(30, 0));
    input.TouchUp(0, centre + Vector2(30, 0));
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPointerDown());
}

TEST_F(EventSystemTest, FocusLossCancelsPressesWithoutClicking) {
    input.TouchDown(0, centre);
    engine.StepFrames(1);
    input.Push({.type = InputEventType::FocusLost});
    engine.StepFrames(1);
    // This release falls right on the button, so it would click if the press had outlived the loss
    // of focus.
    input.TouchUp(0, centre);
    engine.StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPointerDown());
}

} // namespace
} // namespace bf::test
