/*
 * Checks when analytics subscribers are told that initialisation has finished, and what the local
 * implementation writes for each event. The timing tests subscribe, step whole frames and compare
 * call counts or frame numbers, as a notification is expected from a later frame step and not from
 * the subscribing call. The output tests capture the log and compare it with a temporary file, or
 * with a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/GameObject.h"
#include "platform/LocalAnalytics.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/HeadlessFixture.h"

namespace {
// Subscribes in Start, as the controller does, and notes the frame of the notification and
// whether Update of that frame had already run.
struct Controller : Behaviour {
    // Frame counts are not negative, so -1 stands for "not yet" and cannot equal a real frame.
    std::int64_t notifiedFrame = -1;
    std::int64_t lastUpdateFrame = -1;
    bool updatedBeforeNotification = false;
    int calls = 0;
    void Start() override {
        Analytics::Instance().SubscribeInitFinished([this](bool, bool) {
            ++calls;
            notifiedFrame = Time::frameCount();
            // Equal frames mean that Update came first. A notification in frame 2 finds
            // lastUpdateFrame still at 1 if it precedes Update, which gives false.
            updatedBeforeNotification = lastUpdateFrame == Time::frameCount();
        });
    }
    void Update() override { lastUpdateFrame = Time::frameCount(); }
};

class AnalyticsTest : public HeadlessTest {};

TEST_F(AnalyticsTest, InitialisationFinishesInTheFirstFrame) {
    int early = 0;
    std::vector<bool> flags;
    Analytics::Instance().SubscribeInitFinished([&](bool initialized, bool tracking) {
        ++early;
        flags = {initialized, tracking};
    });
    EXPECT_EQ(early, 0);  // never from inside Subscribe
    Frames(1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    Frames(3);
    EXPECT_EQ(early, 1);  // once only

    // Late subscribers hear in the next frame.
    int late = 0;
    Analytics::Instance().SubscribeInitFinished([&](bool, bool) { ++late; });
    EXPECT_EQ(late, 0);
    Frames(1);
    EXPECT_EQ(late, 1);
}

TEST_F(AnalyticsTest, TheControllerSubscribingInStartHearsBeforeItsSecondUpdate) {
    auto* controller = GameObject::Create("GameManager")->AddComponent<Controller>();
    Frames(3);
    EXPECT_EQ(controller->calls, 1);
    // Start subscribes during frame 1, after that frame's notifications, so the call arrives in
    // frame 2.
    EXPECT_EQ(controller->notifiedFrame, 2);
    EXPECT_FALSE(controller->updatedBeforeNotification);
}

TEST_F(AnalyticsTest, AHandlerSubscribingAnotherIsFollowedInTheNextFrame) {
    std::vector<std::int64_t> frames;
    Analytics::Instance().SubscribeInitFinished([&](bool, bool) {
        frames.push_back(Time::frameCount());
        Analytics::Instance().SubscribeInitFinished([&](bool, bool) { frames.push_back(Time::frameCount()); });
    });
    Frames(3);
    // The inner handler waits for the next pass instead of joining the one in progress: 1 for the
    // outer, 2 for the inner, and nothing more in the third frame.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(AnalyticsTest, EventsGoToTheDebugLogAndAsJsonLinesToTheFile) {
    const auto path = std::filesystem::temp_directory_path() / "cakedock_analytics_test.jsonl";
    // The logger appends, so lines left by an interrupted run would break the exact comparison
    // below.
    std::filesystem::remove(path);
    LogCapture log;
    {
        auto local = std::make_unique<LocalAnalytics>();
        local->SetLogFile(path);
        Analytics::Install(std::move(local));
    }
    Analytics::Instance().GameStarted(0);
    Analytics::Instance().GameFinished(true, 0.0, 0);
    // A second run appends to the same file.
    auto again = std::make_unique<LocalAnalytics>();
    again->SetLogFile(path);
    // Called directly, while the installed instance still exists with the same path set.
    again->GameFinished(false, 0.0, 7);

    // Both loggers are still alive here, so each event must have reached the file by the time its
    // call returned, not on destruction.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"event":"game_started","level":0})",
                         R"({"event":"game_finished","won":true,"score":0.0,"level":0})",
                         R"({"event":"game_finished","won":false,"score":0.0,"level":7})",
                     }));
    // Stops the test before lines.at() can throw on a short file.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(log.Texts(LogLevel::Debug), (std::vector<std::string>{
                                              "analytics " + lines.at(0),
                                              "analytics " + lines.at(1),
                                              "analytics " + lines.at(2),
                                          }));
    std::filesystem::remove(path);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnce) {
    LogCapture log;
    LocalAnalytics local;
    // A directory cannot be opened as a file for writing, so every attempt to log there fails.
    local.SetLogFile(std::filesystem::temp_directory_path());  // a directory
    local.GameStarted(1);
    local.GameStarted(2);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // The second event still reaches the debug log, so a failing file silences only the repeated
    // warning.
    EXPECT_EQ(log.Count(R"(analytics {"event":"game_started","level":2})"), 1);
}
}  // namespace
