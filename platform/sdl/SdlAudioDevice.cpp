#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/MixerLibrary.h"
#include "platform/sdl/SdlApi.h"

namespace {

Mix_Chunk* AsChunk(void* chunk) { return static_cast<Mix_Chunk*>(chunk); }

void Limit(void* limiter, Uint8* stream, int bytes) {
    static_cast<OutputLimiter*>(limiter)->Process(reinterpret_cast<std::int16_t*>(stream),
                                                  static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

// Enough for every clip at a few pitches; beyond it the least recently used idle one goes.
constexpr std::size_t kMaxConverted = 48;
// Samples per channel the mixer hands the device at a time: 11.6 ms at 44.1 kHz. A tap's sound
// starts within one buffer, and SDL's audio thread waits two buffers for the sound to drain
// before the device closes (46 ms of every quit with 1024).
constexpr int kBufferSamples = 512;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(std::string& error) {
    if (open) return true;
    // No format changes allowed: the mixer converts for the hardware, and the clips are then
    // converted once, here, to a format known in advance.
    mix = LoadMixer(error);
    if (mix == nullptr) return false;
    if (mix->OpenAudioDevice(44100, AUDIO_S16SYS, 2, kBufferSamples, nullptr, 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channelCount = 0;
    mix->QuerySpec(&frequency, &format, &channelCount);
    rate = frequency > 0 ? frequency : 44100;
    outputChannels = channelCount > 0 ? channelCount : 2;
    mix->AllocateChannels(kChannels);
    // The mixer's format is fixed above (signed 16-bit, native order), which the limiter reads.
    limiter = std::make_unique<OutputLimiter>(rate, outputChannels);
    // Room for a start on every channel twice over in one frame: a frame's starts ask no heap.
    pending.reserve(2 * kChannels);
    flushing.reserve(2 * kChannels);
    mix->SetPostMix(&Limit, limiter.get());
    open = true;
    return true;
}

void SdlAudioDevice::Close() {
    if (!open) return;
    mix->HaltChannel(-1);
    mix->SetPostMix(nullptr, nullptr);
    limiter.reset();
    for (auto& c : converted) FreeChunk(*c);
    converted.clear();
    pending.clear();
    channels = {};
    mix->CloseAudio();
    open = false;
}

void SdlAudioDevice::FreeChunk(Converted& c) {
    if (c.chunk != nullptr) mix->FreeChunk(AsChunk(c.chunk));
    c.chunk = nullptr;
    c.samples.clear();
}

void SdlAudioDevice::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (open && clip) ChunkFor(clip, 1.f);
}

void SdlAudioDevice::Start(const AudioSource& source) {
    Stop(source);
    pending.push_back({&source, Ref<const AudioSource>(&source)});
}

void SdlAudioDevice::Stop(const AudioSource& source) {
    std::erase_if(pending, [&](const Pending& p) { return p.source == &source; });
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = channels[static_cast<std::size_t>(i)];
        if (c.source != &source) continue;
        if (open) mix->HaltChannel(i);
        c = Channel{};
    }
}

bool SdlAudioDevice::IsPlaying(const AudioSource& source) const {
    for (const Pending& p : pending)
        if (p.source == &source) return true;
    const int channel = ChannelOf(source);
    return channel >= 0 && open && mix->Playing(channel) != 0;
}

int SdlAudioDevice::ChannelOf(const AudioSource& source) const {
    for (int i = 0; i < kChannels; ++i)
        if (channels[static_cast<std::size_t>(i)].source == &source) return i;
    return -1;
}

void SdlAudioDevice::SetPaused(bool pause) {
    if (pause == paused) return;
    paused = pause;
    if (!open) return;
    if (paused)
        mix->Pause(-1);
    else
        mix->Resume(-1);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    master = std::clamp(volume, 0.f, 1.f);
    Update();
}

int SdlAudioDevice::Volume(const AudioSource& source) const {
    return static_cast<int>(std::lround(source.EffectiveVolume() * master * static_cast<float>(MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Flush() {
    if (paused) return;
    // Starting may stop another source (a stolen channel), which edits nothing in `pending`.
    flushing.swap(pending);
    for (const Pending& p : flushing)
        if (p.alive) Play(*p.source);
    flushing.clear();
}

void SdlAudioDevice::Update() {
    if (!open) return;
    for (int i = 0; i < kChannels; ++i) {
        Channel& c = channels[static_cast<std::size_t>(i)];
        if (c.source == nullptr) continue;
        if (!c.alive) {
            mix->HaltChannel(i);
            c = Channel{};
            continue;
        }
        if (mix->Playing(i) == 0) {
            c = Channel{};
            continue;
        }
        mix->Volume(i, Volume(*c.source));
    }
}

int SdlAudioDevice::PickChannel(bool music) {
    const VoiceRule::Choice choice = VoiceRule::Pick(
        music,
        [&](int i) { return channels[static_cast<std::size_t>(i)].source == nullptr || mix->Playing(i) == 0; },
        [&](int i) { return channels[static_cast<std::size_t>(i)].startedAt; });
    if (choice.steal) mix->HaltChannel(choice.voice);
    return choice.voice;
}

void SdlAudioDevice::Play(const AudioSource& source) {
    if (!open || !source.clip) return;
    void* chunk = ChunkFor(source.clip, source.EffectivePitch());
    if (chunk == nullptr) return;
    const int channel = PickChannel(source.loop);
    mix->Volume(channel, Volume(source));
    if (mix->PlayChannelTimed(channel, AsChunk(chunk), source.loop ? -1 : 0, -1) < 0) return;
    channels[static_cast<std::size_t>(channel)] = Channel{&source, Ref<const AudioSource>(&source), ++serial};
}

void* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const int pitchMilli = static_cast<int>(std::lround(std::max(pitch, 0.01f) * 1000.f));
    ++serial;
    for (auto& c : converted) {
        if (c->key == clip.get() && c->pitchMilli == pitchMilli && !c->clip.expired()) {
            c->lastUsed = serial;
            return c->chunk;
        }
    }
    if (clip->samples.empty() || clip->sampleRate <= 0) return nullptr;

    auto playingChunk = [&](const Converted& c) {
        for (int i = 0; i < kChannels; ++i)
            if (mix->Playing(i) != 0 && mix->GetChunk(i) == c.chunk) return true;
        return false;
    };
    // Clips that died and conversions not heard for a while are let go, unless still sounding.
    std::erase_if(converted, [&](const std::unique_ptr<Converted>& c) {
        if (!c->clip.expired() || playingChunk(*c)) return false;
        FreeChunk(*c);
        return true;
    });
    while (converted.size() >= kMaxConverted) {
        auto idle = converted.end();
        for (auto it = converted.begin(); it != converted.end(); ++it)
            if (!playingChunk(**it) && (idle == converted.end() || (*it)->lastUsed < (*idle)->lastUsed)) idle = it;
        if (idle == converted.end()) break;
        FreeChunk(**idle);
        converted.erase(idle);
    }

    auto entry = std::make_unique<Converted>();
    entry->clip = clip;
    entry->key = clip.get();
    entry->pitchMilli = pitchMilli;
    entry->lastUsed = serial;
    // Playing faster is reading the clip faster: a step of rate·pitch/deviceRate source samples.
    const double step = static_cast<double>(clip->sampleRate) * pitchMilli / 1000.0 / rate;
    const auto frames = static_cast<std::size_t>(std::ceil(static_cast<double>(clip->samples.size()) / step));
    const auto channelsOut = static_cast<std::size_t>(outputChannels);
    entry->samples.resize(frames * channelsOut);
    const std::size_t last = clip->samples.size() - 1;
    for (std::size_t f = 0; f < frames; ++f) {
        const double at = static_cast<double>(f) * step;
        const auto i = std::min(static_cast<std::size_t>(at), last);
        const std::size_t j = std::min(i + 1, last);
        const auto t = static_cast<float>(at - static_cast<double>(i));
        const float s = std::clamp(clip->samples[i] * (1.f - t) + clip->samples[j] * t, -1.f, 1.f);
        // At the mix's headroom: every channel at full scale together still fits 16 bits.
        const auto value = static_cast<std::int16_t>(std::lround(s * 32767.f * OutputLimiter::kChannelGain));
        for (std::size_t c = 0; c < channelsOut; ++c) entry->samples[f * channelsOut + c] = value;
    }
    Mix_Chunk* chunk = mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(entry->samples.data()),
                                         static_cast<Uint32>(entry->samples.size() * sizeof(std::int16_t)));
    if (chunk == nullptr) return nullptr;
    entry->chunk = chunk;
    converted.push_back(std::move(entry));
    return chunk;
}
