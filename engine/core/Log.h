#pragma once
// Log lines go to sinks: stderr by default, a capturing sink in tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns a handle for RemoveSink. The stderr sink is present unless SetStderr(false).
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);
    static void SetStderr(bool enabled);
    // Lowest level written to stderr (tests keep info lines quiet).
    static void SetStderrLevel(LogLevel level);
};

// Collects every line while it lives; tests assert on it.
class CapturingLogSink {
public:
    CapturingLogSink();
    ~CapturingLogSink();
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    int _handle;
    std::vector<LogLine> _lines;
};

}  // namespace engine
