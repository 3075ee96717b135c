// Right-to-left scripts, joined Arabic letters, CJK line breaks and the fallback fonts that draw
// them, against the fonts scripts/setup installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {
TextLayout Lay(std::string_view text, float width = 0.0f, float size = 40.0f) {
    TextSettings st;
    st.fontSize = size;
    st.size = {width, 400};
    st.wrap = width > 0.0f;
    TextLayout out;
    FontLibrary::Get().generator().Layout(text, st, out);
    return out;
}

// Byte offsets of the glyphs' characters, left to right on screen.
std::vector<uint32_t> ClustersLeftToRight(const TextLayout& l) {
    std::vector<PlacedGlyph> g = l.glyphs;
    std::stable_sort(g.begin(), g.end(),
                     [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.min.x < b.min.x; });
    std::vector<uint32_t> out;
    for (const PlacedGlyph& p : g)
        out.push_back(p.cluster);
    return out;
}

std::string FamilyOf(const TextLayout& l, size_t i) {
    return i < l.glyphs.size() && l.glyphs[i].font ? l.glyphs[i].font->family() : "";
}
}  // namespace

TEST(ScriptsTest, HebrewRunsRightToLeftAndDigitsInsideItLeftToRight) {
    // "שלום" (4 letters of 2 bytes): the first letter is drawn rightmost.
    TextLayout l = Lay("\u05e9\u05dc\u05d5\u05dd");
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_TRUE(l.missing.empty());
    EXPECT_EQ(FamilyOf(l, 0), "Noto Sans Hebrew");
    EXPECT_EQ(ClustersLeftToRight(l), (std::vector<uint32_t>{6, 4, 2, 0}));

    // "שלב 12": the number keeps its order and sits left of the word, as a reader expects.
    TextLayout mixed = Lay("\u05e9\u05dc\u05d1 12");
    EXPECT_EQ(ClustersLeftToRight(mixed), (std::vector<uint32_t>{7, 8, 4, 2, 0}));

    // Latin text with a Hebrew word in it keeps the Latin order around the reversed word.
    TextLayout latin = Lay("ab \u05d0\u05d1 cd");
    EXPECT_EQ(ClustersLeftToRight(latin), (std::vector<uint32_t>{0, 1, 5, 3, 8, 9}));

    // An icon leading a Hebrew label leads it on the right: icons take the direction of the text.
    TextLayout icon = Lay("\uf091 \u05d0\u05d1!");
    EXPECT_EQ(ClustersLeftToRight(icon), (std::vector<uint32_t>{8, 6, 4, 0}));
}

TEST(ScriptsTest, ArabicLettersAreJoinedAndRightToLeft) {
    // "سلام": shaped in the word, letters take their joined forms, unlike the same letters alone.
    const char* word = "\u0633\u0644\u0627\u0645";
    TextLayout l = Lay(word);
    ASSERT_FALSE(l.glyphs.empty());
    EXPECT_TRUE(l.missing.empty());
    EXPECT_EQ(FamilyOf(l, 0), "Noto Sans Arabic");
    std::vector<uint32_t> isolated;
    for (const char* letter : {"\u0633", "\u0644", "\u0627", "\u0645"}) {
        TextLayout one = Lay(letter);
        ASSERT_EQ(one.glyphs.size(), 1u);
        isolated.push_back(one.glyphs[0].glyphIndex);
    }
    // The seen (first letter, byte 0) starts the word: it is drawn rightmost, in its initial form.
    std::vector<PlacedGlyph> g = l.glyphs;
    std::sort(g.begin(), g.end(),
              [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.min.x < b.min.x; });
    EXPECT_EQ(g.back().cluster, 0u);
    EXPECT_NE(g.back().glyphIndex, isolated[0]) << "initial form, not the isolated letter";
    int joined = 0;
    for (const PlacedGlyph& p : l.glyphs)
        if (std::find(isolated.begin(), isolated.end(), p.glyphIndex) == isolated.end()) ++joined;
    EXPECT_GE(joined, 2);

    // Wrapped, the first word of the sentence is on the first line, at its right end.
    TextLayout two = Lay("\u0633\u0644\u0627\u0645 \u0633\u0644\u0627\u0645 \u0633\u0644\u0627\u0645", 120);
    ASSERT_GE(two.lines.size(), 2u);
    const TextLine& first = two.lines[0];
    uint32_t rightmost = 0;
    float x = -1e9f;
    for (uint32_t k = first.firstGlyph; k < first.firstGlyph + first.glyphCount; ++k)
        if (two.glyphs[k].max.x > x) {
            x = two.glyphs[k].max.x;
            rightmost = two.glyphs[k].cluster;
        }
    EXPECT_EQ(rightmost, 0u);
}

