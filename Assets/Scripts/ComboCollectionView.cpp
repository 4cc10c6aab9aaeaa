// The combo row adds nothing to the row behaviour; this unit keeps the one-class-per-file layout.
#include "ComboCollectionView.h"
