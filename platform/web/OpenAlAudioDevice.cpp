/*
 * Plays audio sources on a set of OpenAL voices. Start only queues a source; Flush gives each
 * queued one that is still alive to Play, which picks a voice and takes the samples from a cache
 * of buffers, one per clip. Update follows volume changes and frees voices whose sound ended or
 * whose source died, so both need to be called regularly. Queued and playing entries pair a raw
 * pointer with a liveness reference, and the pointer is followed only after that reference has
 * been checked.
 */
#include "platform/web/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/AudioClip.h"

namespace {
ALCdevice* AsDevice(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* AsContext(void* c) { return static_cast<ALCcontext*>(c); }
}  // namespace

OpenAlAudioDevice::~OpenAlAudioDevice() { Close(); }

bool OpenAlAudioDevice::Open(std::string& error) {
    if (context != nullptr) return true;
    ALCdevice* d = alcOpenDevice(nullptr);
    if (d == nullptr) {
        error = "the browser has no Web Audio";
        return false;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (c == nullptr || alcMakeContextCurrent(c) == ALC_FALSE) {
        // The members are still null here, so a later Open can try again from the start.
        if (c != nullptr) alcDestroyContext(c);
        alcCloseDevice(d);
        error = "no sound context could be made";
        return false;
    }
    device = d;
    context = c;
    for (Voice& v : voices) {
        ALuint id = 0;
        alGenSources(1, &id);
        v.id = id;
    }
    // A master volume set before the device opened was only stored; it takes effect here.
    alListenerf(AL_GAIN, master);
    return true;
}

void OpenAlAudioDevice::Close() {
    if (context == nullptr) return;
    for (Voice& v : voices) {
        alSourceStop(v.id);
        // OpenAL refuses to delete a buffer that a source still holds, so each voice lets go of
        // its buffer before the buffers are deleted below.
        alSourcei(v.id, AL_BUFFER, 0);
        ALuint id = v.id;
        alDeleteSources(1, &id);
        v = Voice{};
    }
    for (Buffer& b : buffers) {
        ALuint id = b.id;
        alDeleteBuffers(1, &id);
    }
    buffers.clear();
    pending.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context));
    alcCloseDevice(AsDevice(device));
    context = nullptr;
    device = nullptr;
}

bool OpenAlAudioDevice::Sounding(const Voice& voice) const {
    if (context == nullptr || voice.source == nullptr) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.id, AL_SOURCE_STATE, &state);
    // A paused voice counts as sounding, so Update does not free it and PickVoice does not take it
    // for idle during a pause.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudioDevice::Halt(Voice& voice) {
    if (context != nullptr) alSourceStop(voice.id);
    voice.source = nullptr;
    voice.alive = {};
}

void OpenAlAudioDevice::Start(const AudioSource& source) {
    // Dropping earlier entries first restarts a source that is already playing and keeps it from
    // being queued twice.
    Stop(source);
    pending.push_back({&source, Ref<const AudioSource>(&source)});
}

void OpenAlAudioDevice::Stop(const AudioSource& source) {
    std::erase_if(pending, [&](const Pending& p) { return p.source == &source; });
    for (Voice& v : voices)
        if (v.source == &source) Halt(v);
}

bool OpenAlAudioDevice::IsPlaying(const AudioSource& source) const {
    for (const Pending& p : pending)
        if (p.source == &source) return true;
    for (const Voice& v : voices)
        if (v.source == &source) return Sounding(v);
    return false;
}

void OpenAlAudioDevice::SetMasterVolume(float volume) {
    master = std::clamp(volume, 0.f, 1.f);
    if (context != nullptr) alListenerf(AL_GAIN, master);
}

void OpenAlAudioDevice::Flush() {
    if (context == nullptr) {
        // Not open yet: an effect would not be heard, a loop waits to start when the device opens.
        std::erase_if(pending, [](const Pending& p) { return !p.alive || !p.source->loop; });
        return;
    }
    std::vector<Pending> due;
    due.swap(pending);
    for (const Pending& p : due)
        if (p.alive) Play(*p.source);
}

