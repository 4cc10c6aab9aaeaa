/*
 * Turns colour and alpha keys into a colour at a given t. SetKeys stores the two lists sorted by
 * time, the order that the search in Sample relies on, and Evaluate samples each list on its own
 * before joining the results.
 */
#include "platform/Gradient.h"

#include <algorithm>

namespace {
// Linear between the keys around t, flat outside them; `fallback` without keys.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            // Here t lies past key i - 1 and at or before key i, so f runs from 0 to 1: keys at
            // 0.2 and 0.6 with t = 0.3 give f = 0.25.
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    }
    return get(keys.back());
}
}  // namespace

Gradient Gradient::Between(Color from, Color to) {
    return Gradient({{from, 0.f}, {to, 1.f}}, {{from.a, 0.f}, {to.a, 1.f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colors = std::move(colorKeys);
    alphas = std::move(alphaKeys);
    // Stable, so keys sharing a time keep their given order and make a hard step: the first ends
    // the ramp before it, the last starts the next.
    std::stable_sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    const Vec3 rgb = Sample(colors, t, Vec3(1.f), [](const GradientColorKey& k) { return Vec3(k.color); });
    const float a = Sample(alphas, t, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}
