/*
 * Edits one line of UTF-8 text while the field is focused, and draws its caret. Focus normally
 * arrives through the event system's selection: OnSelect starts the edit and OnDeselect ends it.
 * Typed, pasted and assigned text all pass through Insert, which applies the content type and
 * character limit; Changed then updates the label and placeholder before telling listeners. The
 * caret counts characters, not bytes, so it is turned into a byte offset before the string is cut.
 * Listeners may select, disable or destroy things, so the order of state changes around each
 * callback matters.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputCaret::PopulateDraw(UIDrawContext& ctx) {
    InputField* f = _field.get();
    if (!f || !f->isFocused() || !f->IsInteractable()) return;
    float rate = f->caretBlinkRate();
    if (rate > 0.0f) {
        // At rate 2 the caret shows for 0.25 seconds and hides for 0.25. Moving the focus time to
        // now restarts the visible half; a rate of zero or less skips this and keeps the caret
        // steady.
        float phase = std::fmod((Time::unscaledTime() - f->focusTime()) * rate, 1.0f);
        if (phase >= 0.5f) return;  // the off half of the blink
    }
    float x = 0, y0 = 0, y1 = 0;
    if (!f->CaretLocalPosition(x, y0, y1)) return;
    Text* label = f->textComponent();
    // Font size 40 gives a width of 2.8; size 20 would give 1.4 and is raised to 2.
    float width = std::max(2.0f, static_cast<float>(label->fontSize()) * 0.07f);
    Color c = f->caretColor();
    c.a *= ctx.alpha;
    UIQuad& q = ctx.AddQuad();
    // The caret is a child of the label with the same rectangle, so label space is its own.
    ListCorners(ctx, {x - width * 0.5f, y0, width, y1 - y0}, q.corners);
    q.color = c;
    if (ctx.hasClip) q.clip = ctx.clip;
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    // The old caret belongs to the previous label, so it goes before a new one is made.
    if (InputCaret* old = _caretGraphic.get()) Destroy(old->gameObject());
    _caretGraphic = nullptr;
    if (!text) return;
    text->SetWrap(false);  // one line: a long entry runs on, it does not break
    GameObject* go = CreateUIObject("Caret", text->transform());
    auto* rt = go->GetComponent<RectTransform>();
    // Full stretch, no extra size and the label's pivot make both local spaces agree, which the
    // caret's drawing relies on.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    rt->SetPivot(text->rectTransform() ? text->rectTransform()->pivot() : Vector2{0.5f, 0.5f});
    auto* caret = go->AddComponent<InputCaret>();
    caret->SetRaycastTarget(false);
    caret->_field = this;
    _caretGraphic = caret;
    RefreshDisplay();
}

void InputField::SetPlaceholder(Graphic* g) {
    _placeholder = g;
    RefreshDisplay();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    // Assign empties _text before reading its argument, so it needs a copy and not a view of
    // _text. Inserting the text again cuts it to the new limit; 0 means no limit.
    Assign(std::string(_text), true);
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    // Filters the existing text by the new type: "12a3" becomes "123" for DigitsOnly.
    Assign(std::string(_text), true);
}

void InputField::SetCaretPosition(int position) {
    _caret = std::clamp(position, 0, utf8::Length(_text));
}

// Rebuilds the text from empty through Insert, which leaves the caret after the last accepted
// character. Listeners hear of it only when the result differs from the old text.
void InputField::Assign(std::string_view value, bool notify) {
    std::string before;
    before.swap(_text);
    _text.clear();
    _caret = 0;
    Insert(value);
    _caret = std::min(_caret, utf8::Length(_text));
    if (_text != before) Changed(notify);
}

// Inserts what the rules allow at the caret and returns whether anything went in. It does not
// refresh the label or notify; callers do that through Changed.
bool InputField::Insert(std::string_view in) {
    _scratch.clear();
    utf8::AppendPrintable(in, _scratch);
    size_t at = utf8::Offset(_text, _caret);
    int length = utf8::Length(_text);
    bool any = false;
    for (size_t i = 0; i < _scratch.size();) {
        uint32_t cp = 0;
        size_t n = utf8::SequenceLength(_scratch, i, &cp);
        if (n == 0) break;  // cannot happen: the scratch holds printable UTF-8 only
        std::string_view piece(_scratch.data() + i, n);
        i += n;
        // Each whole sequence counts as one, so the limit is in characters whatever their byte
        // length.
        if (_characterLimit > 0 && length >= _characterLimit) break;
        bool digit = cp >= '0' && cp <= '9';
        if (_contentType == ContentType::DigitsOnly && !digit) continue;
        // A minus is accepted only at the very start and only if none stands there: typing "-5" at
        // the front of "12" gives "-512".
        if (_contentType == ContentType::IntegerNumber && !digit &&
            !(cp == '-' && at == 0 && (_text.empty() || _text[0] != '-')))
            continue;
        _text.insert(at, piece);
        at += n;
        ++length;
        ++_caret;
        any = true;
    }
    return any;
}

void InputField::Changed(bool notify) {
    RefreshDisplay();
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::RefreshDisplay() {
    if (Text* t = _textComponent.get()) t->SetText(_text);
    // The placeholder shows only while the text is empty.
    if (Graphic* p = _placeholder.get()) p->SetEnabled(_text.empty());
}

bool InputField::CaretLocalPosition(float& x, float& yMin, float& yMax) const {
    Text* t = _textComponent.get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt) return false;
    Rect r = rt->rect();
    float size = static_cast<float>(t->fontSize());
    TextMeasureRequest req{_text, t->font(), size, t->bold(), t->lineSpacing(), 0.0f};
    float full = Text::Measure(req).x;
    req.text = std::string_view(_text).substr(0, utf8::Offset(_text, _caret));
    float before = Text::Measure(req).x;
    // Alignment values run row by row, three columns each: 4 gives column 1 and row 1, the centre
    // of the middle row.
    int a = static_cast<int>(t->alignment());
    int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
    // For a centred label from -100 to 100 with text 80 wide, start is -40; with 30 before the
    // caret, x is -10. The clamp below holds the caret at the edge when the text is wider than the
    // label.
    float start = column == 0 ? r.x : column == 1 ? r.center().x - full * 0.5f : r.xMax() - full;
    x = std::clamp(start + before, r.x, r.xMax());
    float line = size * 1.15f;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + line * 0.5f : r.y + line;
    yMax = top;
    yMin = top - line;
    return true;
}

InputField* InputField::Focused() {
    GameObject* go = EventSystem::current().currentSelectedGameObject();
    auto* f = IsAlive(go) ? go->GetComponent<InputField>() : nullptr;
    // Selection alone is not enough, since a selected field may have ended its edit.
    return f && f->isFocused() ? f : nullptr;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    EventSystem& es = EventSystem::current();
    if (es.currentSelectedGameObject() != gameObject())
        es.SetSelectedGameObject(gameObject());  // focuses through OnSelect
    else if (!_focused)
        Focus();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Ending first clears _focused, so the deselect that follows finds nothing to end and
    // listeners are called once.
    EndEdit();
    // A listener may have destroyed the object or selected another, so the selection is cleared
    // only if it is still here.
    if (IsAlive(gameObject()) && EventSystem::current().currentSelectedGameObject() == gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
}

void InputField::Focus() {
    if (_focused || !isActiveAndEnabled() || !IsInteractable()) return;
    _focused = true;
    // Kept so that Escape can bring it back.
    _original = _text;
    _caret = utf8::Length(_text);
    _focusTime = Time::unscaledTime();
    if (ITextInputPlatform* p = GetTextInputPlatform()) {
        Rect screen;
        if (RectTransform* rt = gameObject()->GetComponent<RectTransform>()) {
            Vector3 c[4];
            rt->GetWorldCorners(c);
            Canvas* root = RectTransformUtility::RootCanvasOf(*rt);
            Vector2 a, b;
            // Opposite corners are enough; the minimum and absolute values keep the size positive
            // when the field is flipped. If either corner has no screen point, the default
            // rectangle is passed.
            if (root && RectTransformUtility::WorldToScreenPoint(*root, c[0], a) &&
                RectTransformUtility::WorldToScreenPoint(*root, c[2], b))
                screen = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        }
        p->StartTextInput(screen);
    }
    onFocusGained.Invoke();
}

void InputField::EndEdit() {
    if (!_focused || _ending) return;
    _ending = true;
    // Cleared before the listeners run, so they see the field as unfocused; _ending stops a nested
    // call even if one of them focuses it again.
    _focused = false;
    if (ITextInputPlatform* p = GetTextInputPlatform()) p->StopTextInput();
    onEndEdit.Invoke(_text);
    onFocusLost.Invoke();
    _ending = false;
}

void InputField::Paste() {
    if (!_focused) return;
    ITextInputPlatform* p = GetTextInputPlatform();
    if (!p) return;
    std::string clip = p->GetClipboardText();
    // Pasted text obeys the same filter and limit as typing, and nothing is announced if all of it
    // is refused.
    if (Insert(clip)) Changed(true);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    Focus();
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    EndEdit();
}

void InputField::OnTextInput(std::string_view utf8text, BaseEventData& e) {
    if (!_focused || !IsInteractable()) return;
    // The event counts as used even when every character is refused.
    e.Use();
    if (Insert(utf8text)) Changed(true);
}

void InputField::OnKeyInput(const UIKeyInput& k, BaseEventData& e) {
    if (!_focused || !k.down || !IsInteractable()) return;
    e.Use();
    using Key = UIKeyInput::Key;
    int length = utf8::Length(_text);
    _focusTime = Time::unscaledTime();  // the caret shows while keys are pressed
    switch (k.key) {
        case Key::Backspace:
            if (_caret > 0) {
                // Offsets of neighbouring characters give the bytes to erase: in "aé" with the
                // caret at 2 they are 1 and 3, so both bytes of the last letter go.
                size_t from = utf8::Offset(_text, _caret - 1), to = utf8::Offset(_text, _caret);
                _text.erase(from, to - from);
                --_caret;
                Changed(true);
            }
            break;
        case Key::Delete:
            if (_caret < length) {
                size_t from = utf8::Offset(_text, _caret), to = utf8::Offset(_text, _caret + 1);
                _text.erase(from, to - from);
                Changed(true);
            }
            break;
        case Key::Left:
            _caret = std::max(0, _caret - 1);
            break;
        case Key::Right:
            _caret = std::min(length, _caret + 1);
            break;
        case Key::Home:
            _caret = 0;
            break;
        case Key::End:
            _caret = length;
            break;
        case Key::Paste:
            Paste();
            break;
        case Key::Return:
            // A held key repeats, but one press should submit only once.
            if (k.repeat) break;
            {
                // End-edit listeners run inside the next call and may destroy the field, so the
                // reference is checked before onSubmit. By then the edit is over.
                Ref<InputField> self(this);
                DeactivateInputField();
                if (self) onSubmit.Invoke(_text);
            }
            break;
        case Key::Escape:
        case Key::Back:
            if (k.repeat) break;
            if (_text != _original) {
                // Restored before the edit ends, so onEndEdit receives the original text.
                _text = _original;
                _caret = utf8::Length(_text);
                Changed(true);
            }
            DeactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::OnDisable() {
    // Stops platform text input and tells listeners before the base class handles the disable.
    EndEdit();
    Selectable::OnDisable();
}

void InputField::OnDestroy() {
    // Does nothing if the edit has already ended.
    EndEdit();
}

}  // namespace engine
