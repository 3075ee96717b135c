/*
 * Checks how fonts are found by family name, which font supplies a character the chosen one lacks,
 * and how glyphs are packed into texture pages. The font tests share the FontLibrary behind Get(),
 * so what it remembers can carry over from one test to the next. The atlas test takes a font from
 * there but fills a small GlyphAtlas of its own. The expected families and file names hold only
 * where those fonts are installed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Icons.h"
#include "engine/text/TextLayout.h"

using namespace engine;

TEST(FontTest, FamiliesComeFromFontconfig) {
    auto& lib = FontLibrary::Get();
    Font* regular = lib.GetFont();
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->family(), "Roboto Condensed");
    EXPECT_NE(regular->path().find("RobotoCondensed-Regular"), std::string::npos);
    Font* bold = lib.GetFont("Roboto Condensed", true);
    EXPECT_NE(bold->path().find("RobotoCondensed-Bold"), std::string::npos);
    EXPECT_FALSE(bold->syntheticBold());
    // Compares pointers: both spellings must lead to the same Font object, not to a second copy of
    // it.
    EXPECT_EQ(lib.GetFont("roboto condensed"), regular) << "family names ignore case";
    Font* liberation = lib.GetFont("Liberation Sans");
    EXPECT_NE(liberation->path().find("LiberationSans-Regular"), std::string::npos);
    // The icon font has no bold face: asked for bold, it thickens the regular one.
    EXPECT_TRUE(lib.GetFont("FontAwesome", true)->syntheticBold());
    EXPECT_GT(regular->LineHeight(40), regular->Ascender(40));
    // Descender is measured from the baseline with up as positive, so the part below it is
    // negative.
    EXPECT_LT(regular->Descender(40), 0.0f);
}

TEST(FontTest, UnknownFamiliesFallBackToTheDefaultWithOneWarning) {
    CapturingLogSink log;
    // Two lookups must share one warning, so the library has to remember the name. Use a name here
    // that no other test asks for, or the warning may already be spent.
    Font* f = FontLibrary::Get().GetFont("No Such Family");
    FontLibrary::Get().GetFont("No Such Family");
    EXPECT_EQ(f, FontLibrary::Get().GetFont());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("No Such Family"));
    // Unlike GetFont, a failed load gives null and no default font. It comes after the count above
    // because it logs a message too.
    EXPECT_EQ(FontLibrary::Get().LoadFontFile("/nonexistent/font.ttf", "Missing"), nullptr);
    EXPECT_TRUE(log.Contains("cannot open font file"));
}

TEST(FontTest, SymbolsAndIconsComeFromTheFallbacks) {
    Font* roboto = FontLibrary::Get().GetFont();
    Font* liberation = FontLibrary::Get().GetFont("Liberation Sans", true);
    for (Font* f : {roboto, liberation}) {
        SCOPED_TRACE(f->family());
        EXPECT_FALSE(f->HasGlyph(U'\u2605'));
        EXPECT_EQ(f->FontFor(U'A'), f);
        EXPECT_EQ(f->FontFor(U'\u2605')->family(), "DejaVu Sans");
        EXPECT_EQ(f->FontFor(U'\uf005')->family(), "FontAwesome");
    }
    // The laid out text uses the fallback fonts for exactly those glyphs.
    TextLayout layout;
    TextSettings st;
    st.font = roboto;
    st.fontSize = 40;
    st.size = {800, 100};
    FontLibrary::Get().generator().Layout(std::string("A") + Icons::TextStar + Icons::Lock, st, layout);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].font->family(), "Roboto Condensed");
    EXPECT_EQ(layout.glyphs[1].font->family(), "DejaVu Sans");
    // A cluster is a byte offset into the UTF-8 text: "A" takes 1 byte and the star 3, so the lock
    // starts at 1 + 3 = 4.
    EXPECT_EQ(layout.glyphs[1].cluster, 1u);
    EXPECT_EQ(layout.glyphs[2].font->family(), "FontAwesome");
    EXPECT_EQ(layout.glyphs[2].cluster, 4u);
    EXPECT_GT(layout.glyphs[1].max.x - layout.glyphs[1].min.x, 10.0f) << "a real star, not an empty box";
}

TEST(GlyphAtlasTest, FillsPagesAndStartsOverWhenFull) {
    Font* f = FontLibrary::Get().GetFont();
    GlyphAtlas atlas(128, 2);
    const GlyphInfo* a = atlas.Get(*f, f->GlyphIndex(U'A'), 40);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->page, 0);
    EXPECT_GT(a->width, 10);
    EXPECT_EQ(atlas.Get(*f, f->GlyphIndex(U'A'), 40), a) << "rasterised once";
    // The glyph's pixels are in the page, upright: its top row maps to the higher v.
    const Texture2D& page = *atlas.pages()[0];
    int covered = 0;
    // Steps through the fourth byte of each four-byte pixel, which holds the glyph's coverage.
    for (size_t i = 3; i < page.pixels().size(); i += 4)
        covered += page.pixels()[i] > 128;
    EXPECT_GT(covered, 50);
    EXPECT_GT(a->uv.yMax(), a->uv.y);
    const GlyphInfo* space = atlas.Get(*f, f->GlyphIndex(U' '), 40);
    ASSERT_NE(space, nullptr);
    // A blank glyph still gets an entry, but page -1 is no index into pages(), so test it before
    // looking up the page.
    EXPECT_EQ(space->page, -1);

    CapturingLogSink log;
    uint32_t gen = atlas.generation();
    // Two pages hold 2 * 128 * 128 = 32768 pixels, about 1260 (35 by 35) for each of 26 letters.
    // Running out must restart the atlas, not make Get return null.
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        ASSERT_NE(atlas.Get(*f, f->GlyphIndex(c), 60), nullptr);
    EXPECT_LE(atlas.pages().size(), 2u);
    EXPECT_GT(atlas.generation(), gen) << "two 128 px pages cannot hold 26 capitals at 60 px";
    EXPECT_TRUE(log.Contains("glyph atlas full"));
}
