/*
 * Edits one line of UTF-8 text by decoding it to characters, changing those and encoding the
 * result back through Commit. Typed, pasted and assigned text all pass through Insert, which
 * applies the content type and the limit. Focus follows the event system's selection: OnSelect
 * starts an edit and OnDeselect ends it, while OnLayout copies the text and caret to the visible
 * components.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace bf {

namespace {

bool Allowed(InputField::ContentType type, char32_t c, const std::u32string& text, int caret) {
    // Control characters are refused for every type, so a pasted line break or tab is dropped and
    // the field stays a single line.
    if (c < 0x20 || c == 0x7F)
        return false;
    switch (type) {
    case InputField::ContentType::Standard: return true;
    case InputField::ContentType::IntegerNumber:
        // A minus sign goes in only at the very start, and only if there is none yet.
        return (c >= U'0' && c <= U'9') || (c == U'-' && caret == 0 && text.find(U'-') == std::u32string::npos);
    case InputField::ContentType::Alphanumeric:
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return false;
}

} // namespace

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_.clear();
    caret_ = 0;
    // Inserting into an emptied field applies the same filter as typing: "12a3" in an integer
    // field becomes "123" with the caret at 3.
    Insert(Utf8::Decode(text));
}

void InputField::SetText(const std::string& text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    // Compares the filtered result, so an assignment whose characters are all refused raises
    // nothing if the field was already empty.
    if (text_ != before)
        onValueChanged.Invoke(text_);
}

bool InputField::Insert(const std::u32string& typed) {
    std::u32string chars = Utf8::Decode(text_);
    int caret = std::min(caret_, static_cast<int>(chars.size()));
    bool changed = false;
    for (char32_t c : typed) {
        // Checked for each character, so a long paste is cut at the limit. Refused characters are
        // skipped without using up any of it.
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit)
            break;
        if (!Allowed(contentType, c, chars, caret))
            continue;
        chars.insert(chars.begin() + caret, c);
        ++caret;
        changed = true;
    }
    Commit(std::move(chars), caret);
    return changed;
}

void InputField::Commit(std::u32string chars, int caret) {
    text_ = Utf8::Encode(chars);
    // The caret counts characters, not bytes, so it is clamped to the decoded length.
    caret_ = std::clamp(caret, 0, static_cast<int>(chars.size()));
}

void InputField::ActivateInputField() {
    if (EventSystem* es = engine().Get<EventSystem>())
        es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    EventSystem* es = engine().Get<EventSystem>();
    // Another object may hold the selection by now, and that one must keep it.
    if (es && es->currentSelectedGameObject() == &gameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::OnSelect() {
    if (!IsInteractable())
        return;
    focused_ = true;
    // Kept for Escape, which restores it; the caret starts behind the last character.
    original_ = text_;
    caret_ = Utf8::Length(text_);
    if (InputSystem* input = engine().Get<InputSystem>())
        input->SetTextInput(true);
}

void InputField::OnDeselect() {
    // A field that was not interactable when selected did not begin an edit, so it must not raise
    // onEndEdit or switch text input off.
    if (!focused_)
        return;
    // Cleared before the event, so listeners already see the field as unfocused.
    focused_ = false;
    if (InputSystem* input = engine().Get<InputSystem>())
        input->SetTextInput(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A disabled field gives up the selection, so it does not go on holding the keyboard.
    DeactivateInputField();
}

void InputField::OnSelectedInput(const InputEvent& e) {
    if (!focused_)
        return;
    const std::string before = text_;
    if (e.type == InputEventType::Text) {
        Insert(Utf8::Decode(e.text));
    } else if (e.type == InputEventType::KeyDown) {
        const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
        InputSystem* input = engine().Get<InputSystem>();
        if (e.key == KeyCode::V && ctrl && input) {
            Insert(Utf8::Decode(input->ClipboardText()));
        } else if (e.key == KeyCode::Return) {
            DeactivateInputField();
        } else if (e.key == KeyCode::Escape) {
            // Goes straight to Commit, since the original text needs no filtering again. The
            // change is announced before the edit ends, and the return keeps the comparison at the
            // bottom from announcing it twice.
            Commit(Utf8::Decode(original_), Utf8::Length(original_));
            if (text_ != before)
                onValueChanged.Invoke(text_);
            DeactivateInputField();
            return;
        } else {
            std::u32string chars = Utf8::Decode(text_);
            const int n = static_cast<int>(chars.size());
            int caret = std::min(caret_, n);
            switch (e.key) {
            case KeyCode::Backspace:
                // The caret steps back first and then marks the character to erase: in "abc" with
                // the caret at 2, "b" goes and the caret ends at 1.
                if (caret > 0)
                    chars.erase(chars.begin() + --caret);
                break;
            case KeyCode::Delete:
                if (caret < n)
                    chars.erase(chars.begin() + caret);
                break;
            case KeyCode::LeftArrow: caret = std::max(0, caret - 1); break;
            case KeyCode::RightArrow: caret = std::min(n, caret + 1); break;
            case KeyCode::Home: caret = 0; break;
            case KeyCode::End: caret = n; break;
            default: break;
            }
            // Reached by other keys too; they write the same text back, so no change is raised.
            Commit(std::move(chars), caret);
        }
    }
    if (text_ != before)
        onValueChanged.Invoke(text_);
}

void InputField::OnLayout(bool groupsAllowInteraction) {
    Selectable::OnLayout(groupsAllowInteraction);
    if (Text* t = textComponent.Get()) {
        // Assigns only on a difference, leaving the text component untouched while nothing
        // changes.
        if (t->text != text_)
            t->text = text_;
        t->SetCaret(focused_ ? caret_ : -1);
    }
    if (Graphic* p = placeholder.Get(); p && p->enabled() != text_.empty())
        p->SetEnabled(text_.empty());
}

} // namespace bf
