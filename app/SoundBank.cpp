#include "app/SoundBank.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "SoundsManager.h"
#include "app/SoundSynth.h"
#include "platform/AudioDevice.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/headless/HeadlessAudioDevice.h"

namespace {

using SoundSynth::MidiHz;
using SoundSynth::Note;
using SoundSynth::Wave;

// A silent clip has the length of the heard one and only zeros, at the rate of a clip nobody
// hears: the headless device only times clips, so a silent one need only last as long (to the
// millisecond, never shorter), not hold 44100 zeros a second.
constexpr int kSilentRate = 1000;

std::shared_ptr<AudioClip> SilentClip(std::string name, const std::vector<Note>& notes) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    const std::size_t frames = SoundSynth::SampleCount(notes);
    const std::size_t rate = SoundSynth::kSampleRate;
    clip->samples.assign((frames * kSilentRate + rate - 1) / rate, 0.f);
    clip->sampleRate = kSilentRate;
    return clip;
}

// A bell-like note: a sine with a quieter octave above it.
void Bell(std::vector<Note>& notes, float start, int midi, float duration, float volume) {
    notes.push_back({start, duration, MidiHz(midi), MidiHz(midi), Wave::Sine, volume, 0.004f, 5.f});
    notes.push_back({start, duration * 0.6f, MidiHz(midi + 12), MidiHz(midi + 12), Wave::Sine, volume * 0.3f, 0.004f, 6.f});
}

// A gentle looping tune: an arpeggio over four chords, each bar one second.
std::vector<Note> Tune(const int (&roots)[4], float noteLength, float volume) {
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const int root = roots[bar];
        const int chord[4] = {root, root + 4, root + 7, root + 12};
        for (int step = 0; step < 4; ++step) {
            const float start = static_cast<float>(bar) + static_cast<float>(step) * 0.25f;
            notes.push_back({start, noteLength, MidiHz(chord[step]), MidiHz(chord[step]), Wave::Triangle, volume, 0.01f, 3.f});
        }
        notes.push_back({static_cast<float>(bar), 0.95f, MidiHz(root - 12), MidiHz(root - 12), Wave::Sine, volume * 0.8f, 0.02f, 2.f});
    }
    return notes;
}

using ClipMaker = std::function<std::shared_ptr<AudioClip>(std::string, const std::vector<Note>&)>;

