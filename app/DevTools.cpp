/*
 * In development builds, has tracked events written to the file the options name, and fails if
 * that cannot start; other builds just report success.
 */
#include "app/DevTools.h"

#include <cstdio>
#include <string>

#include "services/Analytics.h"

namespace app {

bool StartDevelopmentTools([[maybe_unused]] const AppOptions& o) {
#ifdef PD_DEVELOPMENT_BUILD
    if (!o.analyticsLog.empty()) {
        std::string why;
        if (!Integration::Analytics::WriteTo(o.analyticsLog, &why)) {
            std::fprintf(stderr, "pitchdash: --analytics-log: %s\n", why.c_str());
            return false;
        }
    }
#endif
    return true;
}

}  // namespace app
