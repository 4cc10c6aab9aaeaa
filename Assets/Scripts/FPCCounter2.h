#pragma once
// FPSCounter2: shows a smoothed frames-per-second figure in a text label. It averages the real
// frame time (not game time, so a slowed or paused game still shows how fast it draws) with an
// exponential moving average. The label belongs to the scene and may be absent; the counter then
// only keeps its average.
#include "platform/Component.h"
#include "platform/Object.h"

class Text;

class FPSCounter2 : public Behaviour {
public:
    Ref<Text> fpsText;
    // Weight of the newest frame time in the average.
    float smoothingFactor = 0.1f;
    // The smoothed frame time in seconds; 0 until the first frame.
    float deltaTime = 0.f;

    void Update() override;
};
