/*
 * Turns each tap into a pulse length for the page's JavaScript, which does nothing where the
 * browser offers no vibration.
 */
#include "platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace {
// clang-format off
EM_JS(void, cakedock_vibrate, (int ms), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") {
        try { navigator.vibrate(ms); } catch (e) {}
    }
});
// clang-format on
}  // namespace

void WebHaptics::Tap(HapticTap tap) { cakedock_vibrate(tap == HapticTap::Medium ? 20 : 10); }
