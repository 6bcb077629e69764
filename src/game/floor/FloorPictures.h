#pragma once
// Pictures of the factory floor, drawn in code: one per cell kind ("cell.0" .. "cell.8"), the
// turn-mode marker ("cell.turnmarker") and a floor background per factory ("bg.0" .. "bg.5").
// A cell picture's own arrow points down; the cell object is rotated to point elsewhere.

#include "game/defs/CellKindDefs.h"
#include "game/defs/FactoryDefs.h"
#include "platform/picture.h"

namespace mk {

inline constexpr int kCellPictureSize = 128;
inline constexpr int kCellPictureKinds = defs::kCellKindCount;
inline constexpr int kFloorBackgroundSize = 512;
inline constexpr int kFloorBackgroundCount = defs::kFactoryCount;

// Where items leave a cell: the yellow arrows and chevrons of inputs, belts, separators and
// assemblers. A separator's two side routes are drawn in cyan.
inline constexpr Color kCellArrowColor{255, 204, 51, 255};
inline constexpr Color kCellSideArrowColor{110, 222, 255, 255};

void RegisterFloorPictures(PictureRegistry& registry);

// The plain colour of a factory's floor background ("bg.N" is this with slabs and grain): what
// lies around the background where a zoomed-out view reaches past it.
Color FloorThemeColor(int factory);

}  // namespace mk
