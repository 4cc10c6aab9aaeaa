#pragma once
// The development log: debug lines and warnings, sent to every registered sink.
// The stderr sink shows warnings always and debug lines only when verbose; tests read
// what was written through a LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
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
    // A debug line whose text `make` puts together, only when the line goes somewhere (stderr
    // when verbose, or a sink): the lines of every play cost no string that nobody reads.
    template <typename Make>
        requires std::is_invocable_v<Make&>
    static void Debug(Make&& make) {
        if (DebugHeard()) Debug(std::string_view(make()));
    }
    static void Warning(std::string_view text);
    // Whether a debug line written now would reach stderr or a sink.
    static bool DebugHeard();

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
