// The factory cell file: line format, what is written, what a damaged file does.

#include <string>
#include <vector>

#include "floor/FloorFixture.h"
#include "game/state/SaveRecords.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

class CellFileTest : public FloorFixture {
 protected:
  std::string Path(int f) const { return Factory::CellFilePath(f); }
  std::vector<std::string> Lines(int f) const { return SaveFile::Read(Path(f)).value_or(std::vector<std::string>{}); }
  // A valid line for a record of that index, row and column, kind 4, arrow 2.
  static std::string Line(int idx, int row, int col) {
    return Factory::CellLine(Factory::ClsCell(idx, "x", row, col, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0),
                             idx);
  }
  static std::vector<std::string> GridLines(int count) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) lines.push_back(Line(k, k / 10, k % 10));
    return lines;
  }
};

TEST_F(CellFileTest, BuiltInLinesAreTheOnesTheGameShips) {
  EXPECT_EQ(std::string(Factory::kBuiltInLayout[23]),
            "0002300002000030000600001000000000000000000000000000084000000000000000000000000000000000000000000057000020"
            "004700001000450000000000000000000000000");
  EXPECT_EQ(std::string(Factory::kBuiltInLayout[3]),
            "0000300000000030000100000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
            "000000000000000000000000000000000000000");
  ASSERT_TRUE(factory->FileFactoryLoadInit00());
  ASSERT_EQ(factory->LstClsCellInfo.size(), 80u);
  const Factory::ClsCell& motor = factory->LstClsCellInfo[23];
  EXPECT_EQ(motor.name, "Cell0023");
  EXPECT_EQ(motor.CellKind, 6);
  EXPECT_EQ(motor.OutPutitem, 84);
  EXPECT_EQ(motor.Sitem01 * 10 + motor.Sitem01Count, 572);
  EXPECT_EQ(motor.Sitem02 * 10 + motor.Sitem02Count, 471);
  EXPECT_EQ(motor.Sitem03 * 10 + motor.Sitem03Count, 450);
  const Factory::ClsCell& input = factory->LstClsCellInfo[20];
  EXPECT_EQ(input.OutPutitem, 3);
  EXPECT_EQ(input.CellArrow3Item, 5);
  // Every line reads back to itself.
  for (int k = 0; k < 80; ++k) EXPECT_EQ(Factory::CellLine(factory->LstClsCellInfo[size_t(k)], k), Factory::kBuiltInLayout[k]);
}

TEST_F(CellFileTest, FirstEntryWritesFileZeroWithEightyRecords) {
  factory->FactorySet(0);
  const std::vector<std::string> lines = Lines(0);
  ASSERT_EQ(lines.size(), 80u);
  for (int k = 0; k < 80; ++k) EXPECT_EQ(lines[size_t(k)], Factory::kBuiltInLayout[k]);
}

TEST_F(CellFileTest, FewerThanFiftyRecordsAreNotWritten) {
  for (int count : {49, 50}) {
    SCOPED_TRACE(count);
    files::Remove(Path(1));
    Grid(5, 10);
    factory->LstClsCellInfo.resize(size_t(count));
    factory->FileFactorySave(1);
    EXPECT_EQ(files::Exists(Path(1)), count == 50);
    EXPECT_EQ(Lines(1).size(), count == 50 ? 50u : 0u);
  }
}

