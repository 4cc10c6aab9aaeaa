// The sound manager on five effect channels and two music channels, heard through the headless
// sound recorder.
#include "SoundsManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Time.h"
#include "support/HeadlessFixture.h"
#include "support/TestTemplates.h"

namespace {

// Every test starts with a fresh manager from the templates. Channels are judged by what the
// headless recorder noted, so a test that plays several sounds must let earlier ones end or clear
// the record.
class SoundsManagerTest : public HeadlessTest {
protected:
    SoundsManager* sounds = nullptr;
    void SetUp() override {
        HeadlessTest::SetUp();
        sounds = &TestTemplates::MakeSounds();
    }
};

// The table pairs each play method with the clip name it must produce. One call must leave exactly
// one record, at full volume and normal pitch.
TEST_F(SoundsManagerTest, EachEventPlaysItsClip) {
    const struct {
        void (SoundsManager::*play)();
        const char* clip;
    } cases[] = {
        {&SoundsManager::PlayTileFlyUp, "tileFlyUp"},
        {&SoundsManager::PlayTileUpShort, "tileFlyUpShort"},
        {&SoundsManager::PlayTileHitCounter, "tileHitCounter"},
        {&SoundsManager::PlayTileOpens, "tileCoverOpens"},
        {&SoundsManager::PlayTileMatchEffect, "matchComplete"},
        {&SoundsManager::PlayLevelCompelte, "levelComplete"},
        {&SoundsManager::PlayLevelFailed, "levelFail"},
        {&SoundsManager::PlayClearCollectionSounds, "plateCollected"},
        {&SoundsManager::PlayCollectionComplete, "collectionComplete"},
        {&SoundsManager::PlayCakeFeatureUnlocked, "newCakeUnlocked"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that index 0 below is the sound of this case and not of the
        // one before.
        Sounds().ClearPlayed();
        SoundsManager& manager = *sounds;  // through a reference: g++ 12's UBSan misreads sounds->*
        (manager.*c.play)();
        ASSERT_EQ(Sounds().Played().size(), 1u) << c.clip;
        EXPECT_EQ(Sounds().Played()[0].clip, c.clip);
        EXPECT_FLOAT_EQ(Sounds().Played()[0].volume, 1.f);
        EXPECT_FLOAT_EQ(Sounds().Played()[0].pitch, 1.f);
        World::Advance(1.1f);  // the channel is free again
    }
}

// Every clip an event plays is made ready on the device beforehand, one clip a frame and each
// once, so that its first sound in play is not also its conversion; the loops are long and start
// with their level, so they are not.
TEST_F(SoundsManagerTest, EveryEffectClipIsMadeReadyOnceBeforeItPlaysAndTheLoopsAreNot) {
    // The loops are given names of their own, so that the searches below would find them if they
    // had been made ready.
    sounds->_gameLoop = AudioClip::Silent("gameLoop", 5.f);
    sounds->_menuLoop = AudioClip::Silent("menuLoop", 5.f);
    // Clips may already have been made ready during set-up, so the test counts from here and not
    // from zero.
    const std::size_t before = Sounds().Prepared().size();
    World::Step(1.f / 60.f);
    EXPECT_EQ(Sounds().Prepared().size(), before + 1) << "one clip a frame";
    // At one clip a frame, a second of frames leaves ample time for the whole list to be worked
    // through.
    World::Advance(1.f);
    std::vector<std::string> prepared;
    for (std::size_t i = before; i < Sounds().Prepared().size(); ++i) prepared.push_back(Sounds().Prepared()[i]->name);
    // Sorting puts equal names side by side, which is what adjacent_find needs to see a clip made
    // ready twice. The binary searches below rely on the same order.
    std::sort(prepared.begin(), prepared.end());
    EXPECT_EQ(std::adjacent_find(prepared.begin(), prepared.end()), prepared.end()) << "a clip made ready twice";
    EXPECT_FALSE(std::binary_search(prepared.begin(), prepared.end(), "gameLoop"));
    EXPECT_FALSE(std::binary_search(prepared.begin(), prepared.end(), "menuLoop"));

    // Holds PlayTapRefused as well, which the table of the first test does not cover. A new event
    // has to be added here for its clip to be checked.
    std::vector<void (SoundsManager::*)()> events = {
        &SoundsManager::PlayTileFlyUp,         &SoundsManager::PlayTileUpShort,  &SoundsManager::PlayTileHitCounter,
        &SoundsManager::PlayTileOpens,         &SoundsManager::PlayTileMatchEffect, &SoundsManager::PlayLevelCompelte,
        &SoundsManager::PlayLevelFailed,       &SoundsManager::PlayClearCollectionSounds,
        &SoundsManager::PlayCollectionComplete, &SoundsManager::PlayCakeFeatureUnlocked, &SoundsManager::PlayTapRefused};
    SoundsManager& manager = *sounds;  // through a reference: g++ 12's UBSan misreads sounds->*
    // Each on free channels: the test's clips last a twentieth of a second.
    for (const auto play : events) {
        (manager.*play)();
        World::Advance(0.1f);
    }
    // The template has four collection sounds, so indices 0 to 3 reach each of them and index 4
    // comes round to the first again.
    for (int i = 0; i < 5; ++i) {
        sounds->PlayCollectionSounds(i);
        World::Advance(0.1f);
    }
    // Without this the loop below would pass on an empty record and prove nothing.
    ASSERT_FALSE(Sounds().Played().empty());
    for (const PlayedSound& played : Sounds().Played())
        EXPECT_TRUE(std::binary_search(prepared.begin(), prepared.end(), played.clip)) << played.clip;
}

// A sound takes the first channel that is not playing, from 1 to 5. With all five busy, PlayClip
// returns null and leaves no record; it neither waits nor cuts off a sound that is still playing.
TEST_F(SoundsManagerTest, FiveEffectsSoundAtOnceAndASixthIsDropped) {
    std::vector<AudioSource*> channels;
    for (int i = 0; i < 6; ++i) channels.push_back(sounds->PlayClip(sounds->_tileFlyUp, 0.5f, 1.5f));
    const std::vector<AudioSource*> expected = {sounds->_SFX_Source1.Get(), sounds->_SFX_Source2.Get(),
                                                sounds->_SFX_Source3.Get(), sounds->_SFX_Source4.Get(),
                                                sounds->_SFX_Source5.Get(), nullptr};
    EXPECT_EQ(channels, expected) << "channels are taken in order 1 to 5";
    ASSERT_EQ(Sounds().Played().size(), 5u);
    EXPECT_FLOAT_EQ(Sounds().Played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(Sounds().Played()[0].pitch, 1.5f);

    // Channel 1 is free again as soon as its clip has ended (one second at pitch 1.5).
    World::Advance(0.7f);
    // All five clips started together and end after 1 / 1.5 = 0.667 s, so at 0.7 s every channel
    // is free and the search gives the first in order.
    EXPECT_EQ(sounds->GetFreeAudioSource(), sounds->_SFX_Source1.Get());
}

// A channel counts as free when it is not playing, whether or not it is enabled. The disabled
// channel 1 is therefore chosen and returned, no sound is recorded, and the search does not go on
// to channel 2.
TEST_F(SoundsManagerTest, AnIdleDisabledChannelSwallowsTheSound) {
    sounds->_SFX_Source1->SetEnabled(false);
    EXPECT_EQ(sounds->PlayClip(sounds->_matchComplete, 1.f, 1.f), sounds->_SFX_Source1.Get());
    EXPECT_TRUE(Sounds().Played().empty());
}

// The index wraps round the four template clips: 4 gives clip 0, and 9 gives clip 1, as 9 - 2 * 4
// = 1. A negative index plays nothing.
TEST_F(SoundsManagerTest, CollectionSoundsAreUsedInTurnAndNothingPlaysWithoutAny) {
    const struct {
        int index;
        std::vector<std::string> played;
    } cases[] = {
        {0, {"collection0"}}, {3, {"collection3"}}, {4, {"collection0"}}, {9, {"collection1"}}, {-1, {}},
    };
    for (const auto& c : cases) {
        Sounds().ClearPlayed();
        sounds->PlayCollectionSounds(c.index);
        EXPECT_EQ(Sounds().PlayedNames(), c.played) << c.index;
        World::Advance(1.1f);
    }
    // An empty list has no length to wrap round, so the manager must return before it picks a
    // clip.
    sounds->_collectionSounds.clear();
    sounds->PlayCollectionSounds(2);
    EXPECT_EQ(Sounds().PlayedNames(), std::vector<std::string>{});
}

TEST_F(SoundsManagerTest, TheMixerSwitchSetsTheWholeOutputToZeroOrOne) {
    // Starts from neither 0 nor 1, which shows that switching back on sets the volume to 1 and
    // does not restore the 0.4 from before.
    AudioListener::SetVolume(0.4f);
    sounds->DisableEnableMixer(true);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.f);
    sounds->DisableEnableMixer(false);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
}

// Both calls start their music in the same way; the difference is the loop flag. After two seconds
// the menu music is still sounding, while the game music has run to its end.
TEST_F(SoundsManagerTest, MenuMusicLoopsAndGameMusicPlaysOnce) {
    sounds->PlayMenuAmbiance(true);
    sounds->PlayGameAmbiance(true);
    EXPECT_TRUE(sounds->_menuSourceLoop->loop);
    EXPECT_FALSE(sounds->_ambianceLoop->loop);
    EXPECT_EQ(Sounds().PlayedNames(), (std::vector<std::string>{"menuLoop", "gameLoop"}));
    World::Advance(2.f);
    EXPECT_TRUE(sounds->_menuSourceLoop->IsPlaying());
    EXPECT_FALSE(sounds->_ambianceLoop->IsPlaying());

    sounds->PlayMenuAmbiance(false);
    EXPECT_FALSE(sounds->_menuSourceLoop->IsPlaying());
}

// The five effect channels and the two music channels are separate fields, so each has to be muted
// by name. A channel added to the manager belongs in this list too.
TEST_F(SoundsManagerTest, MuteAllReachesEverySevenChannels) {
    sounds->MuteAll(true);
    for (const Ref<AudioSource>* channel :
         {&sounds->_SFX_Source1, &sounds->_SFX_Source2, &sounds->_SFX_Source3, &sounds->_SFX_Source4,
          &sounds->_SFX_Source5, &sounds->_ambianceLoop, &sounds->_menuSourceLoop})
        EXPECT_TRUE((*channel)->mute);
    sounds->MuteAll(false);
    EXPECT_FALSE(sounds->_menuSourceLoop->mute);
}

// The instance is replaced whenever another manager wakes. A manager that dies clears it only if
// it is still the current one, so the end of the older manager leaves `later` in place.
TEST_F(SoundsManagerTest, TheLastManagerToWakeIsTheInstanceAndADeadOneIsNeverReturned) {
    EXPECT_EQ(SoundsManager::Instance(), sounds);
    SoundsManager& later = TestTemplates::MakeSounds();
    EXPECT_EQ(SoundsManager::Instance(), &later);
    // `sounds` must not be used after this line, as its object is gone.
    DestroyImmediate(&sounds->gameObject());
    EXPECT_EQ(SoundsManager::Instance(), &later);
    DestroyImmediate(&later.gameObject());
    EXPECT_EQ(SoundsManager::Instance(), nullptr);
}

}  // namespace
