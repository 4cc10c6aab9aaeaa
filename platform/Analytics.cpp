/*
 * Keeps one owned service, created on first request or put in place by installation.
 */
#include "platform/Analytics.h"

#include "platform/LocalAnalytics.h"

namespace {
std::unique_ptr<Analytics>& Service() {
    static std::unique_ptr<Analytics> service;
    return service;
}
}  // namespace

Analytics& Analytics::Instance() {
    if (!Service()) Service() = std::make_unique<LocalAnalytics>();
    return *Service();
}

// Destroys the previous service, so a reference obtained earlier from Instance() must not be used
// afterwards.
void Analytics::Install(std::unique_ptr<Analytics> service) { Service() = std::move(service); }

void Analytics::FrameTick() {
    if (Service()) Service()->BeginFrame();
}
