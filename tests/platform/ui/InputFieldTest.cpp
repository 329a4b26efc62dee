/*
 * Types into a field through queued key and text events and checks its text, caret and callbacks.
 * A tap on the field gives it the focus; from then on it captures the keyboard until Return,
 * Escape or a press elsewhere ends the edit. The two callback logs let the tests check how often
 * and with which text each callback ran.
 */
#include "UITestFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

class InputFieldTest : public UITest {
public:
    GameObject* canvas = MakeCanvas("Panel");
    InputField* field = nullptr;
    Text* shown = nullptr;
    Image* placeholder = nullptr;
    std::vector<std::string> changed, ended;
    int clicks = 0;

    void SetUp() override {
        GameObject* go = MakeRect("Name", canvas, {100, 300}, {400, 60});
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        shown = MakeRect("Text", go, {10, 0}, {380, 60})->AddComponent<Text>();
        placeholder = MakeImage("Placeholder", go, {10, 0}, {380, 60});
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](const std::string& s) { changed.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        MakeButton("Ok", canvas, {100, 100}, {100, 60}, &clicks);
        engine.StepFrames(1);
    }
    void Focus() { Tap({300, 330}); }
    // Down and up go into the same frame, so a key acts once and is no longer held when the next
    // one comes.
    void Key(KeyCode key) {
        input.KeyDown(key);
        input.KeyUp(key);
        engine.StepFrames(1);
    }
};

TEST_F(InputFieldTest, TakesTypedTextOnceFocused) {
    input.TypeText("ignored");
    engine.StepFrames(1);
    EXPECT_EQ(field->text(), "");

    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(events.keyboardCaptured());
    input.TypeText("Bob");
    input.TypeText("é");
    engine.StepFrames(1);
    EXPECT_EQ(field->text(), "Bobé");
    // Two pieces of text in one frame still give two change calls, each with the text so far.
    EXPECT_EQ(changed, (std::vector<std::string>{"Bob", "Bobé"}));
    EXPECT_EQ(shown->text, "Bobé");
    EXPECT_FALSE(placeholder->enabled());
    // The caret counts characters, not bytes: "é" takes two bytes in UTF-8, yet the caret stands
    // at 4.
    EXPECT_EQ(shown->caret(), 4);
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretAndErase) {
    Focus();
    input.TypeText("abcd");
    engine.StepFrames(1);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace); // erases the c
    EXPECT_EQ(field->text(), "abd");
    Key(KeyCode::Home);
    // Backspace erases before the caret and Delete after it: from the start of "abd" this removes
    // the a.
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text(), "bd");
    Key(KeyCode::RightArrow);
    input.TypeText("X");
    engine.StepFrames(1);
    EXPECT_EQ(field->text(), "bXd");
    Key(KeyCode::End);
    input.Push({.type = InputEventType::KeyDown, .key = KeyCode::Backspace, .repeat = true});
    engine.StepFrames(1);
    EXPECT_EQ(field->text(), "bX"); // a held key repeats in a field
}

TEST_F(InputFieldTest, CharacterLimitAndContentType) {
    field->characterLimit = 5;
    Focus();
    input.TypeText("PLAYER#123");
    engine.StepFrames(1);
    EXPECT_EQ(field->text(), "PLAYE");

    // Zero means no limit, not an empty field. The field keeps its focus through SetText, so the
    // next text goes straight in.
    field->characterLimit = 0;
    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetText("");
    // A minus counts only in first place: the letter and the last minus are dropped, which leaves
    // "-123".
    input.TypeText("-12a3-");
    engine.StepFrames(1);
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsTheEdit) {
    Focus();
    input.TypeText("Ann");
    engine.StepFrames(1);
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(shown->caret(), -1);

    // Coming back puts the caret behind the existing text, so the e makes "Anne".
    Focus();
    input.TypeText("e");
    engine.StepFrames(1);
    Tap({150, 130}); // the Ok button: it clicks, and the field lets go first
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann", "Anne"}));
    EXPECT_FALSE(events.keyboardCaptured());
}

TEST_F(InputFieldTest, EscapePutsBackTheTextItStartedWith) {
    field->SetText("Old");
    Focus();
    input.TypeText("er");
    engine.StepFrames(1);
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "Old");
    // The end callback runs on Escape too, but with the restored text, never with "Older".
    EXPECT_EQ(ended, (std::vector<std::string>{"Old"}));
    // The frame that ended the edit still counts as captured, so Escape does not also pause.
    EXPECT_TRUE(events.keyboardCaptured());
    engine.StepFrames(1);
    EXPECT_FALSE(events.keyboardCaptured());
}

} // namespace
} // namespace bf::test
