#pragma once
// The kinds of floor cell, one row each: what the build list sells, for how much, with which
// description, and how the cell is drawn. A cell's kind is its Cell::CellState number; saved
// floors store it, so the numbers never change.

#include <array>
#include <cstddef>

#include "game/defs/TextIds.h"

namespace mk::defs {

enum CellKind : int {
  kCellNone = 0,       // no floor
  kCellEmpty = 1,      // floor with nothing built
  kCellInput = 2,      // puts a raw material on the floor
  kCellOutput = 3,     // sells what reaches it
  kCellBelt = 4,       // moves items on
  kCellSeparator = 5,  // sends chosen materials to the sides
  kCellProduct1 = 6,   // the assembler
  kCellProduct2 = 7,   // never built; read as an assembler
  kCellProduct3 = 8,
};
inline constexpr int kCellKindCount = 9;

// Which painter draws the cell's picture ("cell.<kind>").
enum class CellLook { kNoFloor, kEmpty, kInput, kOutput, kBelt, kSeparator, kAssembler };

struct CellKindDef {
  int kind;
  CellLook look;
  int price;             // in the build list; 0 for kinds that are not sold
  int description;       // text entry of the build list and help page; -1 for none
  const char* name;      // the build list's name, the same in every language; null when not sold
};

// clang-format off
inline constexpr std::array<CellKindDef, kCellKindCount> kCellKinds{{
    {kCellNone,      CellLook::kNoFloor,   0,     -1,                    nullptr},
    {kCellEmpty,     CellLook::kEmpty,     0,     -1,                    nullptr},
    {kCellInput,     CellLook::kInput,     2000,  text::kInputDesc,      "InPut"},
    {kCellOutput,    CellLook::kOutput,    5000,  text::kOutputDesc,     "OutPut"},
    {kCellBelt,      CellLook::kBelt,      1000,  text::kBeltDesc,       "Moving Belt"},
    {kCellSeparator, CellLook::kSeparator, 5000,  text::kSeparatorDesc,  "Separator"},
    {kCellProduct1,  CellLook::kAssembler, 10000, text::kAssemblerDesc,  "Product"},
    // 7 and 8 are never built and behave as no floor.
    {kCellProduct2,  CellLook::kNoFloor,   0,     -1,                    nullptr},
    {kCellProduct3,  CellLook::kNoFloor,   0,     -1,                    nullptr},
}};
// clang-format on

// The kinds the build list sells, in its order: 2 to 6.
inline constexpr int kFirstSoldCell = kCellInput, kLastSoldCell = kCellProduct1;

constexpr const CellKindDef* CellKindOf(int kind) {
  return kind >= 0 && kind < kCellKindCount ? &kCellKinds[static_cast<std::size_t>(kind)] : nullptr;
}

constexpr bool CellRowsAreConsistent() {
  for (int k = 0; k < kCellKindCount; ++k) {
    const CellKindDef& d = kCellKinds[static_cast<std::size_t>(k)];
    if (d.kind != k) return false;
    // Exactly the kinds 2-6 are sold, with a name, a price and a description.
    const bool sold = k >= kFirstSoldCell && k <= kLastSoldCell;
    if (sold != (d.name != nullptr) || sold != (d.price > 0) || sold != (d.description >= 0)) return false;
  }
  return true;
}
static_assert(CellRowsAreConsistent(), "kCellKinds must list kind k in row k, and sell exactly the kinds 2-6");

}  // namespace mk::defs
