#pragma once
// Where the app looks for its level files and keeps its settings when the command line says
// nothing. Pure functions of the environment they are given, so tests need not touch the real one.
#include <filesystem>
#include <optional>
#include <string>

// The levels folder: "levels" next to the binary (an installed or copied game), else the project's
// own levels/ (a build tree).
std::filesystem::path DefaultLevelsDir();

// The per-user data folder when the window backend offers none: $XDG_DATA_HOME/cakedock, else
// $HOME/.local/share/cakedock; nullopt when neither variable is set (settings then live in memory).
// Empty or relative XDG_DATA_HOME is ignored, as the XDG rules ask.
std::optional<std::filesystem::path> DefaultDataDir(const char* xdgDataHome, const char* home);
std::optional<std::filesystem::path> DefaultDataDir();

// The per-user cache folder (what the game can make again, such as the GL driver's binaries of
// its shader programs): $XDG_CACHE_HOME/cakedock, else $HOME/.cache/cakedock; nullopt when neither
// is set. Empty or relative XDG_CACHE_HOME is ignored.
std::optional<std::filesystem::path> DefaultCacheDir(const char* xdgCacheHome, const char* home);
std::optional<std::filesystem::path> DefaultCacheDir();

// The folder holding the running binary; empty when it cannot be found.
std::filesystem::path ExecutableDir();
