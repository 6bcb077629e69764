// Start-up: the two phases of the start-up controller, the first game, the start button.

#include <gtest/gtest.h>

#include <fstream>

#include "game/state/ClsData.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class StartupTest : public GameFixture {};

TEST_F(StartupTest, FirstLaunchOnAJapaneseDevice) {
  Launch("ja");
  EXPECT_TRUE(ClsData::G_FirstGame);
  EXPECT_EQ(ClsData::G_LangSelect, 2);
  EXPECT_EQ(ClsData::G_Lang_S.at(0), "工場");
  EXPECT_EQ(ClsData::G_LangItem_S.at(1), "鉄");
  EXPECT_EQ(ClsData::G_Money, Decimal(100000));
  EXPECT_EQ(ClsData::G_MoneyMax, Decimal(100000));
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, 0);
  EXPECT_TRUE(files::Exists(DataDir())) << "the save folder is made at start-up";
  EXPECT_FALSE(files::Exists(DataDir() + savefile::kSettings));

  ASSERT_NE(runtime->scene().FindActive("panStart"), nullptr);
  Tap("ClsBtnClick.PanStartClick");
  EXPECT_TRUE(ClsData::G_GameStartFlag);
  EXPECT_EQ(runtime->scene().FindActive("panStart"), nullptr) << "the start panel closes";
  // The first game writes the settings, so the next launch is not a first game.
  auto lines = SaveFile::Read(DataDir() + savefile::kSettings);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 1u);
  EXPECT_EQ(lines->at(0), "112010");
}

TEST_F(StartupTest, SecondLaunchReadsTheSettingsWrittenByTheFirst) {
  files::CreateDirectories(DataDir());
  SaveFile::Write(DataDir() + savefile::kSettings, {"101011"});
  Launch("ja");  // the device language no longer matters
  EXPECT_FALSE(ClsData::G_FirstGame);
  EXPECT_EQ(ClsData::G_LangSelect, 1);
  EXPECT_EQ(ClsData::G_Lang_S.at(0), "공장");
  Tap("ClsBtnClick.PanStartClick");
  EXPECT_TRUE(ClsData::G_GameStartFlag);
}

TEST_F(StartupTest, StartButtonDoesNothingWhileAnUpdateIsRequired) {
  Launch();
  ClsData::G_UpGradeFlag = true;
  Tap("ClsBtnClick.PanStartClick");
  EXPECT_FALSE(ClsData::G_GameStartFlag);
  EXPECT_NE(runtime->scene().FindActive("panStart"), nullptr);
}

TEST_F(StartupTest, SavedGameInfoIsLoadedWhenTheControllerStarts) {
  files::CreateDirectories(DataDir());
  std::string record = FmtDecimal(Decimal(123456), 50) + FmtDecimal(Decimal(7), 50) + "02" + "0079" +
                       FmtDecimal(Decimal(250000), 50) + FmtFloat(3600.4f, 20);
  SaveFile::Write(DataDir() + savefile::kGameInfo, {record});
  Launch();
  EXPECT_EQ(ClsData::G_Money, Decimal(123456));
  EXPECT_EQ(ClsData::G_Gold, Decimal(7));
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, 2);
  EXPECT_EQ(ClsData::G_RndMaxIdx, 79);
  EXPECT_EQ(ClsData::G_MoneyMax, Decimal(250000));
  EXPECT_EQ(ClsData::G_GameTotPlayTime, 3600.f);
}

