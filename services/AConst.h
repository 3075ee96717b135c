/*
 * Gives achievement ids one compile-time spelling, so that a mistyped name fails to build where a
 * mistyped string would simply match nothing.
 */
#pragma once
// The game's own achievement ids; the achievement mapping gives their platform ids.
namespace RuntimeSettings {

struct AConst {
    static constexpr const char* Welcome = "welcome";
    static constexpr const char* Level5 = "level5";
    static constexpr const char* Level20 = "level20";
    static constexpr const char* Level40 = "level40";
    static constexpr const char* Level60 = "level60";
    static constexpr const char* Level80 = "level80";
    static constexpr const char* Level100 = "level100";
    static constexpr const char* Stars45 = "stars45";
    static constexpr const char* Stars125 = "stars125";
    static constexpr const char* Stars240 = "stars240";
    static constexpr const char* Stars340 = "stars340";
    static constexpr const char* Stars425 = "stars425";
    // The text differs from the constant's name here, while the others are their names in lower
    // case. Anything that matches on the string has to look for "champion", not "top1".
    static constexpr const char* Top1 = "champion";
    static constexpr const char* Top1000 = "top1000";
    static constexpr const char* Investments = "investments";
    static constexpr const char* ExtraChance = "extrachance";
    static constexpr const char* ExtraChanceMaster = "extrachancemaster";
    static constexpr const char* Fortune = "fortune";
    static constexpr const char* ExtraTime = "extratime";
    static constexpr const char* ExtraTimeMaster = "extratimemaster";
};

}  // namespace RuntimeSettings
