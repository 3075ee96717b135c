#pragma once
// The language tag (BCP 47) of a culture name, for the text layer: it picks the CJK face and tells
// the shaper the language. Unknown names give "en".
#include <string_view>

namespace Localization {

std::string_view LanguageTagOf(std::string_view culture);
// The language's name in itself ("Deutsch", "日本語"), as a language list shows it; the culture
// name for a language without a table.
std::string_view NativeNameOf(std::string_view culture);

}  // namespace Localization
