#pragma once
// Item icons, drawn in code. How to read one:
//   colour - the material family (for a product, the family of its first ingredient, followed
//            down to a raw material);
//   shape  - the grade: raw material a round nugget, product grade 1 a rounded square, grade 2
//            a hexagon, grade 3 a rosette badge (a factory's final product has a gold rim);
//   label  - one to three letters from the English name, unique across all items.
// Item 0 ("No Item") is an empty dashed slot.

#include <string_view>

#include "game/defs/ItemDefs.h"
#include "platform/picture.h"

namespace mk {

inline constexpr int kItemPictureCount = defs::kItemCount;  // one per item
inline constexpr int kItemPictureSize = 96;

// Puts "item.0" .. "item.<last item>".
void RegisterItemPictures(PictureRegistry& registry);

// The label drawn into an item's icon (empty for item 0); throws std::out_of_range outside the items.
std::string_view ItemPictureLabel(int idx);

// Paints text in the built-in stroke font (A-Z, 0-9, '/'; anything else leaves a blank) onto
// the picture, centred on `centre`, one font dot `pitch` pixels wide. A halo of `haloWidth`
// pixels in `halo` keeps it readable on any fill; 0 draws none.
void DrawLabel(Picture& picture, std::string_view text, Vec2 centre, float pitch, Color ink, Color halo,
               float haloWidth);
// Width in pixels that DrawLabel covers (without the halo).
float LabelWidth(std::string_view text, float pitch);

// Gives fully transparent pixels the colour of their painted neighbours (alpha stays 0), so a
// linearly filtered picture gets no dark fringe where it fades out.
void BleedEdges(Picture& picture);

}  // namespace mk
