#pragma once
// ModelManager: the game's model. It owns the catalogue of levels read from the level files (all at
// start-up, or each when it is first asked for), hands out a fresh deep copy of a level for every build, keeps the tile dictionary of the level in play
// (the trays still on the table, by id; the records belong to the controller's level copy), decides
// with the block rule whether a tray is free, and maps colour indices to the scene's style assets.
#include <cstddef>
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
// read it again. `checkedColours` is the number of cake styles the record was checked against (with
// the game's rules for three-slot trays, ValidateLevel); 0 when it was not checked, and the
// catalogue checks a record checked against another number again. `path`, when set, is where the
// text is read from when it is first needed (only its file name is known so far; `text` is empty).
struct LevelFileText {
    std::string fileName;
    std::string text;
    std::shared_ptr<const LevelData> read = nullptr;
    int checkedColours = 0;
    std::string path = {};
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
    // The level files, in level order; the catalogue holds one level per file.
    std::vector<LevelFileText> levelsFromFiles;
    // Whether BuildLevelsData leaves every level unread until it is asked for (FindLevel) or read
    // in a quiet moment (ReadNextLevel): a shorter start-up, where only the level shown is read.
    bool readLevelsOnDemand = false;

    OrderedMap<int, TileData*>& TileDict() { return tileDict; }
    void SetTileDict(OrderedMap<int, TileData*> dict) { tileDict = std::move(dict); }
    std::vector<int>& UnlocksIndexList() { return unlocksIndexList; }

    void Awake() override;
    void OnDestroy() override;

    // Makes the catalogue, one level per file of levelsFromFiles, then appends 4, 12, 21 and 29 to
    // the unlock list. Unless readLevelsOnDemand, every level text is read and checked now: a text
    // that cannot be read or breaks a rule of the game stops the reading (nothing after it is read),
    // the unlock list stays empty and the error (file, line and column, or file, tray and rule) is
    // returned. An empty result means the catalogue is ready.
    std::vector<std::string> BuildLevelsData();
    // The number of levels in the catalogue, read or not.
    int LevelCount() const { return static_cast<int>(levels.size()); }
    // The catalogue's record of a level, read from its file and checked at the first call; null for
    // an index outside the catalogue and for a file that cannot be played, whose message (logged as
    // a warning once, at its reading) LevelError gives.
    const LevelData* FindLevel(int levelIndex) const;
    // The record of a level that can be played (asserted).
    const LevelData& Level(int levelIndex) const;
    // Why a level read cannot be played; empty for a level that can, or that is not read yet.
    const std::string& LevelError(int levelIndex) const;
    // Reads the first level not read yet; false once every level is read.
    bool ReadNextLevel();
    // A fresh deep copy of a level that can be played (asserted: FindLevel first).
    LevelData GetLevelData(int levelIndex) const;
    bool CanPlayTile(int tileID) const;
    void TilePlayed(int tileID);

    // Style lookups by list position; null/empty results where the scene has no entry.
    const Prefab* GetContentItemForIndex(int index) const;
    // A reference: the burst copies it into the particles' gradient, whose lists keep their room.
    const Gradient& GetEffectGradiant(int index) const;
    Color GetComboColor(int index) const;
    std::shared_ptr<Sprite> GetImageByColorIndex(int index) const;
    // The model holds no flat cake pictures: always none.
    std::shared_ptr<Sprite> GetImageForIndex(int index) const;

    // The number of cake styles the scene provides; a level may use colours 0 to this - 1.
    int StyleColorCount() const;

private:
    // One level of the catalogue: unread, read (its record) or refused (its message).
    struct CatalogueLevel {
        bool read = false;
        std::shared_ptr<const LevelData> record;
        std::string error;
    };
    // Reads entry `index` if it is unread; the record, or null with its error set.
    const LevelData* Read(std::size_t index) const;

    static inline ModelManager* instance = nullptr;
    // Read on demand from const lookups: a cache of what the files say.
    mutable std::vector<CatalogueLevel> levels;
    mutable std::size_t firstUnread = 0;
    OrderedMap<int, TileData*> tileDict;
    std::vector<int> unlocksIndexList;
};
