#include "FPCCounter2.h"

#include <cstdio>

#include "platform/Text.h"
#include "platform/Time.h"

void FPSCounter2::Update() {
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * smoothingFactor;
    if (!fpsText) return;
    // Until a frame with some real duration has been seen there is no rate to show; the label
    // keeps what it had rather than showing a division by zero.
    if (deltaTime <= 0.f) return;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f", static_cast<double>(1.f / deltaTime));
    fpsText->text = figure;
}
