// The factory list file: the record layout, the earlier layout, damaged and short files,
// names by language, the busy flag and the upgrade levels each factory keeps.

#include <string>
#include <vector>

#include "floor/FloorFixture.h"
#include "game/state/SaveRecords.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

class FactoryFile : public FloorFixture {
 protected:
  static std::string Path() { return Factory::FactoryListPath(); }
  static std::vector<std::string> Lines() { return SaveFile::Read(Path()).value_or(std::vector<std::string>{}); }
  std::vector<std::string> InitialLines() const {
    std::vector<std::string> lines;
    for (const Factory::ClsFactory& f : factory->LstFactoryInfo) lines.push_back(Factory::FactoryLine(f));
    return lines;
  }
  static std::string ErrorLog() { return ReadAll(Com01::ErrorLogPath()); }
};

TEST_F(FactoryFile, RecordIsOneHundredFiftyDigitsInItsFields) {
  Factory::ClsFactory& f = factory->LstFactoryInfo[1];
  f.state = 2;
  f.restTime = 2345.6f;
  f.idleIncome = Decimal(5000);
  f.idleIncome2 = Decimal::Parse("25000.5");
  f.playTime = 61.4f;
  f.LevelUP01 = 7;
  f.LevelUP02 = 12;
  factory->FileFactoryListSave();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  const std::string& l = lines[1];
  ASSERT_EQ(l.size(), 150u);
  EXPECT_EQ(l.substr(0, 20), "00001000140001100002");
  EXPECT_EQ(l.substr(20, 10), "0000003600");
  EXPECT_EQ(l.substr(30, 10), "0000002346");
  EXPECT_EQ(l.substr(40, 30), std::string(23, '0') + "1000000");
  EXPECT_EQ(l.substr(70, 30), std::string(26, '0') + "5000");
  EXPECT_EQ(l.substr(100, 30), std::string(25, '0') + "25001");
  EXPECT_EQ(l.substr(130, 10), "0000000061");
  EXPECT_EQ(l.substr(140, 10), "0000700012");

  ASSERT_TRUE(factory->FileFactoryListLoad());
  ASSERT_EQ(factory->LstFactoryInfo.size(), 6u);
  const Factory::ClsFactory& back = factory->LstFactoryInfo[1];
  EXPECT_EQ(back.restTime, 2346.f);
  EXPECT_EQ(back.state, 2);
  EXPECT_EQ(back.rPrice, Decimal(1000000));
  EXPECT_EQ(back.idleIncome, Decimal(5000));
  EXPECT_EQ(back.idleIncome2, Decimal(25001));
  EXPECT_EQ(back.playTime, 61.f);
  EXPECT_EQ(back.LevelUP01, 7);
  EXPECT_EQ(back.LevelUP02, 12);
  EXPECT_EQ(back.name, "BICYCLE");
}

TEST_F(FactoryFile, EarlierHundredCharacterRecordLoadsWithTheLaterFieldsZero) {
  Factory::ClsFactory& f = factory->LstFactoryInfo[2];
  f.state = 1;
  f.idleIncome = Decimal(777);
  f.idleIncome2 = Decimal(999);
  f.playTime = 50;
  f.LevelUP01 = 3;
  std::vector<std::string> lines = InitialLines();
  lines[2] = lines[2].substr(0, 100);
  SaveFile::Write(Path(), lines);
  ASSERT_TRUE(factory->FileFactoryListLoad());
  ASSERT_EQ(factory->LstFactoryInfo.size(), 6u);
  const Factory::ClsFactory& back = factory->LstFactoryInfo[2];
  EXPECT_EQ(back.state, 1);
  EXPECT_EQ(back.idleIncome, Decimal(777));
  EXPECT_EQ(back.idleIncome2, Decimal(0));
  EXPECT_EQ(back.playTime, 0.f);
  EXPECT_EQ(back.LevelUP01, 0);
  EXPECT_EQ(back.LevelUP02, 0);
}

