#include "platform/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"

void LocalAnalytics::SubscribeInitFinished(InitFinishedHandler handler) {
    if (handler) pending.push_back(std::move(handler));
}

void LocalAnalytics::BeginFrame() {
    initialized = true;
    // Handlers subscribed from inside a handler wait for the next frame.
    auto due = std::move(pending);
    pending.clear();
    for (auto& handler : due) handler(true, false);
}

void LocalAnalytics::GameStarted(int level) {
    // The line the JSON writer would give, written by hand: it comes with the first level's build,
    // where the writer's first use cost the page's start-up milliseconds.
    Write("{\"event\":\"game_started\",\"level\":" + std::to_string(level) + "}");
}

void LocalAnalytics::GameFinished(bool won, double score, int level) {
    const nlohmann::ordered_json event{{"event", "game_finished"}, {"won", won}, {"score", score}, {"level", level}};
    Write(event.dump());
}

void LocalAnalytics::SetLogFile(std::filesystem::path path) {
    logFile = std::move(path);
    warnedAboutFile = false;
}

void LocalAnalytics::Write(const std::string& jsonLine) {
    Log::Debug("analytics " + jsonLine);
    if (logFile.empty()) return;
    // Opened per event and written at once, so the lines written survive a crash of the game; the
    // open never waits (a FIFO that nobody reads is a failure, not a hang).
    const std::string line = jsonLine + '\n';
    const std::string error = WriteWholeFile(logFile, line.data(), line.size(), WriteMode::Append);
    if (!error.empty() && !warnedAboutFile) {
        warnedAboutFile = true;
        Log::Warning("analytics: the event log \"" + logFile.string() + "\" " + error +
                     "; events go to the debug log only");
    }
}
