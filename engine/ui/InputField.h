#pragma once
// A one-line text entry. Tapping it (or ActivateInputField) gives it the focus: typed text from the
// platform goes in at the caret, the keys edit, Return submits and Escape gives back the text it
// had when focused. Tapping elsewhere, DeactivateInputField or switching it off ends the editing.
// The text is kept valid: printable UTF-8 only, at most characterLimit code points, and only what
// the content type allows.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;
class InputField;

// The blinking caret of a focused field, drawn over its label (made by the field).
class InputCaret final : public Graphic {
public:
    void PopulateDraw(UIDrawContext& ctx) override;

private:
    friend class InputField;
    Ref<InputField> _field;
};

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IKeyInputHandler,
                   public ITextInputHandler {
public:
    enum class ContentType : uint8_t { Standard = 0, IntegerNumber, DigitsOnly };

    std::string TypeName() const override { return "InputField"; }

    // The label that shows the text; the field puts its caret over it.
    Text* textComponent() const { return _textComponent.get(); }
    void SetTextComponent(Text* text);
    // Shown while the text is empty.
    Graphic* placeholder() const { return _placeholder.get(); }
    void SetPlaceholder(Graphic* g);

    const std::string& text() const { return _text; }
    // Keeps what is valid of `value`; raises onValueChanged when the text changed.
    void SetText(std::string_view value) { Assign(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Assign(value, false); }
    // In code points; 0 is no limit. A lower limit shortens the text at once.
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType type);

    // In code points from the start.
    int caretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    bool isFocused() const { return _focused; }
    // The field being edited now, or null: a back key while typing ends the typing first.
    static InputField* Focused();
    // Focus from code: selects the field and starts editing.
    void ActivateInputField();
    // Ends the editing (onEndEdit, onFocusLost) and lets go of the selection.
    void DeactivateInputField();
    // Inserts the clipboard's text at the caret, as typed.
    void Paste();

    Color caretColor() const { return _caretColor; }
    void SetCaretColor(Color c) { _caretColor = c; }
    // Blinks a second; 0 keeps the caret on.
    float caretBlinkRate() const { return _blinkRate; }
    void SetCaretBlinkRate(float v) { _blinkRate = v > 0.0f ? v : 0.0f; }

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;
    UIEvent<> onFocusGained;
    UIEvent<> onFocusLost;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnKeyInput(const UIKeyInput& key, BaseEventData& eventData) override;
    void OnTextInput(std::string_view utf8, BaseEventData& eventData) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Where the caret goes, in the label's local space (x, and the bottom and top of the line).
    bool CaretLocalPosition(float& x, float& yMin, float& yMax) const;
    float focusTime() const { return _focusTime; }

private:
    void Assign(std::string_view value, bool notify);
    // Inserts what the content type and the limit allow at the caret; true when anything went in.
    bool Insert(std::string_view utf8);
    void Changed(bool notify);
    void Focus();
    void EndEdit();
    void RefreshDisplay();

    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    Ref<InputCaret> _caretGraphic;
    std::string _text, _original, _scratch;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    int _caret = 0;
    bool _focused = false;
    bool _ending = false;
    float _focusTime = 0.0f;
    Color _caretColor = Color(0.1f, 0.1f, 0.1f, 1.0f);
    float _blinkRate = 0.85f;
};

}  // namespace engine
