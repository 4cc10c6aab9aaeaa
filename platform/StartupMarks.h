#pragma once
// Marks on the web page's performance timeline (performance.mark) for the phases of start-up, so a
// trace or bench/web/timeline.mjs shows where the time before the first frame goes. Nothing outside
// the web build.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
inline void MarkStartup(const char* name) {
    EM_ASM({ if (typeof performance !== "undefined") performance.mark(UTF8ToString($0)); }, name);
}
#else
inline void MarkStartup(const char*) {}
#endif
