#include "UITestFixture.h"

namespace bf::test {
namespace {

// Three buttons: two on a row and one above the right one.
class NavigationTest : public UITest {
public:
    GameObject* canvas = MakeCanvas("Menu");
    int leftClicks = 0, rightClicks = 0, topClicks = 0;
    Button* left = MakeButton("Left", canvas, {100, 100}, {100, 60}, &leftClicks);
    Button* right = MakeButton("Right", canvas, {400, 100}, {100, 60}, &rightClicks);
    Button* top = MakeButton("Top", canvas, {400, 400}, {100, 60}, &topClicks);

    void Pad(GamepadButton button) {
        input.GamepadDown(button);
        input.GamepadUp(button);
        engine.StepFrames(1);
    }
};

TEST_F(NavigationTest, TheDPadMovesTheFocusAndAPressesIt) {
    engine.StepFrames(1);
    Pad(GamepadButton::DPadRight); // nothing focused yet: the focus starts at the top left
    EXPECT_EQ(events.navigationFocus(), &top->gameObject());
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(events.navigationFocus(), &right->gameObject());
    Pad(GamepadButton::DPadLeft);
    EXPECT_EQ(events.navigationFocus(), &left->gameObject());
    EXPECT_EQ(left->currentState(), Selectable::State::Highlighted);
    Pad(GamepadButton::DPadLeft); // nothing further left: the focus stays
    EXPECT_EQ(events.navigationFocus(), &left->gameObject());

    Pad(GamepadButton::A);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks + topClicks, 0);
    EXPECT_EQ(events.navigationFocus(), &left->gameObject());

    // A finger on another button takes the focus away from the pad.
    Tap({450, 130});
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(events.navigationFocus(), nullptr);
    engine.StepFrames(1);
    EXPECT_EQ(left->currentState(), Selectable::State::Normal);
}

TEST_F(NavigationTest, CoveredAndDisabledWidgetsAreSkipped) {
    MakeImage("Cover", canvas, {380, 80}, {140, 100}); // over the right button
    engine.StepFrames(1);
    Pad(GamepadButton::DPadDown); // starts at the top button
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(events.navigationFocus(), &left->gameObject());

    left->SetInteractable(false);
    Pad(GamepadButton::DPadUp);
    Pad(GamepadButton::DPadRight); // from the top: the right button is covered, the left one disabled
    EXPECT_EQ(events.navigationFocus(), &top->gameObject());
}

} // namespace
} // namespace bf::test
