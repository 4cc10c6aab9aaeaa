#pragma once
// AudioClip: a sound made in code: mono float samples (-1..1) at a sample rate. Clips are shared as
// std::shared_ptr<const AudioClip> by the sources that play them; a clip is not changed once shared.
#include <memory>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;

    // Seconds: samples / sampleRate (0 for a clip without samples or rate).
    float length() const;

    // `seconds` of silence, for tests and placeholders.
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds, int sampleRate = 44100);
};