TEST(ScriptsTest, FallbacksDrawEveryScriptAndMissingGlyphsAreReported) {
    struct Case {
        const char* text;
        const char* family;  // of the first glyph
    } cases[] = {
        {"\u0423\u0440\u043e\u0432\u0435\u043d\u044c", "Roboto Condensed"},  // Cyrillic
        {"\u0393\u03ba\u03bf\u03bb", "Roboto Condensed"},                    // Greek
        {"\u30b4\u30fc\u30eb", "Noto Sans CJK"},                             // Japanese
        {"\u5173\u5361", "Noto Sans CJK"},                                   // Chinese
        {"\ub808\ubca8", "Noto Sans CJK"},                                   // Korean
        {"\u2605", "DejaVu Sans"},                                           // the text star stays as it was
    };
    for (const Case& c : cases) {
        TextLayout l = Lay(c.text);
        EXPECT_TRUE(l.missing.empty()) << c.text;
        EXPECT_EQ(FamilyOf(l, 0).rfind(c.family, 0), 0u) << c.text << " drawn with " << FamilyOf(l, 0);
    }

    CapturingLogSink log;
    // A private-use character no font has, and a letter of a script none of ours covers.
    TextLayout l = Lay("a\U000F0001b\u1780");
    EXPECT_EQ(l.missing, (std::vector<char32_t>{0xF0001, 0x1780}));
    EXPECT_TRUE(log.Contains("U+F0001"));
    Lay("\U000F0001");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "each character is reported once";
}

TEST(ScriptsTest, AFallbackFontNotInstalledIsNamedOnceAndItsCharactersReportedMissing) {
    auto& lib = FontLibrary::Get();
    const std::vector<std::string> shipped = lib.defaultFallbacks();
    CapturingLogSink log;
    std::vector<std::string> without = shipped;
    std::replace(without.begin(), without.end(), std::string("Noto Sans Hebrew"),
                 std::string("No Such Hebrew Font"));
    lib.SetDefaultFallbacks(without);
    TextLayout l = Lay("\u05e9\u05dc\u05d5\u05dd");
    EXPECT_TRUE(log.Contains("'No Such Hebrew Font' is not installed"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "named once, not for every font";
    // DejaVu Sans has Hebrew letters too, so they are still drawn, only not in the chosen face.
    EXPECT_EQ(FamilyOf(l, 0), "DejaVu Sans");
    lib.SetDefaultFallbacks({"FontAwesome"});
    EXPECT_FALSE(Lay("\u05e9").missing.empty());
    lib.SetDefaultFallbacks(shipped);
    EXPECT_EQ(FamilyOf(Lay("\u05e9"), 0), "Noto Sans Hebrew");
}

TEST(ScriptsTest, TheLanguagePicksTheCjkFace) {
    auto& lib = FontLibrary::Get();
    lib.SetLanguage("ja");
    EXPECT_EQ(FamilyOf(Lay("\u76f4"), 0), "Noto Sans CJK JP");
    lib.SetLanguage("ko");
    EXPECT_EQ(FamilyOf(Lay("\u76f4"), 0), "Noto Sans CJK KR");
    lib.SetLanguage("zh-Hans");
    EXPECT_EQ(FamilyOf(Lay("\u76f4"), 0), "Noto Sans CJK SC");
    lib.SetLanguage("zh-Hant");
    EXPECT_EQ(FamilyOf(Lay("\u76f4"), 0), "Noto Sans CJK TC");
    lib.SetLanguage("");
}

TEST(ScriptsTest, CjkWrapsBetweenCharactersButNotBeforeClosingMarks) {
    // Ten ideographs and a full stop in a box five wide: the stop would start the third line, so
    // the ideograph before it moves down with it.
    const char* text = "\u6bcf\u5173\u90fd\u62ff\u4e94\u661f\u8ba9\u4ed6\u4eec\u89c1\u3002";
    TextLayout one = Lay("\u6bcf");
    const float em = one.preferredWidth;
    TextLayout l = Lay(text, em * 5.2f);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[1].glyphCount, 4u);
    for (const TextLine& line : l.lines)
        EXPECT_LE(line.width, em * 5.2f + 0.5f);
    // The full stop (the last character) never starts a line.
    for (const TextLine& line : l.lines)
        EXPECT_NE(l.glyphs[line.firstGlyph].cluster, 30u);
    // A French no-break space keeps "!" with its word.
    TextLayout fr = Lay("Niveau termin\u00e9\u00a0!", 0.0f);
    TextLayout narrow = Lay("Niveau termin\u00e9\u00a0!", fr.preferredWidth - 4.0f);
    ASSERT_EQ(narrow.lines.size(), 2u);
    EXPECT_EQ(narrow.lines[1].glyphCount, 8u) << "\"termin\u00e9 !\" moves down whole";
}
