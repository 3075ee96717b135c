/*
 * Measures a label and turns its settings into a text run for the canvas draw list. The preferred
 * sizes build a request and pass it to Measure, which uses the runtime's installed function or
 * falls back to EstimateSize. PopulateDraw does no layout; it copies the settings and scales
 * lengths to the list's units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Utf8.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct TextMeasureState {
    TextMeasureFunction fn;
};

}  // namespace

void Text::SetMeasureFunction(TextMeasureFunction fn) {
    Runtime::Current().State<TextMeasureState>().fn = std::move(fn);
}

Vector2 Text::Measure(const TextMeasureRequest& request) {
    auto& fn = Runtime::Current().State<TextMeasureState>().fn;
    return fn ? fn(request) : EstimateSize(request);
}

// At font size 20 and line spacing 1, "hello" is 5 * 10 = 50 wide and 20 high. With maxWidth 40 it
// takes ceil(50 / 40) = 2 lines, giving 40 by 40.
Vector2 Text::EstimateSize(const TextMeasureRequest& r) {
    float em = r.fontSize * 0.5f;
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    // The <= lets empty text count as one line, and "a\n" as two.
    while (start <= r.text.size()) {
        size_t end = r.text.find('\n', start);
        if (end == std::string_view::npos) end = r.text.size();
        float w = static_cast<float>(CountCodePoints(r.text.substr(start, end - start))) * em;
        if (r.maxWidth > 0.0f && w > r.maxWidth) {
            lines += static_cast<int>(std::ceil(w / r.maxWidth));
            w = r.maxWidth;
        } else {
            ++lines;
        }
        widest = std::max(widest, w);
        start = end + 1;
    }
    return {widest, static_cast<float>(lines) * r.fontSize * r.lineSpacing};
}

float Text::preferredWidth() const {
    TextMeasureRequest r{_text, _font, static_cast<float>(_fontSize), _bold, _lineSpacing, 0.0f};
    return Measure(r).x;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // Zero turns wrapping off in the request, so only newlines add height.
    float width = (_wrap && rt) ? rt->rect().width : 0.0f;
    TextMeasureRequest r{_text, _font, static_cast<float>(_fontSize), _bold, _lineSpacing, width};
    return Measure(r).y;
}

void Text::PopulateDraw(UIDrawContext& ctx) {
    if (_text.empty()) return;
    Color c = DrawColor(ctx);
    // Leaves before AddText, so an invisible label takes no run.
    if (c.a <= 0.0f) return;
    RectTransform* rt = rectTransform();
    float unit = ListUnitScale(ctx);
    UITextRun& t = ctx.AddText();
    ListCorners(ctx, rt->rect(), t.corners);
    t.text = _text;
    t.font = _font;
    // Best fit starts from its maximum and ignores the plain font size.
    t.fontSize = static_cast<float>(_bestFit ? _bestFitMax : _fontSize) * unit;
    t.color = c;
    t.alignment = _alignment;
    t.bold = _bold;
    t.wrap = _wrap;
    t.bestFit = _bestFit;
    // Keeps the range ordered: a minimum of 50 with a maximum of 40 is sent as 40.
    t.minFontSize = static_cast<float>(std::min(_bestFitMin, _bestFitMax)) * unit;
    t.lineSpacing = _lineSpacing;
    t.outlineColor = _outlineColor;
    t.outlineColor.a *= c.a;  // fades with the text
    t.outlineWidth = _outlineWidth * unit;
    if (ctx.hasClip) t.clip = ctx.clip;
}

}  // namespace engine
