/*
 * Works out default folders from the running binary's location and from environment values. The
 * overloads without arguments read the environment and hand the values to the ones with arguments,
 * which build paths and create no folder.
 */
#include "app/AppPaths.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

fs::path DefaultLevelsDir() {
#ifdef __EMSCRIPTEN__
    // The web page's levels are packed into its file system at /levels.
    return "/levels";
#endif
    const fs::path besideBinary = ExecutableDir() / "levels";
    std::error_code ec;
    // An empty executable folder would make besideBinary the relative path "levels", tested
    // against the working directory, so that case is ruled out first.
    if (!ExecutableDir().empty() && fs::is_directory(besideBinary, ec)) return besideBinary;
#ifdef CAKEDOCK_SOURCE_DIR
    return fs::path(CAKEDOCK_SOURCE_DIR) / "levels";
#else
    return besideBinary;
#endif
}

std::optional<fs::path> DefaultDataDir(const char* xdgDataHome, const char* home) {
    // "/x" gives "/x/cakedock"; "data" is relative and falls through to home, which is not tested
    // for being absolute.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "cakedock";
    if (home && *home) return fs::path(home) / ".local" / "share" / "cakedock";
    return std::nullopt;
}

std::optional<fs::path> DefaultDataDir() { return DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::optional<fs::path> DefaultCacheDir(const char* xdgCacheHome, const char* home) {
    if (xdgCacheHome && *xdgCacheHome && fs::path(xdgCacheHome).is_absolute()) return fs::path(xdgCacheHome) / "cakedock";
    if (home && *home) return fs::path(home) / ".cache" / "cakedock";
    return std::nullopt;
}

std::optional<fs::path> DefaultCacheDir() { return DefaultCacheDir(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); }
