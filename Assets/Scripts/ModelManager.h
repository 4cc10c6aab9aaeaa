#pragma once
// ModelManager: the game's model. It owns the catalogue of levels read from the level files, hands
// out a fresh deep copy of a level for every build, keeps the tile dictionary of the level in play
// (the trays still on the table, by id; the records belong to the controller's level copy), decides
// with the block rule whether a tray is free, and maps colour indices to the scene's style assets.
#include <memory>
#include <string>
#include <vector>

#include "Data.h"
#include "ModelConstants.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/OrderedMap.h"

class Sprite;

// One level file as the scene hands it over: a name for messages and the text, and, when whoever
// read the file has already read the text into a record, that record, so the catalogue need not
// read it again (it still checks the record against the game's rules).
struct LevelFileText {
    std::string fileName;
    std::string text;
    std::shared_ptr<const LevelData> read = nullptr;
};

class ModelManager : public Behaviour {
public:
    static constexpr float GAME_SCALE = ModelConstants::GAME_SCALE;
    static constexpr float DISTANCE_TO_FLY_TIME_COEFF = ModelConstants::DISTANCE_TO_FLY_TIME_COEFF;

    // The one model of the game; set when it wakes up.
    static ModelManager* Instance() { return instance; }

    // Set with the scene: one entry per colour index.
    std::vector<Gradient> effectsColors;
    std::vector<Color> comboColors;
    std::vector<std::shared_ptr<Sprite>> unlockImages;
    std::vector<Prefab> contentsTemplates;
    // The catalogue, in the order of levelsFromFiles.
    std::vector<LevelData> levelsData;
    std::vector<LevelFileText> levelsFromFiles;

    OrderedMap<int, TileData*>& TileDict() { return tileDict; }
    void SetTileDict(OrderedMap<int, TileData*> dict) { tileDict = std::move(dict); }
    std::vector<int>& UnlocksIndexList() { return unlocksIndexList; }

    void Awake() override;
    void OnDestroy() override;

    // Reads every level text into the catalogue, then appends 4, 12, 21 and 29 to the unlock list.
    // A text that cannot be read or breaks a rule of the game stops the reading: the levels before
    // it stay, and the error (file, line and column, or file, tray and rule) is returned.
    // An empty result means every level was read.
    std::vector<std::string> BuildLevelsData();
    LevelData GetLevelData(int levelIndex) const;
    bool CanPlayTile(int tileID) const;
    void TilePlayed(int tileID);

    // Style lookups by list position; null/empty results where the scene has no entry.
    const Prefab* GetContentItemForIndex(int index) const;
    Gradient GetEffectGradiant(int index) const;
    Color GetComboColor(int index) const;
    std::shared_ptr<Sprite> GetImageByColorIndex(int index) const;
    // The model holds no flat cake pictures: always none.
    std::shared_ptr<Sprite> GetImageForIndex(int index) const;

    // The number of cake styles the scene provides; a level may use colours 0 to this - 1.
    int StyleColorCount() const;

private:
    static inline ModelManager* instance = nullptr;
    OrderedMap<int, TileData*> tileDict;
    std::vector<int> unlocksIndexList;
};
