#pragma once
// LocalAnalytics: the analytics service of this game, which keeps everything on the machine. Its
// initialisation finishes in the first frame after it is made (its first BeginFrame), calling the
// handlers subscribed so far with (true, false): initialised, no tracking; a handler subscribed
// later is called in the next frame. Each event is written as a debug log line ("analytics " and
// the JSON) and, when a file is set, appended to it as one JSON line and flushed:
//   {"event":"game_started","level":0}
//   {"event":"game_finished","won":true,"score":0.0,"level":0}
// A file that cannot be written is reported once with a warning and the game goes on.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Analytics.h"

class LocalAnalytics : public Analytics {
public:
    void SubscribeInitFinished(InitFinishedHandler handler) override;
    void GameStarted(int level) override;
    void GameFinished(bool won, double score, int level) override;
    void BeginFrame() override;

    bool Initialized() const { return initialized; }
    // Empty: no file.
    void SetLogFile(std::filesystem::path path);

private:
    bool initialized = false;
    bool warnedAboutFile = false;
    std::vector<InitFinishedHandler> pending;
    std::filesystem::path logFile;
    void Write(const std::string& jsonLine);
};
