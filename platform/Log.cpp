/*
 * Sends each line to stderr and to the registered sinks, whose list sits in a static made on first
 * use. Debug and Warning both end in Write, where the verbose flag filters stderr alone: sinks get
 * debug lines either way. A LogCapture is one more sink, and its queries read the lines it stored.
 * No lock guards the shared state.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
struct LogState {
    bool verbose = false;
    bool stderrEnabled = true;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.stderrEnabled && (level == LogLevel::Warning || s.verbose)) {
        // The view need not end in a zero byte, so its length goes along as the precision.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Warning ? "warning: " : "",
                     static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty()) return;
    const LogLine line{level, std::string(text)};
    // A sink may add or remove sinks; walk a snapshot.
    const auto sinks = s.sinks;
    // A sink removed by an earlier one during this walk still gets this line; one added now starts
    // with the next.
    for (const auto& [token, sink] : sinks) sink(line);
}
}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
bool Log::DebugHeard() {
    const LogState& s = State();
    return (s.stderrEnabled && s.verbose) || !s.sinks.empty();
}
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }
void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Tokens count up and are not handed out again, so an old token cannot remove a newer sink.
    const int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [token](const auto& entry) { return entry.first == token; });
}

// The sink holds `this`, so the destructor must take it out before `lines` goes.
LogCapture::LogCapture() : token(Log::AddSink([this](const LogLine& line) { lines.push_back(line); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(token); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Matches a line's whole text, not a part of it.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& line) { return line.text == text; }));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}