// A file in the way of the save folder: the folder cannot be made, and start-up stops there.
TEST_F(StartupTest, SaveFolderThatCannotBeMadeStopsTheCreationStep) {
  { std::ofstream(dir.path() + "/Data") << "not a folder"; }
  Launch("ko");
  EXPECT_TRUE(ClsData::G_Lang_S.empty());
  EXPECT_FALSE(ClsData::G_FirstGame) << "the settings were not read";
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

// What a game-info file holds decides what the game starts with.
struct GameInfoCase {
  const char* what;
  std::vector<std::string> lines;  // plain records, enciphered on the way to the file
  bool encipher;
  const char* money;
  int factory;
  float playTime;
  bool errorLogged;
};

std::string Record(const char* money, const char* factory, float playTime, bool withPlayTime) {
  std::string r = FmtDecimal(Decimal::Parse(money), 50) + FmtDecimal(Decimal(0), 50) + factory + "0003" +
                  FmtDecimal(Decimal::Parse(money), 50);
  if (withPlayTime) r += FmtFloat(playTime, 20);
  return r;
}

class GameInfoLoadTest : public GameFixture, public ::testing::WithParamInterface<GameInfoCase> {};

TEST_P(GameInfoLoadTest, Loads) {
  const GameInfoCase& c = GetParam();
  files::CreateDirectories(DataDir());
  if (c.encipher) {
    SaveFile::Write(DataDir() + savefile::kGameInfo, c.lines);
  } else {
    std::string raw;
    for (auto& l : c.lines) raw += l + "\n";
    files::WriteAtomic(DataDir() + savefile::kGameInfo, raw);
  }
  Launch();
  EXPECT_EQ(ClsData::G_Money, Decimal::Parse(c.money));
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, c.factory);
  EXPECT_EQ(ClsData::G_GameTotPlayTime, c.playTime);
  EXPECT_EQ(files::Exists(DataDir() + "/ErrorLog.log"), c.errorLogged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameInfoLoadTest,
    ::testing::Values(
        GameInfoCase{"full record", {Record("5000", "01", 3600.4f, true)}, true, "5000", 1, 3600, false},
        GameInfoCase{"older record without play time", {Record("5000", "03", 0, false)}, true, "5000", 3, 0, false},
        GameInfoCase{"negative factory reads as 0", {Record("5000", "-1", 0, true)}, true, "5000", 0, 0, true},
        GameInfoCase{"factory past the sixth reads as 0", {Record("5000", "07", 0, true)}, true, "5000", 0, 0, true},
        // The game writes one line: a second one is damage, but the last good line still wins.
        GameInfoCase{"last of two lines wins",
                     {Record("1", "01", 1, true), Record("2", "02", 2, true)}, true, "2", 2, 2, true},
        GameInfoCase{"negative money is damage and keeps the default",
                     {"-" + Record("123456789", "02", 5, true).substr(1)}, true, "100000", 2, 5, true},
        GameInfoCase{"a play time that cannot be written back keeps the default",
                     {Record("5000", "02", 0, false) + std::string(20, '9')}, true, "5000", 2, 0, true},
        GameInfoCase{"undecipherable line keeps defaults", {"not a cipher line"}, false, "100000", 0, 0, true},
        GameInfoCase{"cut short in the play time keeps the fields before it",
                     {Record("777", "02", 0, false) + "12345"}, true, "777", 2, 0, true}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The settings text, position by position; what a shorter or damaged text leaves alone.
struct SettingsCase {
  const char* text;
  bool bgm, sfx;
  int lang;
  bool testMode, itemShow, errorLogged;
  const char* firstText;  // entry 0 in the chosen language
};

class SettingsLoadTest : public GameFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsLoadTest, Loads) {
  const SettingsCase& c = GetParam();
  files::CreateDirectories(DataDir());
  SaveFile::Write(DataDir() + savefile::kSettings, {c.text});
  Launch("ko");
  EXPECT_FALSE(ClsData::G_FirstGame);
  EXPECT_EQ(ClsData::G_SoundBgmFlag, c.bgm);
  EXPECT_EQ(ClsData::G_SoundEffectFlag, c.sfx);
  EXPECT_EQ(ClsData::G_LangSelect, c.lang);
  EXPECT_EQ(ClsData::G_TestMode, c.testMode);
  EXPECT_EQ(ClsData::G_ItemShowMode, c.itemShow);
  EXPECT_EQ(files::Exists(DataDir() + "/ErrorLog.log"), c.errorLogged);
  EXPECT_EQ(ClsData::G_Lang_S.at(0), c.firstText);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoadTest,
                         ::testing::Values(SettingsCase{"101011", true, false, 1, false, true, false, "공장"},
                                           SettingsCase{"003110", false, false, 3, true, false, false, "工厂"},
                                           SettingsCase{"10", true, false, 0, false, false, false, "Factory"},
                                           // A damaged language, or settings that cannot be read at
                                           // all, take what a first start on this device takes.
                                           SettingsCase{"117010", true, true, 1, false, false, true, "공장"},
                                           SettingsCase{"", true, true, 1, false, false, true, "공장"},
                                           SettingsCase{"11x011", true, true, 1, false, true, true, "공장"}));

}  // namespace
}  // namespace mk::test

#include "game/floor/Factory.h"
#include "game/ui/SoundManager.h"

namespace mk::test {
namespace {

TEST_F(StartupTest, SecondControllerOfAKindDestroysItsOwnObject) {
  Launch();
  Factory* first = Factory::instance;
  ASSERT_NE(first, nullptr);
  Node* extra = runtime->scene().world().AddChild("Factory2");
  extra->Add<Factory>();
  EXPECT_EQ(Factory::instance, first);
  EXPECT_TRUE(extra->destroyed());
  Frames(1);
  EXPECT_EQ(runtime->scene().Find("Factory2"), nullptr);
  EXPECT_EQ(Factory::instance, first) << "freeing the duplicate leaves the slot alone";
}

TEST_F(StartupTest, SlotsAreEmptiedWhenTheGameGoes) {
  Launch();
  EXPECT_NE(SoundManager::instance, nullptr);
  game.reset();
  runtime.reset();
  EXPECT_EQ(SoundManager::instance, nullptr);
  EXPECT_EQ(Factory::instance, nullptr);
}

}  // namespace
}  // namespace mk::test
