#pragma once
// WebStorage: the settings file kept in the browser's storage (localStorage), so progress outlives
// the page. Settings keeps writing `settings.json` in its folder of the page's in-memory file system,
// with its usual promise (a whole new file renamed over the old one); this mirror copies that file,
// whole, into one storage entry when it changes, and writes it back into the folder before Settings
// opens it at the next visit. One storage write replaces the entry whole or fails and leaves the
// old one (a full or refused storage), so a half-written save never replaces a good one; a failed
// copy is one warning and the game goes on with the values in memory, as on the desktop.
#include <cstdint>
#include <filesystem>
#include <string>

class WebStorage {
public:
    // The entry the settings file is kept under.
    static constexpr const char* kKey = "cakedock.settings.json";

    // Writes the stored copy, if any, as `folder`/settings.json (making the folder).
    void Restore(const std::filesystem::path& folder);
    // Copies `folder`/settings.json into storage when it differs from what was last copied; cheap
    // when nothing changed (call it every frame and when the page is hidden).
    void Sync();

private:
    std::filesystem::path file;
    std::string stored;
    std::filesystem::file_time_type seenTime{};
    std::uintmax_t seenSize = 0;
    bool warned = false;
};
