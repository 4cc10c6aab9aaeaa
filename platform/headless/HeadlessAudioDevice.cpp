/*
 * Plays no sound, but logs each start and works out from the clock what would still be sounding.
 * Start appends a record and leaves it unsettled, so that volume, pitch, mute and loop set later
 * in the frame still reach it; Stop, EndFrame or Played settles it. What is playing is tracked
 * apart from that log.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Time.h"
#include "platform/World.h"

void HeadlessAudioDevice::Start(const AudioSource& source) {
    PlayedSound record;
    record.clip = source.clip->name;
    record.loop = source.loop;
    record.mute = source.mute;
    record.volume = source.volume;
    record.pitch = source.pitch;
    record.listenerVolume = masterVolume;
    record.time = Time::time();
    played.push_back(record);
    const std::size_t index = played.size() - 1;
    // A restart drops the old play's claim on its record before it takes the new one.
    std::erase_if(unsettled, [&](const Unsettled& u) { return u.source == &source; });
    // The record is named by its index, since played may move its elements as it grows.
    unsettled.push_back({&source, Ref<const Object>(&source), index});
    playing[&source] = Playing{Time::time(), source.clip->length()};
}

void HeadlessAudioDevice::Stop(const AudioSource& source) {
    // A source stopped in the frame it started keeps the values it had at that moment.
    for (const Unsettled& u : unsettled)
        if (u.source == &source) {
            played[u.record].volume = source.volume;
            played[u.record].pitch = source.pitch;
            played[u.record].mute = source.mute;
            played[u.record].loop = source.loop;
        }
    std::erase_if(unsettled, [&](const Unsettled& u) { return u.source == &source; });
    playing.erase(&source);
}

bool HeadlessAudioDevice::IsPlaying(const AudioSource& source) const {
    const auto it = playing.find(&source);
    if (it == playing.end()) return false;
    if (source.loop) return true;
    // The pitch is read now: the sound manager sets it right after Play.
    const double elapsed = Time::time() - it->second.start;
    // A clip of 3 s at an effective pitch of 1.5 lasts 2 s. The current pitch counts for the whole
    // play, not just from its change on.
    const double duration = static_cast<double>(it->second.length) / static_cast<double>(source.EffectivePitch());
    return elapsed + kTimeEpsilon < duration;
}

std::size_t HeadlessAudioDevice::PlayingCount() const {
    std::size_t n = 0;
    // A sound that ran out stays in the map until it is stopped, so each one is asked.
    for (const auto& [source, state] : playing)
        if (IsPlaying(*source)) ++n;
    return n;
}

void HeadlessAudioDevice::EndFrame() {
    for (const Unsettled& u : unsettled) {
        // A source that is gone leaves its record with the values from Start.
        if (!u.alive) continue;
        PlayedSound& record = played[u.record];
        record.volume = u.source->volume;
        record.pitch = u.source->pitch;
        record.mute = u.source->mute;
        record.loop = u.source->loop;
    }
    unsettled.clear();
}

const std::vector<PlayedSound>& HeadlessAudioDevice::Played() {
    // Settles first, so changes made later in this frame no longer reach the records.
    EndFrame();
    return played;
}

std::vector<std::string> HeadlessAudioDevice::PlayedNames() {
    std::vector<std::string> names;
    for (const PlayedSound& p : Played()) names.push_back(p.clip);
    return names;
}

void HeadlessAudioDevice::ClearPlayed() {
    // Both go together, as unsettled holds indices into played; sounds still playing carry on.
    played.clear();
    unsettled.clear();
}
