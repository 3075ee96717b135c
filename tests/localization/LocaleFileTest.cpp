// The locale file format, the lookups over it and the culture choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"
#include "localization/LocalizationLoader.h"

namespace {

using Localization::CultureManager;
using Localization::Locale;
using Localization::LocalizationLoader;

TEST(LocaleFile, ParsesLinesAsTheGameWritesThem) {
    // A piece of file text, the key to look for after parsing, and its expected value.
    struct Case {
        const char* text;
        const char* key;
        const char* value;  // nullptr: the key is absent
    };
    const Case cases[] = {
        {"k:v", "k", "v"},
        {"k:v:w", "k", "v:w"},      // a colon in the text stays
        {"k::v", "k", "v"},         // two colons count as one
        {"k:", "k", ""},            // nothing after the colon
        {"k", "k", ""},             // no colon at all
        {":k:v", "k", "v"},         // a leading colon is ignored
        {"k:v:", "k", "v"},         // so is a trailing one
        {"//k:v", "//k", nullptr},  // comment
        {"// note: k:v", "// note", nullptr},
        {"k:v\r\nx:y", "k", "v\r"},       // the CR is kept in the table
        {"k:a\nk:b", "k", "b"},           // the last line wins
        {"\n\n k : v \n", " k ", " v "},  // nothing is trimmed
        {":::\n\nk:v", "k", "v"},         // a line of colons only is skipped
        {"k:v\n//k:w", "k", "v"},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, since Parse adds to the table it is given and keys left
        // from an earlier case would hide a miss.
        LocalizationLoader::Table t;
        LocalizationLoader::Parse(c.text, t);
        auto it = t.find(c.key);
        // Must come before the value is read, as an absent key leaves the iterator at the end.
        if (!c.value) {
            EXPECT_EQ(it, t.end()) << c.text;
            continue;
        }
        ASSERT_NE(it, t.end()) << c.text;
        EXPECT_EQ(it->second, c.value) << c.text;
    }
}

TEST(LocaleFile, LookupStripsControlsAndMissingKeysGiveNothing) {
    // Control characters go at lookup, not while parsing: the carriage return that Parse keeps
    // from a file with Windows line ends disappears here, and the tab with it.
    Locale::UseTable({{"k", "a\tb\r"}, {"empty", ""}});
    EXPECT_EQ(Locale::GetLocal("k"), "ab");
    EXPECT_EQ(Locale::GetLocal("missing"), "") << "never the key itself";
    EXPECT_EQ(Locale::GetLocal(""), "");
    EXPECT_EQ(Locale::GetLocal("empty"), "");
    // An empty text and a missing key look the same through GetLocal; only ContainsKey tells them
    // apart.
    EXPECT_TRUE(Locale::ContainsKey("empty"));
    EXPECT_FALSE(Locale::ContainsKey("missing"));
}

TEST(LocaleFile, ParsedValueJoinsKeysLiteralsAndSkips) {
    Locale::UseTable({{"a", "Alpha"}, {"b", "Beta"}});
    struct Case {
        const char* key;
        const char* out;
    };
    // The pieces between bars are joined without a separator. A piece that starts with a dollar
    // sign is literal and loses its dollar signs, so "$ - $" gives " - " and "$$" nothing. An
    // empty piece, one that starts with a star and a missing key also add nothing.
    for (const Case c :
         {Case{"a|b", "AlphaBeta"}, Case{"a|$ - $|b", "Alpha - Beta"}, Case{"a||*b|b", "AlphaBeta"},
          Case{"$$|a", "Alpha"}, Case{"", ""}, Case{"missing|a", "Alpha"}})
        EXPECT_EQ(Locale::ParsedValue(c.key, '|'), c.out) << c.key;
}

TEST(LocaleFile, ShippedEnglishTableLoadsOnFirstLookup) {
    EXPECT_EQ(CultureManager::CurrentCulture(), "English");
    EXPECT_EQ(Locale::GetLocal("level"), "Level");
    // GetLocal leaves placeholders as they are; filling them is the work of Format.
    EXPECT_EQ(Locale::GetLocal("noAds"), "Remove ads {0}");
    const auto shipped = LocalizationLoader::ShippedCultures();
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), "English"), shipped.end());
}

TEST(LocaleFile, UnsafeCultureNamesReadNothing) {
    // The name becomes part of a path, so empty names, parent steps, absolute paths, spaces and
    // line breaks are all refused.
    for (const char* name : {"", "../English", "English/..", "Eng lish", "/etc", "English\n"})
        EXPECT_FALSE(LocalizationLoader::LoadCheckCulture(name)) << name;
    // The good name shows that the refusals above come from the names and not from a table that
    // cannot be found.
    EXPECT_TRUE(LocalizationLoader::LoadCheckCulture("English"));
}

TEST(Culture, DesktopLocaleNamesMapToCultureNames) {
    struct Case {
        const char* posix;
        const char* culture;
    };
    // The encoding after the dot does not matter, nor does the case of the letters. The region
    // decides only between the two Chinese tables here: CN gives the simplified one, TW and HK the
    // traditional one. The old code iw still means Hebrew, and an unknown language gives English.
    for (const Case c : {Case{"de_DE.UTF-8", "German"}, Case{"pt_BR", "Portuguese"}, Case{"fr", "French"},
                         Case{"zh_CN.UTF-8", "ChineseSimplified"}, Case{"zh_TW", "ChineseTraditional"},
                         Case{"zh_HK.UTF-8", "ChineseTraditional"}, Case{"sr_RS@latin", "SerboCroatian"},
                         Case{"nb_NO", "Norwegian"}, Case{"C", "English"}, Case{"POSIX", "English"},
                         Case{"C.UTF-8", "English"}, Case{"", "English"}, Case{"xx_YY", "English"},
                         Case{"UK_ua", "Ukrainian"}, Case{"iw_IL", "Hebrew"}})
        EXPECT_EQ(CultureManager::CultureFromLocaleName(c.posix), c.culture) << c.posix;
}

TEST(Culture, UnknownOrUnshippedLanguageFallsBackToEnglish) {
    for (const char* lang : {"xx_YY.UTF-8", "fo_FO.UTF-8"}) {  // no Faroese table ships
        engine::Runtime runtime;                               // a fresh system culture each
        // Set before the first question about the culture, which is when the system's language is
        // read.
        setenv("LC_ALL", lang, 1);
        std::vector<std::string> fired;
        auto c = CultureManager::CultureChanged().Add([&](const std::string& s) { fired.push_back(s); });
        EXPECT_EQ(CultureManager::CurrentCulture(), "English") << lang;
        // The first read of the culture itself announces it, once and under the fallback name, so
        // listeners never hear of a language that has no table.
        EXPECT_EQ(fired, std::vector<std::string>{"English"}) << lang;
        EXPECT_EQ(Locale::GetLocal("level"), "Level");
    }
    // The variable outlives the test, so it is left at a value that maps to English.
    setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace
