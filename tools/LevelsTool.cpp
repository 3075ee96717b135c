/*
 * Runs one command over one content folder, writing results to `out` and usage or fatal errors to
 * `err`. RunLevelsTool picks the command and settles the folder for validate and stats; Pack reads
 * its own arguments, because it also takes an output file and an option. Each command then wraps
 * the folder in a DirectoryContentSource, lets the content code fill a ContentReport and turns the
 * outcome into the exit code. Nothing is kept between calls, so a test can call it repeatedly with
 * string streams.
 */
#include "tools/LevelsTool.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentBundles.h"
#include "content/ContentLoader.h"
#include "content/FootballerResolution.h"
#include "engine/io/FileSystem.h"

namespace Tools {
namespace {

namespace fs = std::filesystem;
using namespace Configs;

constexpr const char* kUsage =
    "usage: pitchdash-levels validate [DIR]\n"
    "       pitchdash-levels stats [DIR]\n"
    "       pitchdash-levels pack DIR OUT [--content-version VERSION]\n"
    "       pitchdash-levels solve [DIR] [--level N] [--horizon S] [--jobs N] [--seed S] [--verbose]\n"
    "DIR is a content folder (game.json, levels/, configs/); the default is the shipped content.\n";

// Returns the usage exit code so that callers can write `return Usage(...)`. An empty `why` leaves
// out the reason line and prints the usage text alone.
int Usage(std::ostream& err, const std::string& why) {
    if (!why.empty()) err << "pitchdash-levels: " << why << "\n";
    err << kUsage;
    return 2;
}

// The folder to work on, or none with the reason printed.
std::optional<fs::path> ContentDir(const std::vector<std::string>& args, std::size_t at, std::ostream& err) {
    // A folder that was named but does not exist is an error; it does not fall back to the shipped
    // content, which would report on the wrong files.
    if (args.size() > at) {
        fs::path dir(args[at]);
        if (!engine::FileSystem::IsDirectory(dir)) {
            err << "pitchdash-levels: " << dir.string() << " is not a folder\n";
            return std::nullopt;
        }
        return dir;
    }
    auto shipped = FindShippedContentDirectory();
    if (!shipped) err << "pitchdash-levels: the shipped content was not found; name a folder\n";
    return shipped;
}

void PrintProblems(const ContentReport& report, std::ostream& out) {
    for (const ContentProblem& p : report.Problems())
        out << p.ToString() << "\n";
}

// The configs and levels are loaded even when the game itself failed to load, so one run reports
// the problems of all three. The report is read only after the last load.
int Validate(const fs::path& dir, std::ostream& out) {
    DirectoryContentSource source(dir);
    ContentLoader loader(source);
    auto game = loader.LoadGame();
    loader.LoadAllConfigs();
    loader.LoadAllLevels();
    const ContentReport& report = loader.Report();
    PrintProblems(report, out);
    // `game` may be null here, and the summary line is still printed, with 0 levels.
    std::size_t levels = game ? game->Levels.size() : 0;
    out << dir.string() << ": " << levels << " levels, " << loader.Library()->Count()
        << " configs: " << report.ErrorCount() << " errors, " << report.WarningCount() << " warnings\n";
    return report.HasErrors() ? 1 : 0;
}

// Cuts a type name down to a table cell: first the prefix, then a trailing "Config", then a
// trailing "Rotating". With the prefix "GoalKeeper", a name like "GoalKeeperFastRotatingConfig"
// becomes "FastRotatingConfig", "FastRotating" and at last "Fast". The size checks keep a name
// that is nothing but the suffix from becoming empty, so "GoalKeeperRotatingConfig" stays
// "Rotating".
std::string Shorten(std::string_view typeName, std::string_view prefix) {
    std::string s(typeName);
    if (s.rfind(prefix, 0) == 0) s = s.substr(prefix.size());
    if (s.size() > 6 && s.substr(s.size() - 6) == "Config") s.resize(s.size() - 6);
    if (s.size() > 8 && s.substr(s.size() - 8) == "Rotating" && s != "Rotating") s.resize(s.size() - 8);
    return s;
}

int Stats(const fs::path& dir, std::ostream& out, std::ostream& err) {
    DirectoryContentSource source(dir);
    LoadedContent content = LoadGameContent(source);
    if (!content.Game) {
        PrintProblems(content.Report, err);
        return 1;
    }
    // The heading row also sets the full cell count, which the width pass below compares against
    // to tell whole rows from refused ones.
    std::vector<std::vector<std::string>> rows = {
        {"#", "level", "passes", "rings", "defenders", "keeper", "shot", "stars", "time"}};
    int index = 0;
    for (const auto& level : content.Game->Levels) {
        ++index;
        // A refused level gets a short row of three cells and leaves the loop here, before the
        // code below dereferences its stage and shot configs.
        if (level->IsRefused()) {
            rows.push_back({std::to_string(index), level->Name, "refused: " + level->RefusedReason()});
            continue;
        }
        std::string rings;
        for (const auto& stage : level->GameFlowStagesData)
            rings += (rings.empty() ? "" : " ") +
                     Shorten(stage.ReceivingAttackerConfig->TypeName(), "ReceivingAttacker");
        // Counts defender entries per stage, not per defender, with an entry that has no config
        // counted as "Stand". Two defenders listed in two stages each, one of them without a
        // config, could read "2 (2 Slide, 2 Stand)". The map keeps the kinds in alphabetical
        // order, so the output is stable.
        std::map<std::string, int> moves;
        auto count = [&](const std::vector<GameFlowStageDefenderData>& list) {
            for (const auto& d : list)
                ++moves[d.Config ? Shorten(d.Config->TypeName(), "Defender") : std::string("Stand")];
        };
        for (const auto& stage : level->GameFlowStagesData)
            count(stage.DefenderConfigs);
        count(level->ShotOnGoalStageData->DefenderConfigs);
        std::string defenders = std::to_string(level->Defenders.size());
        if (!moves.empty()) {
            std::string kinds;
            for (const auto& [kind, n] : moves)
                kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
            defenders += " (" + kinds + ")";
        }
        int linked = 0;
        for (const auto& star : level->Stars)
            linked += !Footballers::IsMissingGuid(star.StarInfo.LinkedToGUID);
        std::ostringstream time;
        time << level->LevelDuration << " s";
        const auto& shot = *level->ShotOnGoalStageData;
        rows.push_back({std::to_string(index), level->Name, std::to_string(level->GameFlowStagesData.size()),
                        rings, defenders, Shorten(shot.GoalKeeperConfig->TypeName(), "GoalKeeper"),
                        Shorten(shot.GoalShooterConfig->TypeName(), "GoalShooter"),
                        std::to_string(level->Stars.size()) + " (" + std::to_string(linked) + " on rings)",
                        time.str()});
    }
    // The last cell of a short row does not widen its column: a long refusal reason would
    // otherwise push the "passes" column far to the right for every level.
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            if (i + 1 < row.size() || row.size() == rows[0].size())
                widths[i] = std::max(widths[i], row[i].size());
        }
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            out << row[i];
            // The unsigned subtraction cannot wrap, because each cell that has another after it
            // was counted in its column's width. A 5-character cell in a column 9 wide gets 9 - 5
            // + 2 = 6 spaces; the last cell gets none.
            if (i + 1 < row.size()) out << std::string(widths[i] - row[i].size() + 2, ' ');
        }
        out << "\n";
    }
    return content.Report.HasErrors() ? 1 : 0;
}

