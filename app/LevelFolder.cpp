#include "app/LevelFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "Data.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

LevelFolderResult Fail(std::string error) {
    LevelFolderResult result;
    result.error = std::move(error);
    return result;
}

// "level_007.json" for 7.
std::string LevelFileName(std::size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%03zu.json", number);
    return name;
}

// The number of a level file name (IsLevelFileName holds).
std::size_t NumberOf(const std::string& levelFileName) {
    std::size_t number = 0;
    for (std::size_t i = 6; i < 9; ++i) number = number * 10 + static_cast<std::size_t>(levelFileName[i] - '0');
    return number;
}

}  // namespace

bool IsLevelFileName(const std::string& fileName) {
    static constexpr std::string_view prefix = "level_";
    static constexpr std::string_view suffix = ".json";
    if (fileName.size() != prefix.size() + 3 + suffix.size()) return false;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return false;
    if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(fileName[i]))) return false;
    return true;
}

LevelFolderResult ReadLevelFolder(const fs::path& folder, LevelFolderReading reading) {
    const bool namesOnly = reading == LevelFolderReading::NamesOnly;
    std::error_code ec;
    const auto status = fs::status(folder, ec);
    if (ec || !fs::exists(status)) return Fail("the levels folder " + Quoted(folder) + " does not exist");
    if (!fs::is_directory(status)) return Fail("the levels folder " + Quoted(folder) + " is not a folder");

    std::vector<std::string> levelNames;
    std::vector<std::string> strangers;
    std::vector<std::string> oddities;  // "level_001.json is a FIFO (named pipe)"
    fs::directory_iterator it(folder, ec);
    if (ec) return Fail("cannot read the levels folder " + Quoted(folder) + ": " + ec.message());
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        if (namesOnly && IsLevelFileName(name))
            levelNames.push_back(name);
        else if (namesOnly)
            strangers.push_back(name);
        else if (const std::string odd = DescribeNonFile(entry.path()); !odd.empty())
            oddities.push_back(name + " " + odd);
        else if (IsLevelFileName(name) && entry.is_regular_file(ec))
            levelNames.push_back(name);
        else
            strangers.push_back(name);
    }
    std::sort(levelNames.begin(), levelNames.end());
    std::sort(strangers.begin(), strangers.end());
    std::sort(oddities.begin(), oddities.end());

    if (!oddities.empty()) {
        std::string list;
        for (const auto& odd : oddities) list += (list.empty() ? "" : "; ") + odd;
        return Fail("the levels folder " + Quoted(folder) + " holds .json names that are not files: " + list);
    }
    if (!strangers.empty()) {
        std::string list;
        for (const auto& name : strangers) list += (list.empty() ? "" : ", ") + name;
        return Fail("the levels folder " + Quoted(folder) + " holds .json files that are not level files (" + list +
                    "); level files are named level_000.json, level_001.json, ...");
    }
    if (levelNames.empty())
        return Fail("the levels folder " + Quoted(folder) +
                    " holds no level files; they are named level_000.json, level_001.json, ...");

    // The catalogue index is the file's place in name order, and the stored progress counts by it:
    // a number left out would move every later level (and the player's progress) down by one.
    // (Compared by number: the names are level file names, and writing each expected name costs a
    // phone's start-up more than the folder's reading.)
    for (std::size_t i = 0; i < levelNames.size(); ++i)
        if (NumberOf(levelNames[i]) != i)
            return Fail("the levels folder " + Quoted(folder) + " is missing " + LevelFileName(i) +
                        " (the next there is " + levelNames[i] +
                        "); level files are numbered from level_000.json without a gap");

    LevelFolderResult result;
    const std::string inFolder = (folder / "").string();
    for (const auto& name : levelNames) {
        if (namesOnly) {
            result.files.push_back({name, "", nullptr, 0, inFolder + name});
            continue;
        }
        FileText file = ReadRegularFile(folder / name, MAX_LEVEL_FILE_BYTES);
        if (!file.ok()) return Fail("the level file " + Quoted(folder / name) + " " + file.error);
        result.files.push_back({name, std::move(file.text)});
    }
    return result;
}
