/*
 * Writes each line to stderr, if that is on and the level is high enough, and then to the sinks,
 * whatever the level. The settings and the sink list are shared through State(). CapturingLogSink
 * is one such sink, registered from its construction to its destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextHandle = 1;
    bool useStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
};
LogState& State() {
    // Built on first use, so static initializers in other files can already log.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.useStderr && level >= s.stderrLevel) {
        // The length is passed because a string_view need not end in a zero.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // A sink may remove itself while we walk: iterate over indices of a stable snapshot size.
    for (size_t i = 0; i < s.sinks.size(); ++i) {
        // A copy, so the function stays alive while it runs even if it removes itself from the
        // list.
        auto sink = s.sinks[i].second;
        sink(level, text);
    }
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Handles count up and are not reused, so removing an old one again matches nothing.
    int h = s.nextHandle++;
    s.sinks.emplace_back(h, std::move(sink));
    return h;
}

void Log::RemoveSink(int handle) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == handle) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetStderr(bool enabled) {
    State().useStderr = enabled;
}
void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

CapturingLogSink::CapturingLogSink() {
    // The sink captures this, so the object must stay at its address; its copying is deleted for
    // that. The text is copied because the view need not outlast the call.
    _handle = Log::AddSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

CapturingLogSink::~CapturingLogSink() {
    Log::RemoveSink(_handle);
}

size_t CapturingLogSink::Count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : _lines)
        n += l.Level == level ? 1 : 0;
    return n;
}

bool CapturingLogSink::Contains(std::string_view fragment) const {
    for (auto& l : _lines)
        if (l.Text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
