#pragma once
// The development log: debug lines and warnings, sent to every registered sink.
// The stderr sink shows warnings always and debug lines only when verbose; tests read
// what was written through a LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Debug(std::string_view text);
    static void Warning(std::string_view text);

    // Debug lines reach stderr only when verbose; warnings always do.
    static void SetVerbose(bool verbose);
    static void SetStderrEnabled(bool enabled);

    using Sink = std::function<void(const LogLine&)>;
    // Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
};

// Records every line written while it lives (nested captures each see every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    // Lines of a level only, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
    int token;
};
