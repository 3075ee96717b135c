#pragma once
// What loading content found wrong: each problem names the file, the JSON pointer inside it and the
// reason. Errors refuse what they belong to (a level, a config, the whole game file); warnings
// change nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Configs {

enum class ProblemSeverity { Warning = 0, Error = 1 };

struct ContentProblem {
    ProblemSeverity Severity = ProblemSeverity::Error;
    std::string File;     // as the source shows it, e.g. "levels/level07.json"
    std::string Pointer;  // JSON pointer, "" for the whole file
    std::string Reason;

    // "levels/level07.json:/Attackers/2/GUID: error: missing member ..."; no pointer for the whole file.
    std::string ToString() const;
};

class ContentReport {
public:
    void Add(ContentProblem problem);
    void Error(std::string file, std::string pointer, std::string reason);
    void Warning(std::string file, std::string pointer, std::string reason);
    void Append(const ContentReport& other);

    const std::vector<ContentProblem>& Problems() const { return _problems; }
    std::size_t ErrorCount() const { return _errors; }
    std::size_t WarningCount() const { return _problems.size() - _errors; }
    bool HasErrors() const { return _errors > 0; }
    bool Empty() const { return _problems.empty(); }

    // First problem whose text contains every fragment, or null (for tests and tools).
    const ContentProblem* Find(std::string_view fragment) const;

    // Every problem to the engine log, errors as errors and warnings as warnings, after `prefix`.
    void Log(std::string_view prefix = {}) const;

private:
    std::vector<ContentProblem> _problems;
    std::size_t _errors = 0;
};

}  // namespace Configs
