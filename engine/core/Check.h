#pragma once
// Checks for what only miswiring breaks (a scene built without one of its parts, a call before the
// set-up), never for a state the game allows. A failed check returns from the function; in builds
// with checks (every preset but release) it also logs the condition and where it failed, so that
// the fault is found where it happens instead of as a missing effect later.
#include <string_view>

namespace engine::detail {
void CheckFailed(std::string_view condition, std::string_view function, std::string_view file, int line);
}  // namespace engine::detail

#ifdef PD_DEBUG_CHECKS
#define PD_REPORT_FAILED_CHECK(cond) ::engine::detail::CheckFailed(#cond, __func__, __FILE__, __LINE__)
#else
#define PD_REPORT_FAILED_CHECK(cond) static_cast<void>(0)
#endif

// Returns from a void function when `cond` is false.
#define PD_CHECK_OR_RETURN(cond)          \
    do {                                  \
        if (!(cond)) [[unlikely]] {       \
            PD_REPORT_FAILED_CHECK(cond); \
            return;                       \
        }                                 \
    } while (false)

// Returns `value` when `cond` is false.
#define PD_CHECK_OR_RETURN_VALUE(cond, value) \
    do {                                      \
        if (!(cond)) [[unlikely]] {           \
            PD_REPORT_FAILED_CHECK(cond);     \
            return value;                     \
        }                                     \
    } while (false)
