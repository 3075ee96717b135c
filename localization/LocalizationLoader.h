#pragma once
// Reads the locale table of a culture from the shipped text resource "Localization/<culture>/locale".
// The table is one object for the whole run: each load clears and refills it, and the remote overlay
// writes into it too, so whoever holds a reference always sees the current texts.
//
// File format: lines cut at "\n" (empty ones dropped); each line cut at every ":" with empty pieces
// dropped; the first piece is the key ("//" starts a comment), the rest joined with ":" is the value.
// Nothing is trimmed, and a later line replaces an earlier one with the same key.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

namespace Localization {

class LocalizationLoader {
public:
    using Table = std::unordered_map<std::string, std::string>;

    static constexpr std::string_view LocalizationDir = "Localization";
    static constexpr std::string_view LocaleFileName = "locale";
    // A locale file bigger than this is not a table.
    static constexpr std::size_t MaxFileBytes = 1u << 20;

    // Fired with the table after each load.
    static engine::Event<const Table&>& LocalLocaleLoaded();

    // The table; loaded for the current culture on first use.
    static Table& Localization();
    static bool IsLoaded();
    static void ReloadResources();
    // Clears the table and fills it from `culture`'s file; a culture without one leaves it empty.
    static void LoadResources(std::string_view culture);
    // Reads the culture's file into the cache and tells whether it exists.
    static bool LoadCheckCulture(std::string_view culture);

    // The parser, on its own (tests, tools, the fuzzer).
    static void Parse(std::string_view text, Table& into);
    // "Localization/<culture>/locale"; empty for a name that could leave the folder.
    static std::string ResourcePath(std::string_view culture);
    // A culture name is letters only, as the platform spells them ("English", "ChineseSimplified").
    static bool IsCultureName(std::string_view culture);
    // The cultures that ship a table: the folders under "Localization" holding a locale file,
    // sorted by name.
    static std::vector<std::string> ShippedCultures();
};

}  // namespace Localization
