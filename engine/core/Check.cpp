/*
 * Builds one line such as "Check failed: _ready in Play (a.cpp:12)" from the parts
 * PD_REPORT_FAILED_CHECK passes and logs it as an error.
 */
#include "engine/core/Check.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void CheckFailed(std::string_view condition, std::string_view function, std::string_view file, int line) {
    std::string text = "Check failed: ";
    text.append(condition).append(" in ").append(function).append(" (");
    text.append(file).append(":").append(std::to_string(line)).append(")");
    Log::Error(text);
}

}  // namespace engine::detail
