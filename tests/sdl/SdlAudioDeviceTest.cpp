#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Audio.h"
#include "platform/sdl/MixerLibrary.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "sdl/SdlFixture.h"

namespace {

class SdlAudioDeviceTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (IsSkipped()) return;
        device = dynamic_cast<SdlAudioDevice*>(AudioDevice::Current());
        if (device == nullptr) GTEST_SKIP() << "the dummy sound driver did not open here";
        // An open device has loaded the mixer; the tests look at what it was told.
        std::string error;
        mixer = LoadMixer(error);
        ASSERT_NE(mixer, nullptr) << error;
        AudioListener::Reset();
        device->SetMasterVolume(1.f);
    }
    void TearDown() override {
        SdlTest::TearDown();
        AudioListener::Reset();
        if (device != nullptr) device->SetMasterVolume(1.f);
    }
    static AudioSource* Source(float seconds, bool loop = false) {
        auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "tone";
        clip->samples.assign(static_cast<std::size_t>(seconds * 44100.f), 0.1f);
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    static void Frame() { World::Step(1.f / 60.f); }

    SdlAudioDevice* device = nullptr;
    const MixerLibrary* mixer = nullptr;
};

TEST_F(SdlAudioDeviceTest, ASourceIsBusyFromPlayUntilItsClipEnds) {
    // The long one first: converting it takes a moment in which a short clip could already end.
    AudioSource* stopped = Source(5.f);
    AudioSource* shortOne = Source(0.2f);
    stopped->Play();
    shortOne->Play();
    // Busy at once, though the mixer hears of it only at the end of the frame.
    EXPECT_TRUE(shortOne->IsPlaying());
    EXPECT_EQ(device->ChannelOf(*shortOne), -1);
    Frame();
    EXPECT_GE(device->ChannelOf(*shortOne), 0);
    EXPECT_TRUE(stopped->IsPlaying());
    stopped->Stop();
    EXPECT_FALSE(stopped->IsPlaying());
    // The dummy driver plays in real time; give it ample time to finish 200 ms.
    for (int waited = 0; shortOne->IsPlaying() && waited < 3000; waited += 10) SDL_Delay(10);
    EXPECT_FALSE(shortOne->IsPlaying());
}

// Five effect channels and two music channels: a sixth effect takes the oldest effect's channel
// and leaves the music alone.
TEST_F(SdlAudioDeviceTest, EffectsShareFiveChannelsAndLoopsPlayOnTheMusicChannels) {
    AudioSource* music = Source(5.f, true);
    music->Play();
    Frame();
    std::vector<AudioSource*> effects;
    for (int i = 0; i < SdlAudioDevice::kEffectChannels + 1; ++i) {
        effects.push_back(Source(5.f));
        effects.back()->Play();
        Frame();
    }
    EXPECT_GE(device->ChannelOf(*music), SdlAudioDevice::kEffectChannels);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(effects.front()->IsPlaying()) << "the oldest effect kept its channel";
    for (std::size_t i = 1; i < effects.size(); ++i) {
        EXPECT_TRUE(effects[i]->IsPlaying()) << i;
        EXPECT_LT(device->ChannelOf(*effects[i]), SdlAudioDevice::kEffectChannels) << i;
    }
    for (AudioSource* e : effects) e->Stop();
    music->Stop();
}

TEST_F(SdlAudioDeviceTest, VolumeFollowsTheSourceAndTheListenerWhilePlaying) {
    AudioSource* source = Source(5.f);
    source->Play();
    source->volume = 0.5f;  // set right after Play, as the sound manager does
    Frame();
    const int channel = device->ChannelOf(*source);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(mixer->Volume(channel, -1), MIX_MAX_VOLUME / 2);
    AudioListener::SetVolume(0.5f);
    Frame();
    EXPECT_EQ(mixer->Volume(channel, -1), MIX_MAX_VOLUME / 4);
    source->mute = true;
    Frame();
    EXPECT_EQ(mixer->Volume(channel, -1), 0);
    EXPECT_TRUE(source->IsPlaying()) << "a muted source is still busy";
    source->Stop();
}

// SDL2_mixer has no pitch, so a clip is resampled: twice the pitch, half the samples.
TEST_F(SdlAudioDeviceTest, PitchResamplesTheClip) {
    const struct {
        float pitch;
        Uint32 frames;
    } cases[] = {{1.f, 4410}, {2.f, 2205}, {0.5f, 8820}};
    for (const auto& c : cases) {
        AudioSource* source = Source(0.1f);
        source->Play();
        source->pitch = c.pitch;
        Frame();
        const int channel = device->ChannelOf(*source);
        ASSERT_GE(channel, 0);
        const Mix_Chunk* chunk = mixer->GetChunk(channel);
        ASSERT_NE(chunk, nullptr);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        mixer->QuerySpec(&rate, &format, &channels);
        const auto frames = static_cast<Uint32>(c.frames * static_cast<Uint32>(rate) / 44100u);
        EXPECT_NEAR(static_cast<double>(chunk->alen), frames * 2.0 * channels, 8.0 * channels) << "pitch " << c.pitch;
        source->Stop();
    }
}

}  // namespace
