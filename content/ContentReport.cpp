/*
 * Gathers problems in the order they arrive and turns them into text. Error, Warning and Append
 * all go through Add, where errors are counted, so the count stays in step with the list. Find and
 * Log both work on the line that ToString builds.
 */
#include "content/ContentReport.h"

#include <utility>

#include "engine/core/Log.h"

namespace Configs {

std::string ContentProblem::ToString() const {
    std::string text = File;
    // The colon goes with the pointer: without this test a whole-file problem would read "a.json::
    // error: ..." instead of "a.json: error: ...".
    if (!Pointer.empty()) {
        text += ':';
        text += Pointer;
    }
    text += Severity == ProblemSeverity::Error ? ": error: " : ": warning: ";
    text += Reason;
    return text;
}

void ContentReport::Add(ContentProblem problem) {
    // WarningCount subtracts this count from the list size, so an error left uncounted here would
    // pass for a warning.
    if (problem.Severity == ProblemSeverity::Error) ++_errors;
    _problems.push_back(std::move(problem));
}

void ContentReport::Error(std::string file, std::string pointer, std::string reason) {
    Add({ProblemSeverity::Error, std::move(file), std::move(pointer), std::move(reason)});
}

void ContentReport::Warning(std::string file, std::string pointer, std::string reason) {
    Add({ProblemSeverity::Warning, std::move(file), std::move(pointer), std::move(reason)});
}

void ContentReport::Append(const ContentReport& other) {
    for (const ContentProblem& p : other._problems)
        Add(p);
}

const ContentProblem* ContentReport::Find(std::string_view fragment) const {
    for (const ContentProblem& p : _problems)
        if (p.ToString().find(fragment) != std::string::npos) return &p;
    return nullptr;
}

void ContentReport::Log(std::string_view prefix) const {
    for (const ContentProblem& p : _problems) {
        std::string line(prefix);
        line += p.ToString();
        if (p.Severity == ProblemSeverity::Error)
            engine::Log::Error(line);
        else
            engine::Log::Warning(line);
    }
}

}  // namespace Configs
