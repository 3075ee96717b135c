#pragma once
// FreeType and HarfBuzz handles behind Font (only the text library's sources include this).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cctype>
#include <string>
#include <string_view>

#include "engine/text/Font.h"

namespace engine {

struct Font::Impl {
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    int upem = 1000;
    float ascender = 0, descender = 0, height = 0;  // font units
    int pixelSize = 0;                              // the size FreeType is set to
    ~Impl();
};

// Family names compare without case ("Roboto" and "roboto" are one font).
inline std::string LowerFamily(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

}  // namespace engine
