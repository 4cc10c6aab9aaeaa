#pragma once
// Reading and writing a file that someone named: a level file, a screenshot, an event log.
// Whatever stands at the name (a FIFO that would block for ever, the endless zero device, the
// always-full device, a folder, a symbolic link that leads nowhere or round in a loop, a file far
// too large, a disk that fills up), the call ends at once with either success or one message that
// says what went wrong.
#include <cstddef>
#include <filesystem>
#include <string>

struct FileText {
    std::string text;
    // Empty when read; otherwise what stands in the way, to follow the quoted name:
    // "is a FIFO (named pipe), not a file", "is a symbolic link to a device, not a file",
    // "is 52428800 bytes, more than the 4194304 allowed".
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads a regular file of at most maxBytes bytes, following symbolic links; never blocks on a
// FIFO and never reads more than maxBytes + 1 bytes.
FileText ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// What stands at `path` when it is not a regular file, in the words of FileText's errors ("is a
// dangling symbolic link", "is a FIFO (named pipe)", "is a folder"); empty for a regular file
// reached without trouble. Never throws.
std::string DescribeNonFile(const std::filesystem::path& path);

// Why a named path cannot be opened, from the errno that stopped it: "is a dangling symbolic
// link", "is a symbolic link loop", "is a FIFO that nobody reads".
std::string DescribeOpenError(const std::filesystem::path& path, int error);

enum class WriteMode { Replace, Append };

// Writes all of `size` bytes to `file` (created when missing, readable by all), checking every
// write and the close, so that a full disk or the always-full device is an error and not a cut
// file. Opening never blocks: a FIFO that nobody reads is an error; one that somebody reads is
// written to. A regular file that Replace could not write whole is removed. Returns the error,
// to follow the quoted name ("could not be written whole (No space left on device)"), empty on success.
std::string WriteWholeFile(const std::filesystem::path& file, const void* data, std::size_t size,
                           WriteMode mode = WriteMode::Replace);
