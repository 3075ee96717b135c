/*
 * Passes each text on unchanged to engine::Log at info, warning or error level; nothing is stored
 * or filtered.
 */
#pragma once
// Logging shorthands.
#include <string_view>

#include "engine/core/Log.h"

namespace Utility {

class C {
public:
    static void Log(std::string_view text) { engine::Log::Info(text); }
    static void LogWarning(std::string_view text) { engine::Log::Warning(text); }
    static void LogError(std::string_view text) { engine::Log::Error(text); }
};

}  // namespace Utility
