/*
 * Tags a setting with its value type; zero means undefined.
 */
#pragma once

namespace RuntimeSettings {

enum class SettingType { Undefined = 0, Float = 1, Int = 2, Bool = 3, Long = 4, String = 5 };

}  // namespace RuntimeSettings
