#pragma once
// The language tag (BCP 47) of a culture name, for the text layer: it picks the CJK face and tells
// the shaper the language. Unknown names give "en".
#include <string_view>

namespace Localization {

std::string_view LanguageTagOf(std::string_view culture);

}  // namespace Localization
