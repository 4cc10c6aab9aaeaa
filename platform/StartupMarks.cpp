/*
 * Outside Emscripten, prints one stderr line per mark, with the monotonic time and two memory
 * figures searched out of /proc/self/status.
 */
#include "platform/StartupMarks.h"

#ifndef __EMSCRIPTEN__
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The value in KiB of a "Name:   123 kB" line of /proc/self/status; 0 where there is none.
long StatusKiB(const char* text, const char* key) {
    const char* at = std::strstr(text, key);
    return at != nullptr ? std::strtol(at + std::strlen(key), nullptr, 10) : 0;
}

}  // namespace

void MarkStartup(const char* name) {
    // Looked up at the first call only; a variable set to any value, even an empty one, turns the
    // marks on.
    static const bool wanted = std::getenv("CAKEDOCK_STARTUP_MARKS") != nullptr;
    if (!wanted) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Zeroed, so when the file cannot be opened both searches find nothing and print 0.
    char status[4096] = {0};
    if (std::FILE* file = std::fopen("/proc/self/status", "r")) {
        const std::size_t got = std::fread(status, 1, sizeof(status) - 1, file);
        status[got] = '\0';
        std::fclose(file);
    }
    std::fprintf(stderr, "mark %s %.3f %ld %ld\n", name, static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6,
                 StatusKiB(status, "VmHWM:"), StatusKiB(status, "VmRSS:"));
}
#endif
