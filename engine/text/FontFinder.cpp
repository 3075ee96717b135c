#include "engine/text/Font.h"
#include "engine/text/FontInternal.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <string>

// Where the desktop finds a family's file: fontconfig. (The browser build has its own finder.)
namespace engine {
std::string FontLibrary::FindFontFile(std::string_view family, bool bold, int* faceIndex, bool* fileIsBold) {
    // fontconfig's configuration is process-wide; it is released once, at exit.
    static const bool initialised = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    if (!initialised) return {};
    std::string fam(family);
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return {};
    // fontconfig always finds something; only a font of the asked family counts.
    bool sameFamily = false;
    FcChar8* name = nullptr;
    std::string want = LowerFamily(family);
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (LowerFamily(reinterpret_cast<const char*>(name)) == want) sameFamily = true;
    }
    std::string path;
    FcChar8* file = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (faceIndex) *faceIndex = index;
        // fontconfig reports the asked weight and sets embolden when the file is lighter.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        if (fileIsBold) *fileIsBold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
    }
    FcPatternDestroy(match);
    return path;
}

}  // namespace engine