// Every clip of the bank, each made by `clip` from its name and notes.
SoundBank::Clips Arrange(const ClipMaker& clip) {
    SoundBank::Clips c;
    constexpr int C5 = 72;

    c.tileFlyUpShort = clip("tileFlyUpShort", {{0.f, 0.11f, 520.f, 1040.f, Wave::Sine, 0.5f, 0.004f, 3.f}});

    // A breath of noise under a rising sweep.
    c.tileFlyUp = clip("tileFlyUp", {{0.f, 0.38f, 280.f, 900.f, Wave::Sine, 0.35f, 0.05f, 2.5f},
                                     {0.f, 0.38f, 1.f, 1.f, Wave::Noise, 0.12f, 0.12f, 3.f},
                                     {0.05f, 0.3f, 420.f, 1300.f, Wave::Triangle, 0.12f, 0.04f, 3.f}});

    c.tileHitCounter = clip("tileHitCounter", {{0.f, 0.16f, 150.f, 60.f, Wave::Sine, 0.7f, 0.002f, 5.f},
                                               {0.f, 0.03f, 1.f, 1.f, Wave::Noise, 0.08f, 0.001f, 6.f}});

    c.tileCoverOpens = clip("tileCoverOpens", {{0.f, 0.09f, 700.f, 1150.f, Wave::Triangle, 0.35f, 0.003f, 4.f}});

    {
        std::vector<Note> chime;
        Bell(chime, 0.f, 84, 0.4f, 0.35f);   // C6
        Bell(chime, 0.04f, 88, 0.36f, 0.3f); // E6
        Bell(chime, 0.08f, 91, 0.32f, 0.25f);
        c.matchComplete = clip("matchComplete", chime);
    }

    {
        std::vector<Note> arpeggio;
        const int notes[] = {C5, C5 + 4, C5 + 7, C5 + 12};
        for (int i = 0; i < 4; ++i) Bell(arpeggio, 0.12f * static_cast<float>(i), notes[i], 0.7f, 0.3f);
        // The whole chord rings out at the end.
        for (int n : notes) Bell(arpeggio, 0.5f, n, 0.9f, 0.16f);
        c.levelComplete = clip("levelComplete", arpeggio);
    }

    c.levelFail = clip("levelFail", {{0.f, 0.75f, 440.f, 200.f, Wave::Triangle, 0.45f, 0.01f, 2.f, 5.f, 0.015f},
                                     {0.f, 0.75f, 220.f, 100.f, Wave::Sine, 0.25f, 0.01f, 2.f}});

    {
        std::vector<Note> run;
        const int notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
        for (int i = 0; i < 4; ++i) Bell(run, 0.07f * static_cast<float>(i), notes[i], 0.35f, 0.3f);
        c.collectionComplete = clip("collectionComplete", run);
    }

    {
        std::vector<Note> pling;
        Bell(pling, 0.f, 88, 0.22f, 0.4f);
        c.plateCollected = clip("plateCollected", pling);
    }

    {
        // Twinkles at scattered high pitches, a fixed pattern so the clip is the same every run.
        std::vector<Note> sparkle;
        const int pitches[] = {96, 100, 103, 98, 105, 101, 108, 103, 110};
        for (int i = 0; i < 9; ++i)
            sparkle.push_back({0.06f * static_cast<float>(i), 0.18f, MidiHz(pitches[i]), MidiHz(pitches[i]), Wave::Sine,
                               0.22f, 0.002f, 5.f});
        sparkle.push_back({0.f, 0.7f, MidiHz(84), MidiHz(96), Wave::Sine, 0.12f, 0.05f, 2.f});
        c.newCakeUnlocked = clip("newCakeUnlocked", sparkle);
    }

    c.tapRefused = clip("tapRefused", {{0.f, 0.09f, 230.f, 170.f, Wave::Triangle, 0.22f, 0.003f, 4.f}});
    // C major, one octave: a combo row of any length climbs, then starts again from the bottom.
    const int scale[] = {C5, C5 + 2, C5 + 4, C5 + 5, C5 + 7, C5 + 9, C5 + 11, C5 + 12};
    for (int i = 0; i < 8; ++i) {
        std::vector<Note> note;
        Bell(note, 0.f, scale[i], 0.25f, 0.4f);
        c.collectionSounds.push_back(clip("collection" + std::to_string(i), note));
    }

    const int menuRoots[4] = {60, 65, 67, 60};
    const int gameRoots[4] = {57, 53, 48, 55};
    c.menuLoop = clip("menuLoop", Tune(menuRoots, 0.4f, 0.16f));
    c.gameLoop = clip("gameLoop", Tune(gameRoots, 0.35f, 0.14f));
    return c;
}

Ref<AudioSource> Channel(const char* name, Transform& parent) {
    GameObject* object = GameObject::Create(name, &parent);
    return object->AddComponent<AudioSource>();
}

}  // namespace

namespace SoundBank {

namespace {

// The heard clips, synthesised a part at a time (SynthesiseSome) or all at once (All). Their
// AudioClips exist from the start, empty; none is handed out before every one is filled.
struct Synthesis {
    struct Pending {
        std::shared_ptr<AudioClip> clip;
        std::vector<Note> notes;
    };
    std::mutex lock;
    Clips clips;
    std::vector<Pending> pending;
    std::size_t next = 0;
    std::optional<SoundSynth::NoteMixer> mixer;

    Synthesis() {
        clips = Arrange([this](std::string name, const std::vector<Note>& notes) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->sampleRate = SoundSynth::kSampleRate;
            pending.push_back({clip, notes});
            return clip;
        });
    }

    // About `samples` note samples more; false once every clip is filled.
    bool Step(std::size_t samples) {
        if (next >= pending.size()) return false;
        Pending& p = pending[next];
        if (!mixer) mixer.emplace(std::move(p.notes));
        if (!mixer->MixSome(samples)) {
            p.clip->samples = mixer->Finish();
            mixer.reset();
            ++next;
        }
        return next < pending.size();
    }
};

Synthesis& Heard() {
    static Synthesis synthesis;
    return synthesis;
}

}  // namespace

