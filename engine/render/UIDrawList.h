#pragma once
// What the UI toolkit hands the renderer each frame: screen-space quads and text runs, in draw order.
// Coordinates are pixels of the target with the origin at the bottom-left, y up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class Texture2D;
class Material;

enum class UIFillMethod : uint8_t { None = 0, Horizontal, Vertical, Radial360 };
enum class UIImageType : uint8_t { Simple = 0, Sliced, Filled };
enum class TextAnchor : uint8_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UIQuad {
    Vector2 corners[4];              // bottom-left, top-left, top-right, bottom-right
    const Sprite* sprite = nullptr;  // null: plain colour
    Color color = Color::white();
    UIImageType type = UIImageType::Simple;
    UIFillMethod fillMethod = UIFillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float pixelsPerUnit = 1.0f;          // for sliced borders
    Rect clip{0, 0, 0, 0};               // width 0: no clipping
    const Texture2D* texture = nullptr;  // raw images (sprite null): the texture through uvRect
    Rect uvRect{0, 0, 1, 1};             // normalized, origin bottom-left
    const Material* material = nullptr;  // null: the default UI material
};

struct UITextRun {
    Vector2 corners[4];
    std::string text;        // UTF-8
    std::string font;        // family name; empty is the default
    float fontSize = 36.0f;  // pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 10.0f;
    float lineSpacing = 1.0f;
    Color outlineColor = Color::clear();
    float outlineWidth = 0.0f;
    Rect clip{0, 0, 0, 0};
};

// A vertex of the UI's triangles, in list space.
struct UIVertex {
    enum Mode : uint8_t { Textured = 0, Glyph = 1, Solid = 2 };
    Vector2 position;
    Vector2 uv;
    uint32_t color = 0xffffffffu;  // RGBA8
    Vector4 clip;                  // xMin, yMin, xMax, yMax in list space
    float mode = Textured;
};

// Triangles made elsewhere (an immediate-mode overlay such as the testers' panel), drawn with one
// texture in the list's order; indices out of range are skipped.
struct UITriangles {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    const Texture2D* texture = nullptr;  // null: white
};

struct UIDrawCommand {
    enum class Kind : uint8_t { Quad, Text, Triangles } kind = Kind::Quad;
    int index = 0;  // into quads, texts or triangles
};

struct UIDrawList {
    std::vector<UIQuad> quads;
    std::vector<UITextRun> texts;
    std::vector<UITriangles> triangles;
    std::vector<UIDrawCommand> commands;
    // Runs dropped when a frame had fewer texts, kept with their strings' storage for the frames
    // that have more again (a scrolling list changes its count every few frames).
    std::vector<UITextRun> spareTexts;
    int targetWidth = 0, targetHeight = 0;
    void Clear() {
        quads.clear();
        texts.clear();
        triangles.clear();
        commands.clear();
    }
    void Add(UIQuad q) {
        commands.push_back({UIDrawCommand::Kind::Quad, static_cast<int>(quads.size())});
        quads.push_back(std::move(q));
    }
    void Add(UITriangles t) {
        commands.push_back({UIDrawCommand::Kind::Triangles, static_cast<int>(triangles.size())});
        triangles.push_back(std::move(t));
    }
    void Add(UITextRun t) {
        commands.push_back({UIDrawCommand::Kind::Text, static_cast<int>(texts.size())});
        texts.push_back(std::move(t));
    }
};

}  // namespace engine
