#include "ModelManager.h"

#include <cassert>
#include <cstddef>

#include "LevelValidation.h"
#include "MatchingHelper.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

// Every tray model has three slots: three 120° wedges make one round cake.
constexpr int TRAY_SLOT_COUNT = 3;

// Level indices at which a new cake is unlocked, in increasing order.
constexpr int UNLOCK_LEVELS[] = {4, 12, 21, 29};

// A list position the scene may not have filled: a scene with fewer styles than colours is a setup
// fault, reported and shown with a plain default rather than read past the end of a list.
template <class List>
bool InList(const List& list, int index, const char* listName) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return true;
    Log::Warning(std::string("ModelManager: no ") + listName + " entry " + std::to_string(index) + " (the scene has " +
                 std::to_string(list.size()) + ")");
    return false;
}

}  // namespace

void ModelManager::Awake() { instance = this; }

void ModelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::vector<std::string> ModelManager::BuildLevelsData() {
    levels.assign(levelsFromFiles.size(), CatalogueLevel{});
    firstUnread = 0;
    unlocksIndexList.clear();
    if (!readLevelsOnDemand) {
        // The game's rules assume valid levels and check nothing while playing, so a bad file stops
        // the catalogue here rather than fail somewhere in the middle of a level.
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (!Read(i)) return {levels[i].error};
    }
    for (const int level : UNLOCK_LEVELS) unlocksIndexList.push_back(level);
    return {};
}

const LevelData* ModelManager::Read(std::size_t index) const {
    CatalogueLevel& entry = levels[index];
    if (!entry.read) {
        entry.read = true;
        const LevelFileText& file = levelsFromFiles[index];
        std::vector<std::string> errors;
        if (file.read) {
            // Read ahead (the app reads the files while its window opens): the record is taken as
            // it stands and checked again only when it was checked against other styles.
            if (file.checkedColours != StyleColorCount()) {
                errors = ValidateLevel(*file.read, TRAY_SLOT_COUNT, StyleColorCount());
                for (std::string& error : errors) error = file.fileName + ": " + error;
            }
            if (errors.empty()) entry.record = file.read;
        } else {
            // A file known by its name alone is read now, checked as the level folder checks it.
            FileText read;
            if (!file.path.empty()) {
                read = ReadRegularFile(file.path, MAX_LEVEL_FILE_BYTES);
                if (!read.ok()) errors = {"the level file \"" + file.path + "\" " + read.error};
            }
            if (errors.empty()) {
                auto level = std::make_shared<LevelData>();
                errors = CheckLevelText(file.fileName, file.path.empty() ? file.text : read.text, TRAY_SLOT_COUNT,
                                        StyleColorCount(), *level);
                if (errors.empty()) entry.record = std::move(level);
            }
        }
        if (!errors.empty()) {
            // The first message says where to look; levelcheck lists them all.
            entry.error = errors.front();
            if (errors.size() > 1) entry.error += " (and " + std::to_string(errors.size() - 1) + " more; see levelcheck)";
            if (readLevelsOnDemand) Log::Warning("cannot play level " + std::to_string(index) + ": " + entry.error);
        }
    }
    while (firstUnread < levels.size() && levels[firstUnread].read) ++firstUnread;
    return entry.record.get();
}

const LevelData* ModelManager::FindLevel(int levelIndex) const {
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levels.size()) return nullptr;
    return Read(static_cast<std::size_t>(levelIndex));
}

const LevelData& ModelManager::Level(int levelIndex) const {
    const LevelData* level = FindLevel(levelIndex);
    assert(level && "ModelManager::Level: the level must lie in the catalogue and its file must be playable");
    static const LevelData kNone;
    return level ? *level : kNone;
}

const std::string& ModelManager::LevelError(int levelIndex) const {
    static const std::string none;
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levels.size()) return none;
    return levels[static_cast<std::size_t>(levelIndex)].error;
}

bool ModelManager::ReadNextLevel() {
    if (firstUnread >= levels.size()) return false;
    Read(firstUnread);
    return true;
}

LevelData ModelManager::GetLevelData(int levelIndex) const { return Level(levelIndex).DeepCopy(); }

bool ModelManager::CanPlayTile(int tileID) const {
    const TileData* const* found = tileDict.Find(tileID);
    if (found == nullptr) {
        Log::Warning("Tile ID not found: " + std::to_string(tileID));
        return false;
    }
    const TileData& tray = **found;
    for (const auto& [otherID, other] : tileDict) {
        if (otherID != tileID && MatchingHelper::Covers(*other, tray)) return false;
    }
    return true;
}

void ModelManager::TilePlayed(int tileID) {
    if (!tileDict.Erase(tileID)) {
        Log::Warning("Tile ID not found: " + std::to_string(tileID));
        return;
    }
    Log::Debug([tileID] { return "Tile " + std::to_string(tileID) + " has been played and removed from the model."; });
}

const Prefab* ModelManager::GetContentItemForIndex(int index) const {
    // -1 is an empty slot: it shows no cake.
    if (index == -1) return nullptr;
    if (!InList(contentsTemplates, index, "cake model")) return nullptr;
    return &contentsTemplates[static_cast<std::size_t>(index)];
}

const Gradient& ModelManager::GetEffectGradiant(int index) const {
    static const Gradient none;
    if (index < 0) index = 0;
    if (!InList(effectsColors, index, "effect gradient")) return none;
    return effectsColors[static_cast<std::size_t>(index)];
}

Color ModelManager::GetComboColor(int index) const {
    if (index < 0) index = 0;
    if (!InList(comboColors, index, "combo colour")) return Colors::White;
    return comboColors[static_cast<std::size_t>(index)];
}

std::shared_ptr<Sprite> ModelManager::GetImageByColorIndex(int index) const {
    // `index` is a position in the unlock list, not a colour.
    if (!InList(unlockImages, index, "unlock picture")) return nullptr;
    return unlockImages[static_cast<std::size_t>(index)];
}

std::shared_ptr<Sprite> ModelManager::GetImageForIndex(int /*index*/) const { return nullptr; }

int ModelManager::StyleColorCount() const { return static_cast<int>(contentsTemplates.size()); }
