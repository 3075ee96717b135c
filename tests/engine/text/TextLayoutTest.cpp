/*
 * Lays out strings with the shared library's generator and checks the resulting lines, glyph boxes
 * and preferred sizes, then checks the quads built from a text run. Layout coordinates start at
 * the bottom left of the rectangle with y pointing up, so earlier lines have larger baselines.
 * Most expectations are bounds with a small tolerance, because exact glyph sizes depend on the
 * font. The mesh test uses the shared TextMeshBuilder, whose cache outlives a single Append.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/UIGeometry.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"

using namespace engine;

namespace {
TextLayout Lay(std::string_view text, TextSettings st) {
    TextLayout out;
    FontLibrary::Get().generator().Layout(text, st, out);
    return out;
}

// The box around every glyph.
Rect Ink(const TextLayout& l) {
    // The limits start inside out so that the first glyph replaces all four. Without glyphs the
    // width would come out as -2e9, so callers need text that draws something.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PlacedGlyph& g : l.glyphs) {
        x0 = std::min(x0, g.min.x);
        y0 = std::min(y0, g.min.y);
        x1 = std::max(x1, g.max.x);
        y1 = std::max(y1, g.max.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

TEST(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    TextSettings st;
    st.fontSize = 40;
    st.size = {600, 300};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        st.alignment = c.anchor;
        TextLayout l = Lay("Goal!", st);
        Rect ink = Ink(l);
        float cx = ink.center().x, cy = ink.center().y;
        // The ink touches the left edge, is centred on 600 / 2, or touches the right edge. Ink 100
        // wide would be centred at 50, 300 or 550. The tolerance below absorbs the blank margins
        // beside the letters.
        float expectX = c.column == 0 ? ink.width / 2 : (c.column == 1 ? 300 : 600 - ink.width / 2);
        EXPECT_NEAR(cx, expectX, 6.0f);
        if (c.row == 0) {
            // With y pointing up, the top row is the one near 300: the ink centre must lie within
            // 60 of the top edge here, and within 60 of the bottom edge for the last row.
            EXPECT_GT(cy, 240);
        } else if (c.row == 1) {
            EXPECT_NEAR(cy, 150, 12);
        } else {
            EXPECT_LT(cy, 60);
        }
        EXPECT_GE(ink.xMin(), -2.0f);
        EXPECT_LE(ink.xMax(), 602.0f);
    }
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
    TextSettings st;
    st.fontSize = 30;
    st.size = {200, 400};
    // Wrapping is left at its default, which has to be on for this to pass; the test turns it off
    // further down.
    TextLayout l = Lay("The ball flies over the keeper into the net", st);
    EXPECT_GE(l.lines.size(), 3u);
    for (const TextLine& line : l.lines)
        EXPECT_LE(line.width, 200.5f);
    // Each wrapped line starts at the left edge with a word, not a space.
    for (const TextLine& line : l.lines) {
        ASSERT_GT(line.glyphCount, 0u);
        EXPECT_LT(l.glyphs[line.firstGlyph].min.x, 8.0f);
    }
    // There is no space to break at, so the word itself must be split to keep within 200.
    TextLayout word = Lay("Supercalifragilisticexpialidocious", st);
    EXPECT_GE(word.lines.size(), 2u);
    for (const TextLine& line : word.lines)
        EXPECT_LE(line.width, 200.5f);
    st.wrap = false;
    TextLayout one = Lay("The ball flies over the keeper into the net", st);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, 200.0f);
    EXPECT_FLOAT_EQ(one.preferredWidth, l.preferredWidth) << "the preferred width is the unwrapped one";
}

TEST(TextLayoutTest, NewlinesSpacingAndBestFit) {
    TextSettings st;
    st.fontSize = 40;
    st.size = {500, 500};
    TextLayout two = Lay("one\ntwo", st);
    ASSERT_EQ(two.lines.size(), 2u);
    // The first baseline is the higher one, so this order gives a positive gap.
    float gap = two.lines[0].baseline - two.lines[1].baseline;
    st.lineSpacing = 1.5f;
    // "\r\n" must count as one break: a separate break for "\r" would give three lines. A gap of
    // 48 would have to grow to 72.
    TextLayout wide = Lay("one\r\ntwo", st);
    ASSERT_EQ(wide.lines.size(), 2u);
    EXPECT_NEAR(wide.lines[0].baseline - wide.lines[1].baseline, gap * 1.5f, 1.0f);
    EXPECT_GT(wide.preferredHeight, two.preferredHeight);

    st.lineSpacing = 1.0f;
    // Best fit treats fontSize as the upper limit and minFontSize as the lower one. Starting at
    // 200, the text has to shrink until it fits both the 300 width and the 60 height.
    st.bestFit = true;
    st.minFontSize = 10;
    st.fontSize = 200;
    st.size = {300, 60};
    TextLayout fit = Lay("Level complete", st);
    EXPECT_LT(fit.fontSize, 200.0f);
    EXPECT_GE(fit.fontSize, 10.0f);
    EXPECT_LE(fit.textSize.y, 60.5f);
    EXPECT_LE(fit.textSize.x, 300.5f);
    st.fontSize = 20;
    EXPECT_EQ(Lay("Level complete", st).fontSize, 20.0f) << "best fit never grows past the size";
}

TEST(TextLayoutTest, BadTextIsDrawnSafely) {
    TextSettings st;
    st.fontSize = 30;
    st.size = {400, 100};
    // The explicit lengths matter for the embedded NUL: built from the bare literal, "a\0b" would
    // end after the "a".
    const std::string cases[] = {
        std::string("ok\xff\xfe", 4),     // invalid bytes
        std::string("\xe2\x98", 2),       // cut in the middle of a character
        std::string("a\0b", 3),           // an embedded NUL
        std::string("\x01\x02\x1b[31m"),  // control characters
        std::string(),
    };
    for (const std::string& s : cases) {
        TextLayout l = Lay(s, st);
        for (const PlacedGlyph& g : l.glyphs)
            EXPECT_LE(g.max.x, 400.0f);
    }
    // Empty text takes up no height, not the height of one blank line.
    EXPECT_EQ(Lay("", st).preferredHeight, 0.0f);
    EXPECT_EQ(Lay("\x01\x02", st).glyphs.size(), 0u);
}

TEST(TextLayoutTest, MeasureMatchesTheLayout) {
    Vector2 size = MeasureText("Retry", "", 48);
    TextSettings st;
    st.fontSize = 48;
    TextLayout l = Lay("Retry", st);
    EXPECT_FLOAT_EQ(size.x, l.preferredWidth);
    EXPECT_FLOAT_EQ(size.y, l.preferredHeight);
    // Bold is usually wider, but the check allows it to be up to 2% narrower.
    EXPECT_GT(MeasureText("Retry", "", 48, true).x, size.x * 0.98f);
    Vector2 wrapped = MeasureText("one two three four", "", 48, false, 1.0f, 120);
    EXPECT_LE(wrapped.x, 120.5f);
    // Two lines would be about twice the height of "Retry", so passing 2.5 times means the text
    // wrapped to at least three.
    EXPECT_GT(wrapped.y, size.y * 2.5f);
}

TEST(TextMeshTest, RunsBecomeGlyphQuadsInsideTheirRectangle) {
    // The corners go round the rectangle from its lowest x and y: up the left side, across, and
    // down the right side. It is 400 wide and 100 high.
    UITextRun run;
    run.corners[0] = {100, 100};
    run.corners[1] = {100, 200};
    run.corners[2] = {500, 200};
    run.corners[3] = {500, 100};
    run.text = "Score 120";
    run.fontSize = 40;
    run.color = Color::red();
    UIMesh mesh;
    TextMeshBuilder::Get().Append(run, mesh);
    // "Score 120" has nine characters, but the space draws nothing: 8 quads of 4 vertices make 32.
    ASSERT_EQ(mesh.vertices.size(), 8u * 4u) << "one quad per visible glyph";
    for (const UIVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, 98.0f);
        EXPECT_LE(v.position.x, 502.0f);
        EXPECT_GE(v.position.y, 98.0f);
        EXPECT_LE(v.position.y, 202.0f);
        EXPECT_EQ(v.mode, UIVertex::Glyph);
    }
    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_NE(mesh.batches[0].fontPage, nullptr);

    run.outlineWidth = 2;
    run.outlineColor = Color::black();
    // Append adds to the mesh it is given, so a fresh one keeps the first 32 vertices out of the
    // count.
    UIMesh outlined;
    TextMeshBuilder::Get().Append(run, outlined);
    // Four outline copies plus the text itself are 5 layers of 32 vertices, 160 in total.
    EXPECT_EQ(outlined.vertices.size(), 5u * 8u * 4u) << "four shifted copies under the text";
    // The outline must not be part of what tells cached layouts apart, or the second Append would
    // add another entry. Runs appended earlier in the same process could raise this count too.
    EXPECT_EQ(TextMeshBuilder::Get().cachedCount(), 1u) << "same text, same layout";
}
