/*
 * Checks the synthesised sounds by measuring their samples instead of listening to them: loudness
 * by the highest absolute sample, pitch by counting zero crossings. The bank is shared by the
 * whole process, so the test that makes it in parts can judge that only when no earlier test has
 * asked for the finished bank. Others compare it with its silent twin, which has clips of the same
 * names and lengths. The wiring tests then follow clips from both banks into a SoundsManager and
 * its channels.
 */
#include "app/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "SoundsManager.h"
#include "app/SoundSynth.h"
#include "platform/AudioSource.h"
#include "support/HeadlessFixture.h"

namespace {

// The pitch of a clip by its rising zero crossings over its first tenth of a second, where the
// note's fundamental rings loudest.
float Pitch(const AudioClip& clip) {
    // A clip shorter than a tenth of a second is measured over what it has; dividing by the time
    // really covered keeps the result in hertz.
    const std::size_t n = std::min<std::size_t>(clip.samples.size(), static_cast<std::size_t>(clip.sampleRate / 10));
    int crossings = 0;
    // Starts at 1 because each sample is compared with the one before it.
    for (std::size_t i = 1; i < n; ++i)
        if (clip.samples[i - 1] < 0.f && clip.samples[i] >= 0.f) ++crossings;
    // For example, 44 crossings in 0.1 s give 440 Hz. One crossing more or less moves the result
    // by 10 Hz over a full window, so callers compare pitches and do not expect exact ones.
    return static_cast<float>(crossings) / (static_cast<float>(n) / static_cast<float>(clip.sampleRate));
}

// Takes absolute values, so a deep trough counts like a high crest. A silent clip gives exactly 0.
float Peak(const AudioClip& clip) {
    float peak = 0.f;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(SoundBank, EveryEffectIsShortAudibleUnclippedAndEndsInSilence) {
    const SoundBank::Clips& c = SoundBank::All();
    const std::shared_ptr<AudioClip> effects[] = {c.tileFlyUp,      c.tileFlyUpShort,     c.tileHitCounter,
                                                  c.tileCoverOpens, c.matchComplete,      c.levelComplete,
                                                  c.levelFail,      c.collectionComplete, c.plateCollected,
                                                  c.newCakeUnlocked};
    // A set drops duplicates, so two effects sharing a name leave it smaller than the array.
    std::set<std::string> names;
    for (const auto& clip : effects) {
        ASSERT_TRUE(clip);
        names.insert(clip->name);
        EXPECT_GT(clip->length(), 0.05f) << clip->name;
        // A channel stays busy for a clip's whole length; five channels must not jam.
        EXPECT_LT(clip->length(), 1.6f) << clip->name;
        EXPECT_GT(Peak(*clip), 0.1f) << clip->name << " is audible";
        EXPECT_LE(Peak(*clip), 1.f) << clip->name << " never clips";
        // Only the last sample is looked at: a jump from a loud one straight to silence would be
        // heard as a click.
        EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << clip->name << " ends without a click";
    }
    EXPECT_EQ(names.size(), std::size(effects)) << "each clip is named after its event";
}

TEST(SoundSynth, MixedAFewNotesAtATimeAClipIsTheOneRenderedAtOnce) {
    using SoundSynth::Note;
    using SoundSynth::Wave;
    // The notes overlap and two are noise. The third ends last, at 0.1 + 0.4 = 0.5 s, so the
    // clip's length does not follow from the final note in the list.
    const std::vector<Note> notes = {{0.f, 0.3f, 440.f, 880.f, Wave::Sine, 0.6f, 0.01f, 3.f},
                                     {0.05f, 0.2f, 1.f, 1.f, Wave::Noise, 0.3f, 0.01f, 4.f},
                                     {0.1f, 0.4f, 330.f, 330.f, Wave::Triangle, 0.7f, 0.01f, 2.f, 5.f, 0.02f},
                                     {0.2f, 0.1f, 1.f, 1.f, Wave::Noise, 0.5f, 0.01f, 4.f}};
    const std::vector<float> whole = SoundSynth::Render(notes, 7);
    // The mixer gets the same notes and the same 7 as Render, or the exact comparison below would
    // mean nothing.
    SoundSynth::NoteMixer mixer(notes, 7);
    // Starts at 1 because the call that returns false has mixed the last note: four notes give
    // three true results, and 1 + 3 = 4.
    std::size_t parts = 1;
    while (mixer.MixSome(1)) ++parts;
    EXPECT_EQ(parts, notes.size()) << "one note a part";
    // Noise and all, in the same order and scaled alike: the same samples.
    EXPECT_EQ(mixer.Finish(), whole);
    EXPECT_TRUE(SoundSynth::NoteMixer({}).Finish().empty());
}

TEST(SoundBank, MadeAPartAtATimeTheBankIsWholeOnlyAtTheEnd) {
    // CTest runs each test in a process of its own: nothing has made the bank before.
    int parts = 0;
    while (SoundBank::SynthesiseSome(50'000)) ++parts;
    // With the bank already made, the first call returns false and there are no parts to judge, so
    // the test is skipped, not failed.
    if (parts == 0) GTEST_SKIP() << "the bank was made before this test, in the same process";
    // The two tunes alone hold about 900,000 note samples.
    EXPECT_GT(parts, 15) << "spread over many parts";
    const SoundBank::Clips& c = SoundBank::All();
    for (const auto& clip : {c.menuLoop, c.gameLoop, c.matchComplete, c.tapRefused, c.collectionSounds.back()}) {
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, SoundSynth::kSampleRate) << clip->name;
        EXPECT_GT(Peak(*clip), 0.1f) << clip->name << " is made";
    }
    EXPECT_FALSE(SoundBank::SynthesiseSome(50'000)) << "nothing is left to make";
    // Compares addresses: asking again must give the same bank, not an equal copy.
    EXPECT_EQ(&SoundBank::All(), &c);
}

TEST(SoundBank, CollectionSoundsClimbAScale) {
    const auto& sounds = SoundBank::All().collectionSounds;
    ASSERT_GE(sounds.size(), 5u) << "one per slot of the default combo row";
    // A semitone is a ratio of about 1.06, so the 1.03 accepts any real step up the scale yet
    // refuses a repeated note.
    for (std::size_t i = 1; i < sounds.size(); ++i)
        EXPECT_GT(Pitch(*sounds[i]), Pitch(*sounds[i - 1]) * 1.03f) << "note " << i << " is higher than note " << i - 1;
}

TEST(SoundBank, TheFailSoundFallsAndTheFlightRises) {
    const SoundBank::Clips& c = SoundBank::All();
    // Copies the clip from the given second onward, so that Pitch's window opens there. The start
    // must lie within the clip, since the iterator is moved without a check.
    const auto pitchAt = [](const AudioClip& clip, float from) {
        AudioClip part;
        part.sampleRate = clip.sampleRate;
        const auto first = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate));
        part.samples.assign(clip.samples.begin() + static_cast<std::ptrdiff_t>(first), clip.samples.end());
        return Pitch(part);
    };
    EXPECT_LT(pitchAt(*c.levelFail, 0.5f), pitchAt(*c.levelFail, 0.f));
    EXPECT_GT(pitchAt(*c.tileFlyUpShort, 0.06f), pitchAt(*c.tileFlyUpShort, 0.f));
}

// A suite name of its own, because GoogleTest does not let TEST and TEST_F share one.
class SoundBankWiring : public HeadlessTest {};

TEST_F(SoundBankWiring, TheManagerGetsEveryClipAndSevenChannels) {
    GameObject* object = GameObject::Create("Sounds");
    auto* manager = object->AddComponent<SoundsManager>();
    SoundBank::Wire(*manager, object->transform());
    for (const auto* clip : {&manager->_menuLoop, &manager->_gameLoop, &manager->_tileFlyUp, &manager->_tileFlyUpShort,
                             &manager->_tileHitCounter, &manager->_tileCoverOpens, &manager->_matchComplete,
                             &manager->_levelComplete, &manager->_levelFail, &manager->_collectionComplete,
                             &manager->_plateCollected, &manager->_newCakeUnlocked})
        EXPECT_TRUE(*clip);
    EXPECT_EQ(manager->_collectionSounds.size(), SoundBank::All().collectionSounds.size());
    // Nobody hears the headless device: the manager gets the silent clips.
    EXPECT_EQ(manager->_matchComplete, SoundBank::Silent().matchComplete);
    // Two fields holding the same source would collapse into one entry and show up in the count.
    std::set<AudioSource*> channels;
    for (const auto* source : {&manager->_SFX_Source1, &manager->_SFX_Source2, &manager->_SFX_Source3,
                               &manager->_SFX_Source4, &manager->_SFX_Source5, &manager->_ambianceLoop,
                               &manager->_menuSourceLoop}) {
        ASSERT_TRUE(*source);
        channels.insert(source->Get());
    }
    EXPECT_EQ(channels.size(), 7u) << "seven channels of their own";

    // Five effects at once sound; the sixth finds every channel busy.
    for (int i = 0; i < 5; ++i) EXPECT_NE(manager->PlayClip(manager->_levelComplete, 1.f, 1.f), nullptr);
    // No frame passes between the plays, so none of the five has ended. The extra play is refused
    // with a null result.
    EXPECT_EQ(manager->PlayClip(manager->_levelComplete, 1.f, 1.f), nullptr);
}

// Wired to synthesise later, the manager starts with the silent clips; Hear gives it and the clip
// each channel holds the heard ones, and leaves a clip of another bank alone.
TEST_F(SoundBankWiring, HearPutsTheHeardClipsInPlaceOfTheSilentOnes) {
    GameObject* object = GameObject::Create("Sounds");
    auto* manager = object->AddComponent<SoundsManager>();
    SoundBank::Wire(*manager, object->transform(), /*synthesiseLater=*/true);
    const SoundBank::Clips& silent = SoundBank::Silent();
    const SoundBank::Clips& heard = SoundBank::All();
    EXPECT_EQ(manager->_gameLoop, silent.gameLoop);
    // Sets up the cases Hear must tell apart: a loop and an effect channel holding silent clips, a
    // channel with a foreign clip, and one left empty.
    manager->_ambianceLoop->clip = manager->_gameLoop;
    manager->_SFX_Source1->clip = silent.collectionSounds.back();
    const std::shared_ptr<AudioClip> own = AudioClip::Silent("own", 0.1f);
    manager->_SFX_Source2->clip = own;

    SoundBank::Hear(*manager);
    EXPECT_EQ(manager->_gameLoop, heard.gameLoop);
    EXPECT_EQ(manager->_tapRefused, heard.tapRefused);
    EXPECT_EQ(manager->_matchComplete, heard.matchComplete);
    EXPECT_EQ(manager->_collectionSounds, heard.collectionSounds);
    EXPECT_EQ(manager->_ambianceLoop->clip, heard.gameLoop);
    EXPECT_EQ(manager->_SFX_Source1->clip, heard.collectionSounds.back());
    EXPECT_EQ(manager->_SFX_Source2->clip, own);
    EXPECT_EQ(manager->_menuSourceLoop->clip, nullptr);
    // A second call finds the heard clips already in place and must leave them there.
    SoundBank::Hear(*manager);
    EXPECT_EQ(manager->_gameLoop, heard.gameLoop);
}

TEST(SoundBank, SilentClipsTakeTheTimeOfTheRealOnes) {
    const SoundBank::Clips& real = SoundBank::All();
    const SoundBank::Clips& silent = SoundBank::Silent();
    // A failed ASSERT returns from this lambda alone, so the remaining clips are still compared.
    const auto same = [](const std::shared_ptr<AudioClip>& a, const std::shared_ptr<AudioClip>& b) {
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->name, b->name);
        // To the millisecond, and never shorter: a sound's end is timed by its clip.
        EXPECT_GE(b->length(), a->length()) << a->name;
        EXPECT_LE(b->length(), a->length() + 0.001f) << a->name;
        EXPECT_EQ(Peak(*b), 0.f) << b->name;
    };
    // Pointers to members let one loop read the same field from both banks.
    for (const auto member : {&SoundBank::Clips::menuLoop, &SoundBank::Clips::gameLoop, &SoundBank::Clips::tileFlyUp,
                              &SoundBank::Clips::tileFlyUpShort, &SoundBank::Clips::tileHitCounter,
                              &SoundBank::Clips::tileCoverOpens, &SoundBank::Clips::matchComplete,
                              &SoundBank::Clips::levelComplete, &SoundBank::Clips::levelFail,
                              &SoundBank::Clips::collectionComplete, &SoundBank::Clips::plateCollected,
                              &SoundBank::Clips::newCakeUnlocked})
        same(real.*member, silent.*member);
    // Must hold before the loop, which indexes both lists by the size of the first.
    ASSERT_EQ(real.collectionSounds.size(), silent.collectionSounds.size());
    for (std::size_t i = 0; i < real.collectionSounds.size(); ++i) same(real.collectionSounds[i], silent.collectionSounds[i]);
}

TEST(SoundSynth, RenderMixesNotesAndKeepsThemInRange) {
    using SoundSynth::Note;
    // Two loud notes on top of each other would clip; the mix is scaled back into range.
    const std::vector<float> samples = SoundSynth::Render({{0.f, 0.2f, 440.f, 440.f, SoundSynth::Wave::Sine, 0.9f},
                                                           {0.1f, 0.2f, 440.f, 440.f, SoundSynth::Wave::Sine, 0.9f}});
    // The second note ends at 0.1 + 0.2 = 0.3 s; one sample of leeway allows for rounding.
    EXPECT_NEAR(static_cast<double>(samples.size()), 0.3 * SoundSynth::kSampleRate, 1.0) << "as long as the last note's end";
    float peak = 0.f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // 440 Hz completes 44 whole cycles in 0.1 s, so the second note starts in step with the first
    // and their peaks add up instead of cancelling.
    EXPECT_LE(peak, 0.98f + 1e-6f);
    // Guards the other side: scaling must not leave the mix faint.
    EXPECT_GT(peak, 0.5f);
    EXPECT_NEAR(SoundSynth::MidiHz(69), 440.f, 1e-3f);
    // Twelve semitones above note 69 is an octave, which doubles 440 Hz.
    EXPECT_NEAR(SoundSynth::MidiHz(81), 880.f, 1e-2f);
}

}  // namespace
