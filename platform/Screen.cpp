/*
 * Keeps the size, insets and pixel ratio in one function-local static and calls the listeners when
 * a setter changes any of them. Each setter cleans its input, returns early if nothing differs,
 * stores the value and only then notifies, so a listener reading Screen sees the new state. Reset
 * writes the defaults and drops the listeners without calling them.
 */
#include "platform/Screen.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    ScreenInsets insets;
    float pixelRatio = 1.f;
    int nextToken = 1;
    std::vector<std::pair<int, Screen::ResizeListener>> listeners;
};

ScreenState& S() {
    static ScreenState s;
    return s;
}

void Notify() {
    // A listener may add or remove listeners; walk a snapshot.
    const auto listeners = S().listeners;
    // A listener removed during the walk is still called this once. Width and height are read
    // afresh for each call, so after a nested SetSize the remaining listeners get the newest size.
    for (const auto& [token, listener] : listeners) listener(S().width, S().height);
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Aspect() { return static_cast<float>(S().width) / static_cast<float>(S().height); }

void Screen::SetSize(int width, int height) {
    assert(width > 0 && height > 0 && "Screen::SetSize: a screen has at least one pixel on each side");
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (width == S().width && height == S().height) return;
    S().width = width;
    S().height = height;
    Notify();
}

ScreenInsets Screen::SafeAreaInsets() { return S().insets; }

void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    insets.left = std::max(insets.left, 0.f);
    insets.right = std::max(insets.right, 0.f);
    insets.top = std::max(insets.top, 0.f);
    insets.bottom = std::max(insets.bottom, 0.f);
    if (insets == S().insets) return;
    S().insets = insets;
    Notify();
}

float Screen::PixelRatio() { return S().pixelRatio; }

void Screen::SetPixelRatio(float ratio) {
    // This must come before the clamp: std::max(NaN, 0.25f) returns NaN, which never equals the
    // stored ratio.
    if (!std::isfinite(ratio)) ratio = 1.f;
    ratio = std::max(ratio, 0.25f);
    if (ratio == S().pixelRatio) return;
    S().pixelRatio = ratio;
    Notify();
}

int Screen::AddResizeListener(ResizeListener listener) {
    // Reset does not rewind nextToken, so an old token cannot remove a later listener.
    const int token = S().nextToken++;
    S().listeners.emplace_back(token, std::move(listener));
    return token;
}

void Screen::RemoveResizeListener(int token) {
    std::erase_if(S().listeners, [token](const auto& entry) { return entry.first == token; });
}

void Screen::Reset() {
    S().width = kDefaultWidth;
    S().height = kDefaultHeight;
    S().insets = {};
    S().pixelRatio = 1.f;
    S().listeners.clear();
}
