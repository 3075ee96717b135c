#pragma once
// Fonts found through fontconfig by family name, each with a fallback list for the characters it
// lacks: Arabic and Hebrew from Noto, the star from DejaVu Sans, icons from Font Awesome, Chinese,
// Japanese and Korean from Noto Sans CJK (the face matching the current language, since the same
// character is drawn differently in each). FreeType and HarfBuzz stay out of this header.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GlyphAtlas;
class TextGenerator;

class FontLibrary;

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& family() const { return _family; }
    const std::string& path() const { return _path; }
    bool bold() const { return _bold; }
    // Bold asked for, but the file is not: glyphs are thickened when drawn.
    bool syntheticBold() const { return _syntheticBold; }

    bool HasGlyph(char32_t c) const;
    uint32_t GlyphIndex(char32_t c) const;
    int unitsPerEm() const;
    // At a size in pixels: above the baseline, below it (negative), and baseline to baseline.
    float Ascender(float px) const;
    float Descender(float px) const;
    float LineHeight(float px) const;

    // Tried in order for characters this font lacks (their own fallbacks are not followed). The
    // library's default fallbacks are opened only when first needed (a character this font lacks,
    // or a look at the list): finding and opening them is a good part of the start otherwise.
    void AddFallback(Font* font);
    void ClearFallbacks() {
        _fallbacks.clear();
        _pendingFrom = nullptr;
        _pendingNext = 0;
    }
    const std::vector<Font*>& fallbacks() const {
        while (OpenNextFallback()) {
        }
        return _fallbacks;
    }
    // This font if it has the character, else the first fallback that has it, else this font.
    const Font* FontFor(char32_t c) const;

    // Small and unique within the library (glyph cache keys).
    uint16_t id() const { return _id; }

    struct Impl;
    Impl& impl() const { return *_impl; }

private:
    friend class FontLibrary;
    Font(std::unique_ptr<Impl> impl, std::string family, std::string path, bool bold, bool syntheticBold,
         uint16_t id);
    std::unique_ptr<Impl> _impl;
    std::string _family, _path;
    bool _bold, _syntheticBold;
    uint16_t _id;
    // Opens the next of the library's fallbacks not opened yet; false when there is none.
    bool OpenNextFallback() const;
    mutable std::vector<Font*> _fallbacks;
    // The library whose default fallbacks this font has still to open, from this one on.
    mutable FontLibrary* _pendingFrom = nullptr;
    mutable size_t _pendingNext = 0;
};

// The fonts of the current runtime, the glyph atlas and a shared layout engine.
class FontLibrary {
public:
    static FontLibrary& Get();
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static constexpr const char* kDefaultFamily = "Roboto Condensed";

    // By family name (empty: the default). An unknown family logs a warning once and gives the
    // default font; null only when no font at all can be opened.
    Font* GetFont(std::string_view family = {}, bool bold = false);
    // A font file directly, registered under `family`; null (with an error) when it cannot be read.
    Font* LoadFontFile(const std::string& path, std::string family, bool bold = false);
    // The fallback families of every font, in the order they are tried; fonts already loaded get
    // the new list too. A family that is not installed is skipped with one error naming it.
    void SetDefaultFallbacks(std::vector<std::string> families);
    const std::vector<std::string>& defaultFallbacks() const;

    // The language texts are in, as a BCP 47 tag ("ja", "zh-Hans", "ar"); empty: none. It picks the
    // CJK face and guides shaping. Changing it starts the glyph atlas over.
    void SetLanguage(std::string_view tag);
    const std::string& language() const;

    // The file fontconfig has for a family; empty when it has no font of that family.
    static std::string FindFontFile(std::string_view family, bool bold, int* faceIndex = nullptr,
                                    bool* fileIsBold = nullptr);

    GlyphAtlas& atlas();
    TextGenerator& generator();

    struct Impl;

private:
    friend class Font;
    Font* Open(const std::string& path, int faceIndex, std::string family, bool bold, bool syntheticBold);
    void ApplyFallbacks(Font& font);
    bool OpenFallback(Font& font, size_t index);
    Font* FallbackFont(const std::string& family, bool bold);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
