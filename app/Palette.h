#pragma once
// Palette: the game's cake colours. Colour index i of a level file is entry i here: its name, the
// colours of its sponge, cream and topping, its topping's shape, the gradient its bursts sparkle in
// and the colour of its combo texts. Every colour has a topping shape of its own, so players who
// cannot tell the colours apart can tell the cakes apart. Colour 0 is blueberry (blue) and colour 1
// cherry (red), as the first level's captions say.
#include <string_view>
#include <vector>

#include "platform/Gradient.h"
#include "platform/Math.h"

enum class ToppingShape {
    Berry,           // one round berry
    Cherry,          // a cherry on its stem
    Slice,           // a thin round slice standing up
    Leaves,          // two crossed leaves
    Chunk,           // a square chunk
    Cone,            // a pointed berry
    Ring,            // a flat ring
    Cluster,         // three small berries
};

struct CakeStyle {
    std::string_view name;
    Color sponge;
    Color cream;
    Color topping;
    ToppingShape shape;
    // Light to deep: the sparkles of a burst spread over it.
    Gradient effect;
    // Bright enough to read on the table.
    Color combo;
};

namespace Palette {
// Every cake colour, index = colour index of the level files.
const std::vector<CakeStyle>& Styles();
int Count();
const CakeStyle& Style(int colorIndex);
}  // namespace Palette
