/*
 * Reads and parses the level folder on first use and keeps the file texts and their tray counts in
 * two parallel lists for the rest of the process. An index therefore means the same level in both,
 * and all the public functions answer from that one result.
 */
#include "support/Catalogue.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "Data.h"
#include "app/LevelFolder.h"

namespace {
struct Entry {
    int table = 0;
    int deck = 0;
};

struct Read {
    std::vector<LevelFileText> files;
    std::vector<Entry> sizes;
};

const Read& TheCatalogue() {
    static const Read read = [] {
        Read r;
        LevelFolderResult folder = ReadLevelFolder(std::filesystem::path(CAKEDOCK_LEVELS_DIR));
        // A failed read is kept as well: both lists stay empty, nothing is retried, and the tray
        // counts throw out_of_range for any index.
        if (!folder.ok()) {
            std::fprintf(stderr, "bench: cannot read the shipped levels: %s\n", folder.error.c_str());
            return r;
        }
        for (const LevelFileText& file : folder.files) {
            const LevelData level = ReadLevelJson(file.text);
            r.sizes.push_back({static_cast<int>(level.tiles.size()), static_cast<int>(level.deckTiles.size())});
        }
        r.files = std::move(folder.files);
        return r;
    }();
    return read;
}

bool Larger(const Entry& a, const Entry& b) {
    // The deck decides only between equal tables: 43 and 0 trays beat 40 and 9, which beat 40 and
    // 5.
    return a.table != b.table ? a.table > b.table : a.deck > b.deck;
}

// The first level that `better` prefers to every other.
template <class Better>
int Pick(Better better) {
    const std::vector<Entry>& sizes = TheCatalogue().sizes;
    // Replaced only by a strictly preferred entry, so the lowest index wins a tie.
    int best = sizes.empty() ? -1 : 0;
    for (std::size_t i = 1; i < sizes.size(); ++i)
        if (better(sizes[i], sizes[static_cast<std::size_t>(best)])) best = static_cast<int>(i);
    return best;
}
}  // namespace

namespace Catalogue {
const std::vector<LevelFileText>& Files() {
    return TheCatalogue().files;
}
int TableTrays(int index) {
    return TheCatalogue().sizes.at(static_cast<std::size_t>(index)).table;
}
int DeckTrays(int index) {
    return TheCatalogue().sizes.at(static_cast<std::size_t>(index)).deck;
}
int LargestLevel() {
    return Pick([](const Entry& a, const Entry& b) { return Larger(a, b); });
}
int SmallestLevel() {
    return Pick([](const Entry& a, const Entry& b) { return Larger(b, a); });
}
}  // namespace Catalogue
