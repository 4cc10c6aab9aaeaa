#include "platform/TweenManager.h"

// Placeholder until the tween engine lands.
void TweenManager::Step(float) {}
void TweenManager::Clear() {}
std::size_t TweenManager::ActiveCount() { return 0; }
