#include "platform/LocalAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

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
    const nlohmann::ordered_json event{{"event", "game_started"}, {"level", level}};
    Write(event.dump());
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
    // Opened per event and flushed, so the lines written survive a crash of the game.
    std::ofstream out(logFile, std::ios::app);
    if (out) out << jsonLine << '\n' << std::flush;
    if (!out && !warnedAboutFile) {
        warnedAboutFile = true;
        Log::Warning("analytics: cannot write to " + logFile.string() + "; events go to the debug log only");
    }
}