const Clips& All() {
    Synthesis& s = Heard();
    const std::lock_guard<std::mutex> hold(s.lock);
    while (s.Step(static_cast<std::size_t>(-1))) {
    }
    return s.clips;
}

bool SynthesiseSome(std::size_t samples) {
    Synthesis& s = Heard();
    const std::lock_guard<std::mutex> hold(s.lock);
    return s.Step(samples);
}

const Clips& Silent() {
    static const Clips clips = Arrange(SilentClip);
    return clips;
}

namespace {

// The manager's clip fields, in the order of ClipsOf's.
std::vector<std::shared_ptr<AudioClip>*> FieldsOf(SoundsManager& m) {
    std::vector<std::shared_ptr<AudioClip>*> fields = {
        &m._menuLoop,        &m._gameLoop,      &m._tileFlyUp,          &m._tileFlyUpShort,
        &m._tileHitCounter,  &m._tileCoverOpens, &m._matchComplete,     &m._levelComplete,
        &m._levelFail,       &m._collectionComplete, &m._plateCollected, &m._newCakeUnlocked,
        &m._tapRefused};
    for (std::shared_ptr<AudioClip>& note : m._collectionSounds) fields.push_back(&note);
    return fields;
}

std::vector<std::shared_ptr<AudioClip>> ClipsOf(const Clips& c) {
    std::vector<std::shared_ptr<AudioClip>> clips = {
        c.menuLoop,       c.gameLoop,       c.tileFlyUp,     c.tileFlyUpShort,    c.tileHitCounter,
        c.tileCoverOpens, c.matchComplete,  c.levelComplete, c.levelFail,         c.collectionComplete,
        c.plateCollected, c.newCakeUnlocked, c.tapRefused};
    clips.insert(clips.end(), c.collectionSounds.begin(), c.collectionSounds.end());
    return clips;
}

}  // namespace

void Wire(SoundsManager& manager, Transform& channelsParent, bool synthesiseLater) {
    // Nothing is heard through the headless device (no window, or no sound card), which only times
    // the clips: silent clips of the same names and lengths spare the start-up their synthesis.
    const AudioDevice* device = AudioDevice::Current();
    const bool heard = !synthesiseLater && device != nullptr && dynamic_cast<const HeadlessAudioDevice*>(device) == nullptr;
    const Clips& c = heard ? All() : Silent();
    manager._collectionSounds = c.collectionSounds;
    const std::vector<std::shared_ptr<AudioClip>> clips = ClipsOf(c);
    const std::vector<std::shared_ptr<AudioClip>*> fields = FieldsOf(manager);
    for (std::size_t i = 0; i < fields.size() && i < clips.size(); ++i) *fields[i] = clips[i];
    manager._SFX_Source1 = Channel("SFX1", channelsParent);
    manager._SFX_Source2 = Channel("SFX2", channelsParent);
    manager._SFX_Source3 = Channel("SFX3", channelsParent);
    manager._SFX_Source4 = Channel("SFX4", channelsParent);
    manager._SFX_Source5 = Channel("SFX5", channelsParent);
    manager._ambianceLoop = Channel("GameMusic", channelsParent);
    manager._menuSourceLoop = Channel("MenuMusic", channelsParent);
}

void Hear(SoundsManager& manager) {
    const std::vector<std::shared_ptr<AudioClip>> silent = ClipsOf(Silent());
    const std::vector<std::shared_ptr<AudioClip>> heard = ClipsOf(All());
    const auto swap = [&](auto& clip) {
        for (std::size_t i = 0; i < silent.size() && i < heard.size(); ++i)
            if (clip && clip.get() == silent[i].get()) {
                clip = heard[i];
                return;
            }
    };
    for (std::shared_ptr<AudioClip>* field : FieldsOf(manager)) swap(*field);
    for (const Ref<AudioSource>* channel : {&manager._SFX_Source1, &manager._SFX_Source2, &manager._SFX_Source3,
                                            &manager._SFX_Source4, &manager._SFX_Source5, &manager._ambianceLoop,
                                            &manager._menuSourceLoop})
        if (*channel) swap((*channel)->clip);
}

}  // namespace SoundBank
