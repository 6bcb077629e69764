// The cell file of one factory: one 145-digit line per record, each through the cipher.

#include <exception>
#include <iterator>
#include <optional>

#include "game/defs/ItemDefs.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {
constexpr int kField = 5;
constexpr size_t kLineLength = 145;
// A file with this many records or fewer is not a floor worth keeping.
constexpr size_t kFewestSaved = 50;
// The record's fields in file order. The first is the record's place: written as its
// position in the list, read as the cell it belongs to.
struct CellField {
  const char* name;
  int Factory::ClsCell::*member;
  long long max;  // the values the game knows
};
constexpr CellField kCellFields[] = {
#define MK_CELL_FIELD(member, initial, highest) {#member, &Factory::ClsCell::member, highest},
#include "game/floor/ClsCellFields.def"
#undef MK_CELL_FIELD
};
constexpr size_t kCellFieldCount = std::size(kCellFields);
static_assert(kCellFieldCount * kField == kLineLength);
enum : size_t { kIdxField = 0, kRowField = 1, kColField = 2, kKindField = 3 };

const RecordLayout& CellLayout() {
  static const RecordLayout layout = [] {
    RecordLayout l{{}, kLineLength, kLineLength, 1000};  // the largest floor has 660 cells
    for (size_t i = 0; i < kCellFieldCount; ++i)
      l.fields.push_back({kCellFields[i].name, i * kField, size_t(kField), FieldType::Int, 0, kCellFields[i].max});
    return l;
  }();
  return layout;
}

std::string Label(int idx) {
  std::string d = std::to_string(idx);
  if (d.size() < 4) d.insert(0, 4 - d.size(), '0');
  return "Cell" + d;
}
}  // namespace

std::string Factory::CellFilePath(int Fidx) { return ClsData::G_RootPAthpersistentDataPath + savefile::CellFile(Fidx); }

std::string Factory::CellLine(const ClsCell& c, int position) {
  std::string line;
  line.reserve(kLineLength);
  line += FmtInt(position, kField);
  for (size_t i = 1; i < kCellFieldCount; ++i) line += FmtInt(c.*kCellFields[i].member, kField);
  return line;
}

Factory::ClsCell Factory::ParseCellLine(const std::string& line) {
  ClsCell c;
  for (size_t i = 0; i < kCellFieldCount; ++i) c.*kCellFields[i].member = CutInt(line, i * kField, kField);
  c.name = Label(c.CellIdx);
  return c;
}

void Factory::FileFactorySave(int Fidx) {
  if (bFileFactorySaveFlag) return;
  bFileFactorySaveFlag = true;
  try {
    if (LstClsCellInfo.size() >= kFewestSaved) {
      std::vector<std::string> lines;
      lines.reserve(LstClsCellInfo.size());
      for (size_t i = 0; i < LstClsCellInfo.size(); ++i) lines.push_back(CellLine(LstClsCellInfo[i], int(i)));
      // Every line is built before anything is written: a value that does not fit leaves the
      // old file as it was.
      SaveFile::Write(CellFilePath(Fidx), lines, "Factory::FileFactorySave error=");
    }
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Factory::FileFactorySave error=") + e.what(), true, 1);
  }
  bFileFactorySaveFlag = false;
}

bool Factory::FileFactoryLoad(int Fidx) {
  try {
    SaveReader file(CellFilePath(Fidx), CellLayout());
    if (!file.exists()) return false;
    // Each record goes to the cell its index names; a cell whose record is lost or damaged is
    // free floor, so one bad line never moves the others.
    const int cells = CellRows > 0 && CellCols > 0 ? CellRows * CellCols : 0;
    std::vector<std::optional<ClsCell>> grid(static_cast<size_t>(cells));
    std::vector<ClsCell> beyond;  // records past the grid stay in the list, as they came
    for (mk::Record& r : file.records()) {
      if (!r.readable) continue;
      if (!r.Valid(kIdxField)) continue;  // no place to put it: its cell stays free floor
      const int idx = r.Int(kIdxField, -1);
      if (idx < cells && grid[size_t(idx)]) {
        file.Note(r.line, "is a second record of cell " + std::to_string(idx) + " and is left out");
        continue;
      }
      const int row = cells ? idx / CellCols : r.Int(kRowField, 0);
      const int col = cells ? idx % CellCols : r.Int(kColField, 0);
      if (idx < cells) {
        if (r.Int(kRowField, row) != row) file.Damage(r, kRowField, "is not the row of cell " + std::to_string(idx));
        if (r.Int(kColField, col) != col) file.Damage(r, kColField, "is not the column of cell " + std::to_string(idx));
      }
      ClsCell c(idx, Label(idx), row, col, kEmptyCell);
      // A cell of unknown kind is free floor as a whole; any other damaged field is 0.
      if (r.Valid(kKindField))
        for (size_t i = kKindField; i < kCellFieldCount; ++i) c.*kCellFields[i].member = r.Int(i, 0);
      if (idx < cells)
        grid[size_t(idx)] = std::move(c);
      else
        beyond.push_back(std::move(c));
    }
    size_t placed = 0, missing = 0;
    for (const auto& g : grid) (g ? placed : missing) += 1;
    if (placed == 0 && beyond.empty()) {
      file.Finish("Factory::FileFactoryLoad=", "the floor starts over");
      return false;
    }
    if (missing > 0 && !file.whollyDamaged())
      file.Note(0, std::to_string(missing) + " cells have no good record");
    LstClsCellInfo.clear();
    LstClsCellInfo.reserve(grid.size() + beyond.size());
    for (int k = 0; k < cells; ++k) {
      if (grid[size_t(k)])
        LstClsCellInfo.push_back(std::move(*grid[size_t(k)]));
      else
        LstClsCellInfo.emplace_back(k, Label(k), k / CellCols, k % CellCols, kEmptyCell);
    }
    for (ClsCell& c : beyond) LstClsCellInfo.push_back(std::move(c));
    file.Finish("Factory::FileFactoryLoad=", "cells without a good record are free floor");
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Factory::FileFactoryLoad=") + e.what(), true, 1);
    return false;
  }
}

bool Factory::FileFactoryLoadInit00() {
  try {
    LstClsCellInfo.clear();
    for (const char* line : kBuiltInLayout) LstClsCellInfo.push_back(ParseCellLine(line));
    return !LstClsCellInfo.empty();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Factory::FileFactoryLoadInit00=") + e.what(), true, 1);
    return false;
  }
}

}  // namespace mk
