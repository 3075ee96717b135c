#pragma once
// Text runs of the UI draw lists as glyph quads. Layouts are cached by their settings and text, so a
// label that does not change is shaped once; entries unused for a while are dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"
#include "engine/text/TextLayout.h"

namespace engine {

class UIMesh;

class TextMeshBuilder {
public:
    static TextMeshBuilder& Get();

    // Appends the run's glyphs (outline copies first) to the mesh.
    void Append(const UITextRun& run, UIMesh& mesh);
    // The cached layout of a run, in the run's own rectangle.
    const TextLayout& LayoutOf(const UITextRun& run);
    // Laid out at `scale` times the run's pixel size (glyph positions then in those units).
    const TextLayout& LayoutOf(const UITextRun& run, float scale);
    // Once a frame: drops layouts unused for `maxIdleFrames` frames.
    void EndFrame(int maxIdleFrames = 120);
    size_t cachedCount() const { return _cache.size(); }

private:
    struct Entry {
        std::string text, font;
        float fontSize, minFontSize, lineSpacing, width, height;
        TextAnchor alignment;
        bool bold, wrap, bestFit;
        TextLayout layout;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Entry> _cache;
    uint64_t _frame = 0;
};

// What a text needs at a size: its unwrapped width, or with maxWidth above 0 the widest wrapped
// line, and the height of its lines. Matches what the renderer draws.
Vector2 MeasureText(std::string_view text, std::string_view fontFamily, float fontSize, bool bold = false,
                    float lineSpacing = 1.0f, float maxWidth = 0.0f);

}  // namespace engine
