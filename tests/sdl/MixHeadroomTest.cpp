// Overlapping sounds never clip: the game's own clips, five at once as in a burst, played through the
// sound device on SDL's disk audio driver, whose capture of the output is then read back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/SoundBank.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "sdl/SdlFixture.h"

namespace {

// The output as the disk driver wrote it: signed 16-bit samples, interleaved.
std::vector<std::int16_t> ReadCapture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(MixHeadroomTest, ABurstOfOverlappingSoundsHasNoFullScaleSample) {
    SdlSession::Suspend();
    // One capture file per process: test runs of other builds may share the temporary folder.
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("cakedock-mix-capture-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(capture);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    auto device = std::make_shared<SdlAudioDevice>();
    std::string error;
    const bool opened = started && device->Open(error);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!opened) {
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GTEST_SKIP() << "SDL's disk audio driver does not open here: " << (started ? error : SDL_GetError());
    }
    World::Reset();
    AudioDevice::Install(device);
    AudioListener::Reset();

    // The loudest moment of a play: a burst's chime with the cakes' flights, the combo note and a
    // landing, all started in one frame.
    const SoundBank::Clips& clips = SoundBank::All();
    for (const auto& clip : {clips.matchComplete, clips.tileFlyUpShort, clips.collectionSounds[0], clips.tileHitCounter,
                             clips.tileFlyUp}) {
        auto* source = GameObject::Create("Channel")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
    }
    // What the backend does at the end of every frame.
    device->Flush();
    // The disk driver writes in real time: the clips are over within a second. On a busy machine its
    // thread may fall behind, so the wait goes on (up to ten seconds) until that second is written.
    constexpr std::uintmax_t kOneSecondOfOutput = 44100u * 2u * sizeof(std::int16_t);
    for (int waited = 0; waited < 10'000; waited += 100) {
        SDL_Delay(100);
        std::error_code sizeError;
        const std::uintmax_t written = std::filesystem::file_size(capture, sizeError);
        if (waited >= 1'100 && !sizeError && written >= kOneSecondOfOutput) break;
    }

    World::Reset();
    AudioDevice::Install(nullptr);
    device->Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const std::vector<std::int16_t> samples = ReadCapture(capture);
    std::filesystem::remove(capture);

    ASSERT_GT(samples.size(), 44100u) << "the capture holds less than half a second";
    int fullScale = 0;
    std::int16_t loudest = 0;
    for (const std::int16_t s : samples) {
        if (s >= 32767 || s <= -32767) ++fullScale;
        loudest = std::max<std::int16_t>(loudest, static_cast<std::int16_t>(std::abs(static_cast<int>(s))));
    }
    EXPECT_EQ(fullScale, 0) << "samples at full scale in the capture; loudest " << loudest << " of " << samples.size();
    // Still clearly heard.
    EXPECT_GT(loudest, 8000);
}

}  // namespace
