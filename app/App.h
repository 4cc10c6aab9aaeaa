#pragma once
// App: cakedock from the command line to the exit status. It checks the command line, reads and
// checks the level files, opens the stored settings and the analytics log, opens a backend, builds
// the scene and runs it. Every start-up error is one message on stderr and exit status 2; --help
// and --version print on stdout and give 0.
#include <optional>
#include <string>
#include <vector>

#include "ModelManager.h"
#include "app/CommandLine.h"

// The whole program; main() only calls this.
int RunCakedock(int argc, const char* const* argv);
int RunApp(const AppOptions& options);

// The level files the options point at (--levels, else the default folder), with `check` each read
// and checked against the game's rules for the scene's trays (three slots) and palette (the
// records kept, for the catalogue to take); without, only their names, each file left for the
// catalogue to read. nullopt with `error` set to one message when the folder or (with `check`) a
// level cannot be used.
std::optional<std::vector<LevelFileText>> LoadLevels(const AppOptions& options, std::string& error, bool check = true);
