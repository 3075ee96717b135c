// The game executable: a window by default, or the headless runner for tests and tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Headless.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseArguments(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pitchdash: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    return app::RunHeadless(o);
}
