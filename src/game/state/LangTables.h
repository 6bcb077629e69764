#pragma once
// The texts compiled into the game, one table per language. Entry i means the same
// thing in every language, so callers address a text by its number alone; the tables
// of the chosen language are copied into the shared state at start-up.
//
// Several interface texts carry the placeholders "@@@" and "###"; the caller replaces
// them (an item name, a factory name or an amount) before showing the text.

#include <array>
#include <string_view>

#include "game/defs/ItemDefs.h"
#include "game/defs/TextIds.h"

namespace mk::lang {

inline constexpr int kTextCount = text::kCount;  // the entries are named in defs/TextIds.h
inline constexpr int kItemCount = defs::kItemCount;

using TextTable = std::array<std::string_view, kTextCount>;
using ItemTable = std::array<std::string_view, kItemCount>;

// Interface texts: English, Korean, Japanese, Simplified Chinese.
extern const TextTable Lang_E, Lang_K, Lang_J, Lang_C;

// Item names, indexed by item number (0 is the "No Item" row), from the item rows.
extern const ItemTable LangItem_E, LangItem_K, LangItem_J, LangItem_C;

}  // namespace mk::lang
