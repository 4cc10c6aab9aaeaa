#include "ModelManager.h"

#include <cassert>
#include <cstddef>

#include "LevelValidation.h"
#include "MatchingHelper.h"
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
    for (const LevelFileText& file : levelsFromFiles) {
        // The game's rules assume valid levels and check nothing while playing, so a bad file stops
        // the catalogue here rather than fail somewhere in the middle of a level.
        if (file.read) {
            std::vector<std::string> errors = ValidateLevel(*file.read, TRAY_SLOT_COUNT, StyleColorCount());
            for (std::string& error : errors) error = file.fileName + ": " + error;
            if (!errors.empty()) return errors;
            levelsData.push_back(file.read->DeepCopy());
            continue;
        }
        LevelData level;
        std::vector<std::string> errors = CheckLevelText(file.fileName, file.text, TRAY_SLOT_COUNT, StyleColorCount(), level);
        if (!errors.empty()) return errors;
        levelsData.push_back(std::move(level));
    }
    for (const int level : UNLOCK_LEVELS) unlocksIndexList.push_back(level);
    return {};
}

LevelData ModelManager::GetLevelData(int levelIndex) const {
    assert(levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < levelsData.size() &&
           "ModelManager::GetLevelData: the level index must lie in the catalogue; the controller keeps it there");
    return levelsData[static_cast<std::size_t>(levelIndex)].DeepCopy();
}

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
    Log::Debug("Tile " + std::to_string(tileID) + " has been played and removed from the model.");
}

const Prefab* ModelManager::GetContentItemForIndex(int index) const {
    // -1 is an empty slot: it shows no cake.
    if (index == -1) return nullptr;
    if (!InList(contentsTemplates, index, "cake model")) return nullptr;
    return &contentsTemplates[static_cast<std::size_t>(index)];
}

Gradient ModelManager::GetEffectGradiant(int index) const {
    if (index < 0) index = 0;
    if (!InList(effectsColors, index, "effect gradient")) return Gradient{};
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