TEST_F(CellFileTest, EveryFieldRoundTrips) {
  Grid(5, 10);
  int v = 1;
  // Each field a value of its own, within what the game knows for it.
  for (Factory::ClsCell& c : factory->LstClsCellInfo) {
    c.CellKind = v++ % 9;
    for (int* arrow : {&c.CellArrow1, &c.CellArrow2, &c.CellArrow3}) *arrow = v++ % 5;
    for (int* item : {&c.CellArrow2Item, &c.CellArrow3Item, &c.OutPutitem, &c.Sitem01, &c.Sitem02, &c.Sitem03,
                      &c.Sitem04, &c.Sitem05})
      *item = v++ % 156;
    for (int* any : {&c.InPutitem, &c.Pitem01, &c.Pitem01Count, &c.Pitem02, &c.Pitem02Count, &c.Pitem03,
                     &c.Pitem03Count, &c.Pitem04, &c.Pitem04Count, &c.Sitem01Count, &c.Sitem02Count, &c.Sitem03Count,
                     &c.Sitem04Count, &c.Sitem05Count})
      *any = (v++ * 37) % 99999;
  }
  factory->LstClsCellInfo.back().Sitem05Count = 99999;
  const std::vector<Factory::ClsCell> saved = factory->LstClsCellInfo;
  factory->FileFactorySave(3);
  factory->LstClsCellInfo.clear();
  ASSERT_TRUE(factory->FileFactoryLoad(3));
  ASSERT_EQ(factory->LstClsCellInfo.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(Factory::CellLine(factory->LstClsCellInfo[i], int(i)), Factory::CellLine(saved[i], int(i)));
  EXPECT_EQ(factory->LstClsCellInfo[7].name, "Cell0007");
  EXPECT_EQ(LogCount("Factory::FileFactoryLoad="), 0);
}

TEST_F(CellFileTest, RecordsGoToTheCellTheirIndexNames) {
  std::vector<std::string> lines = GridLines(80);
  std::swap(lines[0], lines[1]);  // line 0 holds the record of cell 1, line 1 that of cell 0
  SaveFile::Write(Path(0), lines);
  factory->CellRows = 8;
  factory->CellCols = 10;
  ASSERT_TRUE(factory->FileFactoryLoad(0));
  EXPECT_EQ(factory->LstClsCellInfo[0].CellIdx, 0);
  EXPECT_EQ(factory->LstClsCellInfo[1].CellIdx, 1);
  EXPECT_EQ(factory->LstClsCellInfo[1].CellCol, 1);
  LayOut();
  Node* first = factory->m_CellBase->children()[0].get();
  EXPECT_EQ(first->name.substr(4, 4), "0000");
  factory->FileFactorySave(0);
  EXPECT_EQ(Lines(0), GridLines(80));
  EXPECT_EQ(LogCount("Factory::FileFactoryLoad="), 0);
}

// One damaged line of an 8 x 10 floor of belts: only its own cell changes, to what the case
// says; every other record stays in its place, and the next save writes all 80 cells.
TEST_F(CellFileTest, ADamagedLineCostsOnlyItsOwnCell) {
  const std::string freeFloor = Factory::CellLine(Factory::ClsCell(12, "x", 1, 2, 1), 12);
  const std::string belt = GridLines(80)[12];
  auto with = [&](size_t at, const char* five) { return belt.substr(0, at) + five + belt.substr(at + 5); };
  const struct {
    const char* name;
    std::string line12;  // the record on line 13 before the cipher; empty: does not decipher
    std::string after;   // what cell 12 then holds
    const char* logged;  // what the one log line says of it; empty: nothing is logged
  } cases[] = {
      {"does not decipher", "", freeFloor, "line 13"},
      {"cut to 141 characters", belt.substr(0, 141), freeFloor, "line 13"},
      {"cut to 143 characters", belt.substr(0, 143), freeFloor, "line 13"},
      {"longer than a record", belt + "99999", belt, "line 13"},
      {"letters in the kind", with(15, "0x004"), freeFloor, "line 13"},
      {"a kind the game does not know", with(15, "00012"), freeFloor, "line 13"},
      {"letters in an arrow", with(20, "abcde"), with(20, "00000"), "line 13"},
      {"an item the game does not have", with(50, "00200"), belt, "line 13"},
      {"a negative count", with(100, "-0001"), belt, "line 13"},
      {"a row that is not the cell's", with(5, "00007"), belt, "line 13"},
      {"an index past the grid", with(0, "00090"), freeFloor, "1 cells have no good record"},
      {"white space around a number", with(20, " 002 "), belt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = GridLines(80);
    lines[12] = c.line12;
    SaveFile::Write(Path(2), lines);
    files::Remove(Com01::ErrorLogPath());
    SaveFile::StartLaunch(dir.path());
    factory->CellRows = 8;
    factory->CellCols = 10;
    ASSERT_TRUE(factory->FileFactoryLoad(2));
    ASSERT_GE(factory->LstClsCellInfo.size(), 80u);
    for (int k = 0; k < 80; ++k) {
      if (k != 12) {
        ASSERT_EQ(Factory::CellLine(factory->LstClsCellInfo[size_t(k)], k), GridLines(80)[size_t(k)]) << k;
      }
    }
    EXPECT_EQ(Factory::CellLine(factory->LstClsCellInfo[12], 12), c.after);
    EXPECT_EQ(LogCount("Factory::FileFactoryLoad="), *c.logged ? 1 : 0);
    if (*c.logged) {
      EXPECT_NE(ReadAll(Com01::ErrorLogPath()).find(c.logged), std::string::npos);
    }
    // Whatever was read is written again, every cell in its place.
    factory->FileFactorySave(2);
    const std::vector<std::string> again = Lines(2);
    ASSERT_GE(again.size(), 80u);
    EXPECT_EQ(again[11], GridLines(80)[11]);
    EXPECT_EQ(again[12], c.after);
    EXPECT_EQ(again[13], GridLines(80)[13]);
  }
}

TEST_F(CellFileTest, MissingAndDuplicateRecordsAndRecordsPastTheGrid) {
  std::vector<std::string> lines = GridLines(40);   // half the floor
  lines.push_back(Line(5, 0, 5).replace(15, 5, "00003"));  // a second record of cell 5
  lines.push_back(Line(95, 9, 5));                   // past an 8 x 10 grid
  SaveFile::Write(Path(1), lines);
  factory->CellRows = 8;
  factory->CellCols = 10;
  ASSERT_TRUE(factory->FileFactoryLoad(1));
  ASSERT_EQ(factory->LstClsCellInfo.size(), 81u);
  EXPECT_EQ(factory->LstClsCellInfo[5].CellKind, 4);  // the first record of a cell wins
  EXPECT_EQ(factory->LstClsCellInfo[39].CellKind, 4);
  EXPECT_EQ(factory->LstClsCellInfo[40].CellKind, 1);
  EXPECT_EQ(factory->LstClsCellInfo[40].CellRow, 4);
  EXPECT_EQ(factory->LstClsCellInfo[79].CellCol, 9);
  EXPECT_EQ(factory->LstClsCellInfo[80].CellIdx, 95);
  EXPECT_EQ(LogCount("Factory::FileFactoryLoad="), 1);
  factory->FileFactorySave(1);
  EXPECT_EQ(Lines(1).size(), 81u);
}

TEST_F(CellFileTest, AFileWithNoReadableRecordStartsTheFloorOverAndIsKeptAside) {
  std::vector<std::string> raw(80, "!!not a cipher line!!");
  std::string text;
  for (const std::string& l : raw) text += l + "\n";
  files::WriteAtomic(Path(0), text);
  files::WriteAtomic(Path(1), text);
  SaveFile::StartLaunch(dir.path());
  factory->CellRows = 8;
  factory->CellCols = 10;
  EXPECT_FALSE(factory->FileFactoryLoad(0));
  EXPECT_EQ(LogCount("Factory::FileFactoryLoad="), 1);

  // The first factory starts over from the built-in layout, another from free cells; the
  // damaged file is kept aside before anything replaces it.
  factory->FactorySet(0);
  EXPECT_EQ(factory->LstClsCellInfo.size(), 80u);
  EXPECT_EQ(factory->GetcellKind(23), 6);
  EXPECT_EQ(Lines(0)[23], Factory::kBuiltInLayout[23]);
  EXPECT_EQ(ReadAll(SaveFile::DamagedOf(Path(0))), text);
  Frames(1);
  ClsDelegateData::instance->RunCellClearsetting();
  Frames(1);
  factory->FactorySet(1);
  EXPECT_EQ(factory->LstClsCellInfo.size(), 14u * 11u);
  EXPECT_EQ(factory->GetcellKind(40), 1);
  factory->FileFactorySave(1);
  EXPECT_EQ(ReadAll(SaveFile::DamagedOf(Path(1))), text);

  // A missing file leaves the records as they were.
  Grid(5, 10);
  EXPECT_FALSE(factory->FileFactoryLoad(5));
  EXPECT_EQ(factory->LstClsCellInfo.size(), 50u);
}

TEST_F(CellFileTest, AWhollyDamagedFileIsReadFromThePreviousSave) {
  factory->FactorySet(0);  // writes the built-in floor
  factory->LstClsCellInfo[30].OutPutitem = 7;
  factory->FileFactorySave(0);  // the built-in floor becomes the previous save
  files::WriteAtomic(Path(0), "");  // the disk loses the file's content
  SaveFile::StartLaunch(dir.path());
  ASSERT_TRUE(factory->FileFactoryLoad(0));
  // The previous save: one save behind, but every record in its place.
  for (int k = 0; k < 80; ++k)
    EXPECT_EQ(Factory::CellLine(factory->LstClsCellInfo[size_t(k)], k), Factory::kBuiltInLayout[k]) << k;
  EXPECT_NE(ReadAll(Com01::ErrorLogPath()).find("read from the previous save"), std::string::npos);
  factory->FileFactorySave(0);
  EXPECT_EQ(ReadAll(SaveFile::DamagedOf(Path(0))), "");
  EXPECT_EQ(Lines(0)[30], Factory::kBuiltInLayout[30]);
}

TEST_F(CellFileTest, AValueThatDoesNotFitKeepsTheOldFile) {
  factory->FactorySet(0);
  const std::vector<std::string> before = Lines(0);
  for (int bad : {100000, -1}) {
    SCOPED_TRACE(bad);
    factory->LstClsCellInfo[5].Sitem01Count = bad;
    factory->FileFactorySave(0);
    EXPECT_EQ(Lines(0), before);
  }
  EXPECT_EQ(LogCount("Factory::FileFactorySave error="), 2);
  // The busy flag is clear again: the next good save goes through.
  factory->LstClsCellInfo[5].Sitem01Count = 7;
  factory->FileFactorySave(0);
  EXPECT_EQ(Lines(0)[5].substr(100, 5), "00007");
}

}  // namespace
}  // namespace mk::test
