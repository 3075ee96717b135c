#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tools/LevelsSolve.h"
#include "tools/LevelsTool.h"

int main(int argc, char** argv) {
    engine::Runtime runtime;
    // Problems are printed by the tool itself; keep the engine's log for real failures.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "solve") return Tools::RunSolve(args, std::cout, std::cerr);
    return Tools::RunLevelsTool(args, std::cout, std::cerr);
}
