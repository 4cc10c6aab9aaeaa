#pragma once
// The level folder: every level file level_NNN.json of a folder, read in name order (which is the
// catalogue order, since NNN has three digits) into the texts the model reads its catalogue from.
// The folder is checked first, so that a wrong --levels or a stray file stops the start-up with one
// message instead of a game with a missing or surprising level:
//   - a folder that does not exist, or is no folder;
//   - a folder without any level file;
//   - level files whose numbers do not run 000, 001, 002, ... without a gap (a missing number
//     would shift every later level, and the stored progress with it);
//   - a folder holding .json files with other names (a typo such as level_12.json, or a copy
//     such as level_003 (2).json, would otherwise be skipped without a word);
//   - a .json name that is not a file (a FIFO, a device, a folder, a dangling symbolic link or
//     a loop), named as what it is;
//   - a level file larger than MAX_LEVEL_FILE_BYTES.
// Files that are not .json (a README) are left alone.
#include <filesystem>
#include <string>
#include <vector>

#include "ModelManager.h"

struct LevelFolderResult {
    std::vector<LevelFileText> files;
    // Empty when the folder was read; otherwise the one message saying what is wrong.
    std::string error;
    bool ok() const { return error.empty(); }
};

// True for "level_" followed by three digits and ".json".
bool IsLevelFileName(const std::string& fileName);

// What ReadLevelFolder reads of the files: each whole, or only their names, from the folder's list
// (each file's `path` set and its text left to whoever needs it; what it is and its size are
// then checked when it is read, ModelManager's on-demand reading does): no file is opened or
// examined, for a start-up that reads one level of many.
enum class LevelFolderReading { Texts, NamesOnly };

LevelFolderResult ReadLevelFolder(const std::filesystem::path& folder, LevelFolderReading reading = LevelFolderReading::Texts);
