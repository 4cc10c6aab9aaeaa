#pragma once
// Marks for the phases of start-up, so a trace shows where the time before the first frame goes:
// on the web page's performance timeline (performance.mark; bench/web/timeline.mjs reads them),
// and on the desktop, where CAKEDOCK_STARTUP_MARKS is set in the environment, one line a mark on
// stderr: its name, the monotonic clock in milliseconds, and the process's peak and present
// resident memory in KiB (`mark NAME MS PEAK_KIB RSS_KIB`).
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
inline void MarkStartup(const char* name) {
    EM_ASM({ if (typeof performance !== "undefined") performance.mark(UTF8ToString($0)); }, name);
}
#else
void MarkStartup(const char* name);
#endif