void OpenAlAudioDevice::Update() {
    if (context == nullptr) return;
    for (Voice& v : voices) {
        if (v.source == nullptr) continue;
        if (!v.alive || !Sounding(v)) {
            Halt(v);
            continue;
        }
        alSourcef(v.id, AL_GAIN, std::clamp(v.source->EffectiveVolume(), 0.f, 1.f));
    }
}

void OpenAlAudioDevice::SetPaused(bool pause) {
    if (pause == paused || context == nullptr) return;
    paused = pause;
    for (const Voice& v : voices) {
        if (v.source == nullptr) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.id, AL_SOURCE_STATE, &state);
        if (pause && state == AL_PLAYING) alSourcePause(v.id);
        // Only voices still in the paused state resume; playing a stopped one would start its
        // sound again from the beginning.
        if (!pause && state == AL_PAUSED) alSourcePlay(v.id);
    }
}

int OpenAlAudioDevice::PickVoice(bool music) {
    const auto voice = [this](int i) -> const Voice& { return voices[static_cast<std::size_t>(i)]; };
    const VoiceRule::Choice choice = VoiceRule::Pick(
        music, [&](int i) { return !Sounding(voice(i)); }, [&](int i) { return voice(i).startedAt; });
    if (choice.steal) Halt(voices[static_cast<std::size_t>(choice.voice)]);
    return choice.voice;
}

void OpenAlAudioDevice::Play(const AudioSource& source) {
    if (context == nullptr || !source.clip) return;
    // The buffer is found before a voice is picked, so a clip that cannot be played does not cost
    // another sound its voice.
    const unsigned buffer = BufferFor(source.clip);
    if (buffer == 0) return;
    Voice& v = voices[static_cast<std::size_t>(PickVoice(source.loop))];
    // OpenAL does not allow the buffer of a playing or paused source to be changed.
    alSourceStop(v.id);
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.id, AL_GAIN, std::clamp(source.EffectiveVolume(), 0.f, 1.f));
    alSourcef(v.id, AL_PITCH, std::clamp(source.EffectivePitch(), 0.05f, 8.f));
    alSourcePlay(v.id);
    // A voice started while the page is hidden waits with the others.
    if (paused) alSourcePause(v.id);
    v.source = &source;
    v.alive = Ref<const AudioSource>(&source);
    // A rising number rather than a time, which tells PickVoice's rule which voice started
    // earlier.
    v.startedAt = ++serial;
}

unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // A new clip can land at the address of a dead one; the expiry test keeps it from getting the
    // old clip's sound.
    for (const Buffer& b : buffers)
        if (b.key == clip.get() && !b.clip.expired()) return b.id;
    if (clip->samples.empty() || clip->sampleRate <= 0) return 0;
    // Buffers of clips that died go, unless a voice still holds them.
    std::erase_if(buffers, [&](const Buffer& b) {
        if (!b.clip.expired()) return false;
        // A stopped voice holds its buffer until Play gives it another, so each voice is asked
        // what it holds; a buffer still held stays for a later pass.
        for (const Voice& v : voices) {
            ALint held = 0;
            alGetSourcei(v.id, AL_BUFFER, &held);
            if (static_cast<unsigned>(held) == b.id) return false;
        }
        ALuint id = b.id;
        alDeleteBuffers(1, &id);
        return true;
    });
    std::vector<ALshort> samples(clip->samples.size());
    // Samples beyond -1 to 1 are clamped so they cannot wrap: 1.5 becomes 32767, while 0.5 gives
    // 16383.5, rounded to 16384.
    std::transform(clip->samples.begin(), clip->samples.end(), samples.begin(),
                   [](float s) { return static_cast<ALshort>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); });
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(ALshort)),
                 clip->sampleRate);
    buffers.push_back({clip, clip.get(), id});
    return id;
}
