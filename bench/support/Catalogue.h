#pragma once
// Catalogue: the shipped level files as the measuring programs see them: read once from the
// project's levels/ folder, in catalogue order, with the largest and the smallest level picked out
// (by table trays, then deck trays), since several measurements are taken on those two.
#include <vector>

#include "ModelManager.h"

namespace Catalogue {
// Every shipped level file, in catalogue order; empty (with a message on stderr) when the folder
// cannot be read.
const std::vector<LevelFileText>& Files();
// Table trays and deck trays of level `index` of Files().
int TableTrays(int index);
int DeckTrays(int index);
// Index in Files(), or -1 for an empty catalogue.
int LargestLevel();
int SmallestLevel();
}  // namespace Catalogue
