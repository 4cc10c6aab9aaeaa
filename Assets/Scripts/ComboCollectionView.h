#pragma once
// ComboCollectionView: the HUD row that counts complete matches towards a deck tray. It behaves as
// every collection row does; it is a type of its own so the scene and the HUD can tell the two rows
// apart.
#include "CollectionView.h"

class ComboCollectionView : public CollectionView {};
