#pragma once
// Gradient: colour over t from 0 to 1, given by colour keys and alpha keys, each linear between
// neighbouring keys and held flat before the first and after the last. No colour keys means white;
// no alpha keys means opaque. Keys may be given in any order; Evaluate sorts nothing, SetKeys does.
#include <utility>
#include <vector>

#include "platform/Math.h"

struct GradientColorKey {
    Color color{1.f};  // the alpha of a colour key is ignored
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
        SetKeys(std::move(colorKeys), std::move(alphaKeys));
    }
    // A gradient from one colour (with its alpha) to another.
    static Gradient Between(Color from, Color to);
    static Gradient Constant(Color c) { return Between(c, c); }

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }

    // t is clamped to 0..1.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};
