/*
 * Runs audio sources on simulated frames of 1/60 s with silent clips and checks when a source
 * counts as playing, what the sound device records of a play, and which plays are refused. A test
 * sets up sources, steps time with Frames, then reads the sources and the shared Sounds() record.
 * Pitch and volume may still change after Play within the same frame, so several checks depend on
 * whether a value is set before or after the next Frames call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/HeadlessFixture.h"

namespace {
// Plays once in its first Update, as a sound manager does mid-frame, and counts the frames in
// which the channel is busy.
struct Channel : Behaviour {
    // Must be set before the first frame: Update asks it for IsPlaying on each frame, not just on
    // the one that plays.
    AudioSource* source = nullptr;
    float pitchAfterPlay = 1.f;
    int busyFrames = 0;
    int frame = 0;
    void Update() override {
        if (++frame == 5) {  // mid-game, not at time 0
            source->Play();
            source->pitch = pitchAfterPlay;  // set after Play, as the game does
        }
        // Asked after the play in the same Update, so the starting frame counts as busy: 0.25 s at
        // pitch 1 covers frames 5 to 19, which is 15. A clip of zero length must already be idle
        // here, for a count of 0.
        if (source->IsPlaying()) ++busyFrames;
    }
};

class AudioTest : public HeadlessTest {
protected:
    AudioSource* MakeSource(const std::string& name = "SFX") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioTest, ASourceIsBusyForExactlyItsClipsLength) {
    const struct {
        float clipSeconds;
        float pitch;
        int busyFrames;  // at 60 frames a second
    } cases[] = {
        {0.25f, 1.f, 15},
        {0.25f, 2.f, 8},   // 0.125 s: busy in frames at 0, 1/60 ... 7/60
        {0.25f, 0.5f, 30},
        {0.5f, 1.f, 30},
        {0.f, 1.f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clipSeconds << " s at pitch " << c.pitch);
        World::Reset();
        HeadlessBackend::Install();
        AudioSource* source = MakeSource();
        source->clip = AudioClip::Silent("tick", c.clipSeconds);
        Channel* channel = source->gameObject().AddComponent<Channel>();
        channel->source = source;
        channel->pitchAfterPlay = c.pitch;
        // The longest cases play from frame 5 to frame 34, so 45 frames leave some idle ones at
        // the end and the source must have stopped by itself.
        Frames(45);
        EXPECT_EQ(channel->busyFrames, c.busyFrames);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioTest, BetweenFramesTheQuarterSecondClipEndsOnTheFifteenthStep) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Silent("tick", 0.25f);
    source->Play();
    // 14 steps are 0.233 s of the 0.25 s clip. The fifteenth reaches 0.25 s exactly, and a play
    // that has reached its length is over.
    Frames(14);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopsStopsAndWhatEndsAPlay) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Silent("menu loop", 0.1f);
    source->loop = true;
    source->Play();
    // Two seconds, twenty times the clip's length: without loop the play would have ended long
    // before.
    Frames(120);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    // Deactivating the object ends the play at once, with no frame in between. The test then plays
    // again after reactivating.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->gameObject().SetActive(true);
    source->Play();
    source->mute = true;  // muted is silent, not idle
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Sounds().PlayingCount(), 1u);
    DestroyImmediate(&source->gameObject());
    EXPECT_EQ(Sounds().PlayingCount(), 0u);
}

TEST_F(AudioTest, RecordsEachPlayWithTheValuesSetByTheEndOfItsFrame) {
    AudioSource* a = MakeSource("A");
    AudioSource* b = MakeSource("B");
    a->clip = AudioClip::Silent("_tileHitCounter", 0.2f);
    b->clip = AudioClip::Silent("_matchComplete", 0.4f);
    Frames(3);
    a->Play();
    a->pitch = 1.5f;
    a->volume = 0.5f;
    // Falls between the two plays of one frame. The first keeps listener volume 1 and the second
    // gets 0.8, so this value is taken at Play, unlike pitch and volume, which are taken later in
    // the frame.
    AudioListener::SetVolume(0.8f);
    b->Play();
    // Ending the frame fixes pitch and volume of both plays, which is why the volume of 0.1 set
    // next does not show in the second record.
    Frames(1);
    b->volume = 0.1f;  // a later frame: not the volume it started with
    a->Play();         // a restart is a new play
    const auto& played = Sounds().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(Sounds().PlayedNames(), (std::vector<std::string>{"_tileHitCounter", "_matchComplete", "_tileHitCounter"}));
    EXPECT_FLOAT_EQ(played[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[0].listenerVolume, 1.f);
    EXPECT_NEAR(played[0].time, 3.0 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(played[1].volume, 1.f);
    EXPECT_FLOAT_EQ(played[1].listenerVolume, 0.8f);
    EXPECT_NEAR(played[2].time, 4.0 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(Sounds().MasterVolume(), 0.8f);
    Sounds().ClearPlayed();
    EXPECT_TRUE(Sounds().Played().empty());
}

TEST_F(AudioTest, APlayThatCannotSoundSaysWhy) {
    LogCapture log;
    AudioSource* source = MakeSource("Channel 1");
    source->Play();  // no clip
    source->clip = AudioClip::Silent("tick", 0.25f);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Sounds().Played().empty());
    // One warning for the missing clip and one for the disabled source; neither attempt enters the
    // played list.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);

    source->SetEnabled(true);
    // The source now has a clip and is enabled, so the device is all that is lacking. Two plays
    // give one message: it is not repeated for each play.
    AudioDevice::Install(nullptr);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("no sound device: the game runs silent"), 1);
}

TEST_F(AudioTest, EffectiveValuesStayInRange) {
    AudioSource* source = MakeSource();
    const struct {
        float pitch, volume;
        bool mute;
        float effectivePitch, effectiveVolume;
    } cases[] = {
        {1.f, 1.f, false, 1.f, 1.f},   {2.f, 0.3f, false, 2.f, 0.3f}, {0.f, 2.f, false, 0.01f, 1.f},
        {-1.f, -1.f, false, 0.01f, 0.f}, {1.f, 0.7f, true, 1.f, 0.f},
    };
    for (const auto& c : cases) {
        source->pitch = c.pitch;
        source->volume = c.volume;
        source->mute = c.mute;
        // Pitch has a floor of 0.01, so 0 and -1 both give 0.01. Volume is held to 0 to 1, so 2
        // gives 1 and -1 gives 0, and mute forces 0 whatever the volume.
        EXPECT_FLOAT_EQ(source->EffectivePitch(), c.effectivePitch);
        EXPECT_FLOAT_EQ(source->EffectiveVolume(), c.effectiveVolume);
    }
    AudioListener::SetVolume(3.f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
}
}  // namespace
