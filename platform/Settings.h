#pragma once
// Stored settings: integers by key, kept as one JSON object in `settings.json` inside the folder given
// to Open (the per-user data folder, or --data-dir). Main thread only; all state is static.
//
// Nothing the player earned may be lost to a crash: every SetInt has the whole object written to
// `settings.json.tmp` in the same folder, flushed to the disk and renamed over `settings.json`, so
// the file on disk is always either the old one or the new one. A `.tmp` left by an interrupted
// write is never read. The writing is done by a thread of its own (where the platform has threads):
// SetInt returns at once, without waiting for the disk, and the newest object is on the disk a few
// milliseconds later (a write asked for while one runs replaces any still waiting); Flush waits for
// it, and Close does before it returns.
//
// Faults never stop the game; each is one Log::Warning and the game goes on:
//   - a file that cannot be read, is not JSON, or holds something other than an object is renamed
//     to `settings.json.bad` (or, when that name is taken, the first free of `settings.json.bad.1`
//     to `.bad.9`: an earlier one is never replaced) and defaults are used; when it cannot be
//     renamed, values are kept in memory for the session so that it is never written over;
//   - a directory where the file should be, an unwritable folder or a failed write: values are kept
//     in memory for the session (one warning until Close/Open, however many writes fail; a failed
//     write is said by the main thread at the next SetInt, Flush, Close or frame, whichever comes
//     first);
//   - a value that is not an integer or does not fit an int reads as the caller's default (one
//     warning per key) and is not written back: the file holds integers only.
// Without Open, or after Close, settings live in memory only.
#include <filesystem>
#include <string>

class Settings {
public:
    Settings() = delete;

    // Forgets what was open, then reads `folder`/settings.json (a missing file is an empty one).
    // Creates the folder when it does not exist.
    static void Open(const std::filesystem::path& folder);
    // Waits until the writes asked for are on the disk, then goes back to memory only, with no
    // values and no warnings given: the state of a fresh start. (A write that failed is said first.)
    static void Close();
    // Waits until every write asked for so far has been done, and says whether one failed.
    static void Flush();
    // Says a write that failed since the last look (one warning a session): every frame, at once.
    static void ReportFailedWrites();

    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);

    // The file Open reads and SetInt replaces; empty when in memory only.
    static std::filesystem::path FilePath();
};