TEST_F(FactoryFile, ADamagedRecordCostsOnlyItsOwnFactory) {
  enum class Damage { NoFile, Undecipherable, FiveLines, NotANumber, TooShort };
  const struct {
    Damage damage;
    int lost;  // the factory that is as in a new game; -1: every one
  } cases[] = {{Damage::NoFile, -1},
               {Damage::Undecipherable, 2},
               {Damage::FiveLines, 5},
               {Damage::NotANumber, 3},
               {Damage::TooShort, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.damage));
    files::Remove(Path());
    files::Remove(Com01::ErrorLogPath());
    factory->InitFactoryListData();
    std::vector<std::string> lines = InitialLines();
    for (std::string& l : lines) l.replace(15, 5, "00003");  // every factory built: not the initial list
    switch (c.damage) {
      case Damage::NoFile: break;
      case Damage::Undecipherable: {
        SaveFile::Write(Path(), lines);
        std::vector<std::string> raw = files::ReadLines(Path());
        raw[2] = "not a cipher line";
        std::string content;
        for (const std::string& r : raw) content += r + "\n";
        files::WriteAtomic(Path(), content);
        break;
      }
      case Damage::FiveLines: lines.pop_back(); SaveFile::Write(Path(), lines); break;
      case Damage::NotANumber: lines[3].replace(15, 5, "0000x"); SaveFile::Write(Path(), lines); break;
      case Damage::TooShort: lines[4].resize(60); SaveFile::Write(Path(), lines); break;
    }
    SaveFile::StartLaunch(dir.path());
    factory->FactoryStart();
    ASSERT_EQ(factory->LstFactoryInfo.size(), 6u);
    for (int i = 1; i < 6; ++i) {
      const bool lost = c.lost < 0 || c.lost == i;
      EXPECT_EQ(factory->LstFactoryInfo[size_t(i)].state, lost ? 0 : 3) << "factory " << i;
    }
    EXPECT_EQ(factory->LstFactoryInfo[0].state, 3);
    EXPECT_EQ(ErrorLog().find("Factory::FileFactoryListLoad=/qf4rt6nmk96xsad1xsd9g0vfx.icfg is damaged") !=
                  std::string::npos,
              c.lost >= 0);
  }
}

TEST_F(FactoryFile, NamesComeFromTheLanguageNotTheFile) {
  SaveFile::Write(Path(), InitialLines());
  const struct {
    int lang;
    const char* first;
    const char* fourth;
  } cases[] = {{0, "DRILL", "COMPUTER"}, {1, "드릴", "컴퓨터"}, {2, "ドリル", "コンピュータ"},
               {3, "演练", "计算机"}, {7, "DRILL", "COMPUTER"}};
  for (const auto& c : cases) {
    ClsData::G_LangSelect = c.lang;
    factory->FactoryStart();
    EXPECT_EQ(factory->LstFactoryInfo[0].name, c.first) << c.lang;
    EXPECT_EQ(factory->LstFactoryInfo[3].name, c.fourth) << c.lang;
    EXPECT_EQ(factory->LstFactoryInfo[5].name, "COMPLEX") << c.lang;
  }
}

TEST_F(FactoryFile, ListOfTwoOrFewerIsNeverWritten) {
  for (size_t count : {0u, 2u, 3u}) {
    SCOPED_TRACE(count);
    files::Remove(Path());
    factory->InitFactoryListData();
    factory->LstFactoryInfo.resize(count);
    factory->FileFactoryListSave();
    EXPECT_EQ(Lines().size(), count > 2 ? count : 0u);
    EXPECT_EQ(files::Exists(Path()), count > 2);
  }
}

TEST_F(FactoryFile, WriteInProgressOrFailingLeavesTheFileAsItWas) {
  factory->FileFactoryListSave();
  const std::vector<std::string> before = Lines();
  factory->LstFactoryInfo[1].state = 2;

  factory->bFileFactoryListSaveFlag = true;  // another write is under way
  factory->FileFactoryListSave();
  EXPECT_EQ(Lines(), before);
  factory->bFileFactoryListSaveFlag = false;

  factory->LstFactoryInfo[2].idleIncome = Decimal(-5);  // cannot be written in digits
  factory->FileFactoryListSave();
  EXPECT_EQ(Lines(), before);
  EXPECT_FALSE(factory->bFileFactoryListSaveFlag);
  EXPECT_NE(ErrorLog().find("Factory::FileFactoryListSave error="), std::string::npos);
}

TEST_F(FactoryFile, UpgradeLevelsBelongToTheOpenFactoryAndAreWrittenAtOnce) {
  ClsData::G_CurrFactoryIdx = 2;
  factory->SetLevelUP01(5);
  factory->SetLevelUP02(9);
  EXPECT_EQ(factory->LstFactoryInfo[2].LevelUP01, 5);
  EXPECT_EQ(factory->LstFactoryInfo[2].LevelUP02, 9);
  EXPECT_EQ(factory->GetLevelUP01(), 5);
  EXPECT_EQ(factory->GetLevelUP02(), 9);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2].substr(140, 10), "0000500009");
  EXPECT_EQ(lines[0].substr(140, 10), "0000000000");

  // No record for the open factory: -1, and a purchase changes nothing.
  files::Remove(Path());
  ClsData::G_CurrFactoryIdx = 6;
  EXPECT_EQ(factory->GetLevelUP01(), -1);
  EXPECT_EQ(factory->GetLevelUP02(), -1);
  factory->SetLevelUP01(1);
  EXPECT_FALSE(files::Exists(Path()));
}

}  // namespace
}  // namespace mk::test
