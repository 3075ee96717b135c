/*
 * Opens fonts, owns them and decides which one draws a character. GetFont looks a family up by
 * lower-case name and weight, asks FindFontFile for a file on a miss, and Open turns that file
 * into a FreeType face and a HarfBuzz font. A freshly opened font only notes the library and a
 * position in its list of fallback families; FontFor opens those one at a time when a character is
 * lacking. Fonts live until the library is destroyed, so the plain Font pointers handed out stay
 * valid that long.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/FontInternal.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine {
// Either handle may still be null, because Open drops a half-built Impl when the file cannot be
// used.
Font::Impl::~Impl() {
    if (hb) hb_font_destroy(hb);
    if (face) FT_Done_Face(face);
}

Font::Font(std::unique_ptr<Impl> impl, std::string family, std::string path, bool bold, bool syntheticBold,
           uint16_t id)
    : _impl(std::move(impl)),
      _family(std::move(family)),
      _path(std::move(path)),
      _bold(bold),
      _syntheticBold(syntheticBold),
      _id(id) {}

// Defined here because unique_ptr needs the complete Impl, which the header only declares.
Font::~Font() = default;

// 0 is FreeType's answer for a character the font does not map; HasGlyph relies on that.
uint32_t Font::GlyphIndex(char32_t c) const {
    return FT_Get_Char_Index(_impl->face, static_cast<FT_ULong>(c));
}

bool Font::HasGlyph(char32_t c) const {
    return GlyphIndex(c) != 0;
}

int Font::unitsPerEm() const {
    return _impl->upem;
}

// Font units to pixels: 1536 units at 32 px with 2048 units per em give 1536 * 32 / 2048 = 24.
float Font::Ascender(float px) const {
    return _impl->ascender * px / static_cast<float>(_impl->upem);
}

float Font::Descender(float px) const {
    return _impl->descender * px / static_cast<float>(_impl->upem);
}

float Font::LineHeight(float px) const {
    return _impl->height * px / static_cast<float>(_impl->upem);
}

void Font::AddFallback(Font* font) {
    if (!font || font == this) return;
    // After the defaults, as if they had been opened at once.
    while (OpenNextFallback()) {
    }
    // Checked after the defaults are opened, so a font that is also a default is not listed twice.
    if (std::find(_fallbacks.begin(), _fallbacks.end(), font) != _fallbacks.end()) return;
    _fallbacks.push_back(font);
}

// True means one more family was dealt with, not that the list grew, since a family without a font
// is passed over. Callers therefore loop and look at the list again. After false it stays false
// until ApplyFallbacks sets the library anew.
bool Font::OpenNextFallback() const {
    if (!_pendingFrom) return false;
    // The fonts are the library's; only this font's list of them changes.
    if (_pendingFrom->OpenFallback(const_cast<Font&>(*this), _pendingNext)) {
        ++_pendingNext;
        return true;
    }
    _pendingFrom = nullptr;
    return false;
}

const Font* Font::FontFor(char32_t c) const {
    if (HasGlyph(c)) return this;
    for (size_t i = 0;; ++i) {
        // A loop, because a skipped family leaves the list as short as before. When no family is
        // left the font itself is returned, although it lacks the character.
        while (i >= _fallbacks.size())
            if (!OpenNextFallback()) return this;
        if (_fallbacks[i]->HasGlyph(c)) return _fallbacks[i];
    }
}

struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    std::vector<std::unique_ptr<Font>> fonts;
    // The key for bold Roboto is "roboto|b". A family without a file is entered too, with the
    // default font or null as its value, so the search runs once per key.
    std::map<std::string, Font*> byKey;  // lower-case family + weight
    // Script fonts first: DejaVu Sans has Arabic and Hebrew letters too, but not joined as well.
    std::vector<std::string> fallbackFamilies{"Noto Sans Arabic", "Noto Sans Hebrew", "DejaVu Sans",
                                              "FontAwesome", "Noto Sans CJK SC"};
    std::string language;
    // Keys already logged; fallback families carry the prefix "fallback|", which keeps them apart
    // from GetFont's entries.
    std::vector<std::string> warned;
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<TextGenerator> generator;
    bool noFontsLogged = false;
};

FontLibrary& FontLibrary::Get() {
    return Runtime::Current().State<FontLibrary>();
}

FontLibrary::FontLibrary() : _impl(std::make_unique<Impl>()) {
    // With a null library Open refuses each file, so no font is made. The atlas and the generator
    // are created all the same, since their accessors return references.
    if (FT_Init_FreeType(&_impl->ft) != 0) {
        _impl->ft = nullptr;
        Log::Error("Text: FreeType could not be initialised");
    }
    _impl->atlas = std::make_unique<GlyphAtlas>();
    _impl->generator = std::make_unique<TextGenerator>();
}

FontLibrary::~FontLibrary() {
    // Faces belong to the FreeType library and must be released before FT_Done_FreeType. The
    // generator goes first because its shaped glyphs point at fonts.
    _impl->generator.reset();
    _impl->atlas.reset();
    _impl->fonts.clear();
    if (_impl->ft) FT_Done_FreeType(_impl->ft);
}

GlyphAtlas& FontLibrary::atlas() {
    return *_impl->atlas;
}

TextGenerator& FontLibrary::generator() {
    return *_impl->generator;
}

void FontLibrary::SetDefaultFallbacks(std::vector<std::string> families) {
    _impl->fallbackFamilies = std::move(families);
    // By index: applying may open fonts not loaded yet.
    for (size_t i = 0; i < _impl->fonts.size(); ++i)
        ApplyFallbacks(*_impl->fonts[i]);
    // Layouts cached with the old fonts must be made again.
    _impl->atlas->Reset();
}

const std::vector<std::string>& FontLibrary::defaultFallbacks() const {
    return _impl->fallbackFamilies;
}

const std::string& FontLibrary::language() const {
    return _impl->language;
}

void FontLibrary::SetLanguage(std::string_view tag) {
    if (tag == _impl->language) return;
    _impl->language = std::string(tag);
    std::string lang = LowerFamily(tag);
    const char* cjk = "Noto Sans CJK SC";
    // rfind with position 0 is a prefix test, so "ja-JP" picks the JP face and "zh-Hant-HK" the TC
    // one; a tag that matches nothing here, such as "zh-Hans", keeps SC.
    if (lang.rfind("ja", 0) == 0) {
        cjk = "Noto Sans CJK JP";
    } else if (lang.rfind("ko", 0) == 0) {
        cjk = "Noto Sans CJK KR";
    } else if (lang.rfind("zh-hant", 0) == 0 || lang.rfind("zh-tw", 0) == 0 || lang.rfind("zh-hk", 0) == 0) {
        cjk = "Noto Sans CJK TC";
    }
    // Works on a copy and replaces whichever CJK face an earlier language left in the list; a list
    // without one does not gain one.
    std::vector<std::string> families = _impl->fallbackFamilies;
    for (std::string& f : families)
        if (LowerFamily(f).rfind("noto sans cjk", 0) == 0) f = cjk;
    SetDefaultFallbacks(std::move(families));
}

Font* FontLibrary::FallbackFont(const std::string& family, bool bold) {
    std::string key = LowerFamily(family) + (bold ? "|b" : "|r");
    // GetFont may have entered the default font under this key, hence the comparison of family
    // names before the entry is accepted.
    if (auto it = _impl->byKey.find(key); it != _impl->byKey.end())
        return it->second && LowerFamily(it->second->family()) == LowerFamily(family) ? it->second : nullptr;
    if (FindFontFile(family, bold).empty()) {
        // Not the default font in its place: that would hide the gap behind the wrong glyphs.
        std::string once = "fallback|" + LowerFamily(family);
        if (std::find(_impl->warned.begin(), _impl->warned.end(), once) == _impl->warned.end()) {
            _impl->warned.push_back(once);
            Log::Error("Text: fallback font '" + family +
                       "' is not installed (scripts/setup installs it); its characters will be missing");
        }
        return nullptr;
    }
    return GetFont(family, bold);
}

// Nothing is opened here, so two fonts that are each other's fallback cannot recurse.
void FontLibrary::ApplyFallbacks(Font& font) {
    font.ClearFallbacks();
    font._pendingFrom = this;
}

// False only past the end of the list. A family that is skipped or already present still gives
// true, so that the caller moves on to the next index.
bool FontLibrary::OpenFallback(Font& font, size_t index) {
    if (index >= _impl->fallbackFamilies.size()) return false;
    const std::string family = _impl->fallbackFamilies[index];
    if (LowerFamily(family) == LowerFamily(font.family())) return true;
    Font* f = FallbackFont(family, font.bold());
    if (f && f != &font &&
        std::find(font._fallbacks.begin(), font._fallbacks.end(), f) == font._fallbacks.end())
        font._fallbacks.push_back(f);
    return true;
}

Font* FontLibrary::Open(const std::string& path, int faceIndex, std::string family, bool bold,
                        bool syntheticBold) {
    if (!_impl->ft) return nullptr;
    // Ids are the font count plus one in 16 bits: the last one is 65535, and another would wrap to
    // 0.
    if (_impl->fonts.size() >= 0xffff) return nullptr;
    auto impl = std::make_unique<Font::Impl>();
    if (FT_New_Face(_impl->ft, path.c_str(), faceIndex, &impl->face) != 0 || !impl->face) {
        // Keeps the Impl destructor from releasing a face that was never opened.
        impl->face = nullptr;
        Log::Error("Text: cannot open font file '" + path + "'");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        Log::Error("Text: font file '" + path + "' is not scalable");
        return nullptr;
    }
    FT_Face f = impl->face;
    // Never 0, because the pixel metrics divide by it.
    impl->upem = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    impl->ascender = static_cast<float>(f->ascender);
    impl->descender = static_cast<float>(f->descender);
    impl->height = static_cast<float>(f->height);
    // With no line height in the file, ascender 900 and descender -200 give 1100.
    if (impl->height <= 0.0f) impl->height = impl->ascender - impl->descender;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* hface = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    impl->hb = hb_font_create(hface);
    // The HarfBuzz font holds a reference to the face, and the face one to the blob, so only the
    // local references are dropped here.
    hb_face_destroy(hface);
    hb_blob_destroy(blob);
    // Shaping in font units; layout scales to pixels.
    hb_font_set_scale(impl->hb, impl->upem, impl->upem);
    auto id = static_cast<uint16_t>(_impl->fonts.size() + 1);
    _impl->fonts.push_back(
        std::unique_ptr<Font>(new Font(std::move(impl), std::move(family), path, bold, syntheticBold, id)));
    return _impl->fonts.back().get();
}

Font* FontLibrary::LoadFontFile(const std::string& path, std::string family, bool bold) {
    std::string key = LowerFamily(family) + (bold ? "|b" : "|r");
    // The first font registered under a key wins, and the path is then not read. A failed open
    // enters nothing, so a later call tries again.
    if (auto it = _impl->byKey.find(key); it != _impl->byKey.end()) return it->second;
    Font* font = Open(path, 0, family, bold, false);
    if (!font) return nullptr;
    _impl->byKey[key] = font;
    ApplyFallbacks(*font);
    return font;
}

Font* FontLibrary::GetFont(std::string_view family, bool bold) {
    std::string fam = family.empty() ? std::string(kDefaultFamily) : std::string(family);
    std::string key = LowerFamily(fam) + (bold ? "|b" : "|r");
    if (auto it = _impl->byKey.find(key); it != _impl->byKey.end()) return it->second;

    int index = 0;
    bool fileBold = false;
    std::string path = FindFontFile(fam, bold, &index, &fileBold);
    if (path.empty()) {
        if (std::find(_impl->warned.begin(), _impl->warned.end(), key) == _impl->warned.end()) {
            _impl->warned.push_back(key);
            Log::Warning("Text: no font of family '" + fam + "' installed; using " + kDefaultFamily);
        }
        Font* fallback = nullptr;
        // The default family does not ask for itself, which ends the recursion after one step.
        if (LowerFamily(fam) != LowerFamily(kDefaultFamily)) fallback = GetFont(kDefaultFamily, bold);
        if (!fallback && !_impl->noFontsLogged) {
            _impl->noFontsLogged = true;
            Log::Error("Text: no usable font found; text will not be drawn");
        }
        _impl->byKey[key] = fallback;
        return fallback;
    }
    // Thickened only when bold was asked for and the file found is not bold.
    Font* font = Open(path, index, fam, bold, bold && !fileBold);
    _impl->byKey[key] = font;  // before the fallbacks, which may ask for this one again
    if (!font) return nullptr;
    ApplyFallbacks(*font);
    return font;
}

}  // namespace engine
