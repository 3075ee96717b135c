#include "engine/text/Font.h"

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

// The browser has no fontconfig: the page's data carries the fonts, with a list of which file is which
// family. Each line of /fonts/fonts.txt: family|regular or bold|file name in /fonts.
namespace engine {
namespace {

constexpr const char* kFontDir = "/fonts/";

struct Entry {
    std::string family;
    bool bold = false;
    std::string file;
};

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

const std::vector<Entry>& Embedded() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        std::ifstream in(std::string(kFontDir) + "fonts.txt");
        std::string line;
        while (std::getline(in, line)) {
            const auto a = line.find('|');
            const auto b = a == std::string::npos ? a : line.find('|', a + 1);
            if (b == std::string::npos) continue;
            list.push_back(
                {Lower(line.substr(0, a)), line.substr(a + 1, b - a - 1) == "bold", line.substr(b + 1)});
        }
        return list;
    }();
    return entries;
}

}  // namespace

std::string FontLibrary::FindFontFile(std::string_view family, bool bold, int* faceIndex, bool* fileIsBold) {
    const std::string want = Lower(family);
    const Entry* regular = nullptr;
    for (const Entry& e : Embedded()) {
        if (e.family != want) continue;
        if (e.bold == bold) {
            if (faceIndex) *faceIndex = 0;
            if (fileIsBold) *fileIsBold = e.bold;
            return kFontDir + e.file;
        }
        if (!e.bold) regular = &e;
    }
    // Bold asked for and only the regular file shipped: it is thickened when drawn.
    if (!regular) return {};
    if (faceIndex) *faceIndex = 0;
    if (fileIsBold) *fileIsBold = false;
    return kFontDir + regular->file;
}

}  // namespace engine
