#pragma once
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace bf {

class Text;

// A single line of typed text. A press on the field gives it keyboard focus; typed
// characters go in at the caret (Left/Right/Home/End move it, Backspace/Delete erase,
// Ctrl+V pastes); Return or a press elsewhere ends the edit (onEndEdit), Escape ends it
// and puts back the text it started with. The text shows in textComponent, the
// placeholder while it is empty. characterLimit counts characters, 0 for none.
class InputField : public Selectable {
public:
    enum class ContentType : uint8_t { Standard, IntegerNumber, Alphanumeric };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit like typed text; raises onValueChanged on a change.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }

    // Takes keyboard focus (through the event system's selection) or gives it back.
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnSelectedInput(const InputEvent& event) override;
    bool capturesKeyboard() const override { return focused_; }
    void OnLayout(bool groupsAllowInteraction) override;
    void OnDisable() override;

private:
    // Inserts what the content type allows, up to the limit; returns whether anything went in.
    bool Insert(const std::u32string& typed);
    void Commit(std::u32string chars, int caret);

    std::string text_;
    std::string original_; // the text when editing began, for Escape
    int caret_ = 0;        // in characters
    bool focused_ = false;
};

} // namespace bf
