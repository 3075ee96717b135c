#pragma once
// A label. Shaping, wrapping and glyphs belong to the text layer and the renderer; this component
// holds the settings and hands them over as a text run. Preferred sizes come from a pluggable
// measuring function, so the text layer can supply real metrics.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

struct TextMeasureRequest {
    std::string_view text;  // UTF-8
    std::string_view font;
    float fontSize = 0.0f;
    bool bold = false;
    float lineSpacing = 1.0f;
    float maxWidth = 0.0f;  // 0: no wrapping
};
// Returns the width and height the text needs, in the same units as fontSize.
using TextMeasureFunction = std::function<Vector2(const TextMeasureRequest&)>;

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string_view t) { _text.assign(t.data(), t.size()); }
    // Font family name; empty is the default font.
    const std::string& font() const { return _font; }
    void SetFont(std::string_view f) { _font.assign(f.data(), f.size()); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool bold() const { return _bold; }
    void SetBold(bool v) { _bold = v; }
    // Wraps at the rectangle's width; off, lines overflow sideways.
    bool wrap() const { return _wrap; }
    void SetWrap(bool v) { _wrap = v; }
    // Best fit picks the largest size from min to max that fits the rectangle.
    bool resizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool v) { _bestFit = v; }
    int resizeTextMinSize() const { return _bestFitMin; }
    int resizeTextMaxSize() const { return _bestFitMax; }
    void SetResizeTextMinSize(int v) { _bestFitMin = v > 0 ? v : 1; }
    void SetResizeTextMaxSize(int v) { _bestFitMax = v > 0 ? v : 1; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float v) { _lineSpacing = v; }
    // An outline width of 0 draws none.
    Color outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutline(Color color, float width) {
        _outlineColor = color;
        _outlineWidth = width > 0.0f ? width : 0.0f;
    }

    // Size the text wants at its font size: unwrapped width, and height at the rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;

    // For the current runtime; an empty function restores the built-in estimate.
    static void SetMeasureFunction(TextMeasureFunction fn);
    static Vector2 Measure(const TextMeasureRequest& request);
    // The built-in estimate: every code point half an em wide, one line per newline or wrap.
    static Vector2 EstimateSize(const TextMeasureRequest& request);

    void PopulateDraw(UIDrawContext& ctx) override;

private:
    std::string _text;
    std::string _font;
    int _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _bold = false;
    bool _wrap = true;
    bool _bestFit = false;
    int _bestFitMin = 10;
    int _bestFitMax = 40;
    float _lineSpacing = 1.0f;
    Color _outlineColor = Color::black();
    float _outlineWidth = 0.0f;
};

}  // namespace engine