// Here args[1] is the folder, args[2] the output file, and options start at args[3]. Options are
// checked before the folder is touched, so a typing error costs no packing.
int Pack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 3) return Usage(err, "pack needs a content folder and an output file");
    AssetBundles::PackOptions options;
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--content-version" && i + 1 < args.size())
            options.ContentVersion = args[++i];
        else
            return Usage(err, "unknown option " + args[i]);
    }
    auto dir = ContentDir(args, 1, err);
    if (!dir) return 1;
    DirectoryContentSource source(*dir);
    ContentReport report;
    auto bytes = AssetBundles::PackContent(source, options, report);
    // Printed before the result is looked at, so that a refused pack still shows the problems that
    // led to it.
    PrintProblems(report, out);
    if (!bytes) {
        err << "pitchdash-levels: " << bytes.Error << "\n";
        return 1;
    }
    const fs::path target(args[2]);
    std::string error;
    // Reached only with a finished bundle in memory, so content that fails to pack leaves an
    // earlier output file as it was.
    if (!engine::FileSystem::WriteAllBytesAtomic(target, bytes.Value, &error)) {
        err << "pitchdash-levels: cannot write " << target.string() << ": " << error << "\n";
        return 1;
    }
    out << "wrote " << target.string() << " (" << bytes.Value.size() << " bytes)\n";
    return 0;
}

}  // namespace

int RunLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // No arguments is a usage error on `err` with code 2, whereas asking for help prints the same
    // text to `out` and returns 0.
    if (args.empty()) return Usage(err, "");
    const std::string& command = args[0];
    if (command == "-h" || command == "--help" || command == "help") {
        out << kUsage;
        return 0;
    }
    if (command == "validate" || command == "stats") {
        if (args.size() > 2) return Usage(err, command + " takes at most one folder");
        auto dir = ContentDir(args, 1, err);
        if (!dir) return 1;
        return command == "validate" ? Validate(*dir, out) : Stats(*dir, out, err);
    }
    if (command == "pack") return Pack(args, out, err);
    return Usage(err, "unknown command " + command);
}

}  // namespace Tools
