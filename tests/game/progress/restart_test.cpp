// The restart of the whole game from the restart popup: files, money and countdowns, the floor
// rebuilt from the built-in layout, and what the factory list keeps.

#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/progress/FactoryBtn.h"
#include "game/state/IncomeHistory.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "game/ui/Screen.h"
#include "platform/files.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class Restart : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    f = Factory::instance;
    ASSERT_NE(f, nullptr);
    // A game well under way: two factories built, the third being built, the second open.
    for (int i : {1, 2}) f->LstFactoryInfo[size_t(i)].state = 3;
    f->LstFactoryInfo[3].state = 2;
    f->LstFactoryInfo[1].LevelUP01 = 4;
    f->LstFactoryInfo[1].playTime = 500;
    f->LstFactoryInfo[1].idleIncome = 800;
    ClsData::G_Factory01FIdx = 3;
    ClsData::G_Factory01TimeRest = 9000;
    FactoryBtn::main->FClickRun(1);
    Frames(61);
    ASSERT_EQ(ClsData::G_CurrFactoryIdx, 1);
    ASSERT_EQ(f->LstClsCellInfo.size(), 154u);
    f->LstClsCellInfo[5].CellKind = Factory::kBelt;  // something of this floor to lose
    f->FileFactorySave(1);
    for (int i = 0; i <= 7; ++i) files::Append(Path(savefile::CellFile(i)), "");
    for (const char* name : {savefile::kFactoryList, savefile::kGameInfo, savefile::kAdTimer,
                             savefile::kResearchList, savefile::kSettings})
      files::Append(Path(name), "");
    ClsData::G_Money = 5000000;
    ClsData::G_Gold = 7;
    ClsData::G_GetIdleMoney = 300;
    ClsData::G_IdleIncome = 40;
    ClsData::G_AD01WaitTimeRest = 100;
    ClsData::G_RND02ItemIdx = 12;
    ClsData::G_RND02TimeRest = 50;
    ClsData::G_DoubleAD01TimeRest = 3000;
  }
  std::string Path(const std::string& name) const { return ClsData::G_RootPAthpersistentDataPath + name; }
  Node& N(const std::string& name) { return *runtime->scene().canvas().FindChild(name); }

  // The restart question and its OK, as the settings ask it.
  void ConfirmRestart() {
    PopupManager::instance->CommonPopup03(20, ClsData::G_Lang_S.at(22));
    Tap("FactoryBtn.GameRestartClick");
  }

  Factory* f = nullptr;
};

TEST_F(Restart, DeletesTheProgressFilesButTheSettingsAndTheFirstFloor) {
  IncomeHistory::RecordMinute({Decimal(5), Decimal(7)});
  IncomeHistory::Save();
  ASSERT_TRUE(files::Exists(Path(savefile::kIncomeHistory)));
  ConfirmRestart();
  EXPECT_FALSE(files::Exists(Path(savefile::kIncomeHistory))) << "the history was the old game's";
  EXPECT_TRUE(IncomeHistory::points[0].empty());
  for (int i = 1; i <= 7; ++i) EXPECT_FALSE(files::Exists(Path(savefile::CellFile(i)))) << i;
  for (const char* name : {savefile::kFactoryList, savefile::kGameInfo, savefile::kAdTimer})
    EXPECT_FALSE(files::Exists(Path(name))) << name;
  // The research starts over and writes its list anew: the old (empty) file is gone.
  const std::string research = Path(savefile::kResearchList);
  EXPECT_TRUE(!files::Exists(research) || !files::ReadLines(research).empty());
  EXPECT_TRUE(files::Exists(Path(savefile::kSettings)));
  EXPECT_TRUE(files::Exists(Path(savefile::CellFile(0))));
}

TEST_F(Restart, StartsOverWithTheMoneyOfANewGameInFactoryZero) {
  ConfirmRestart();
  EXPECT_EQ(ClsData::G_Money, Decimal(100000));
  EXPECT_EQ(ClsData::G_Gold, Decimal(0));
  EXPECT_EQ(ClsData::G_GetIdleMoney, Decimal(0));
  EXPECT_EQ(ClsData::G_IdleIncome, Decimal(0));
  EXPECT_EQ(ClsData::G_AD01WaitTimeRest, 0.f);
  EXPECT_EQ(ClsData::G_RND02ItemIdx, 0);
  EXPECT_NEAR(ClsData::G_RND02TimeRest, 600, 1);
  EXPECT_EQ(ClsData::G_DoubleAD01TimeRest, 0.f);
  EXPECT_EQ(ClsData::G_CurrFactoryIdx, 0);
  EXPECT_EQ(N("imgPopupCom03").position, screen::kPopupClosed);
  EXPECT_EQ(N("FactorySelImageTop").Get<Image>()->picture, "factory.0");
  EXPECT_EQ(f->LstFactoryInfo[1].playTime, 0.f);
}

TEST_F(Restart, FloorIsTheBuiltInLayoutASecondLaterWithTheListsReady) {
  ConfirmRestart();
  EXPECT_EQ(f->LstClsCellInfo.size(), 154u) << "the floor is rebuilt a second later";
  Frames(61);
  ASSERT_EQ(f->LstClsCellInfo.size(), size_t(Factory::kBuiltInLines));
  const auto file = SaveFile::Read(Factory::CellFilePath(0)).value_or(std::vector<std::string>{});
  ASSERT_EQ(file.size(), size_t(Factory::kBuiltInLines));
  for (int k = 0; k < Factory::kBuiltInLines; ++k) EXPECT_EQ(file[size_t(k)], Factory::kBuiltInLayout[k]);
  const struct {
    const char* name;
    float y;
  } lists[] = {{"panPopup02", 330}, {"panPopup03", 600}, {"panPopup04", 600}};
  for (const auto& l : lists) {
    EXPECT_FALSE(N(l.name).active) << l.name;
    EXPECT_EQ(N(l.name).position, Vec2(0, l.y)) << l.name;
  }
  // The material and separator lists are offered again for factory 0.
  for (const char* list : {"m_BaseItemList00", "m_SeperatorItemList"}) {
    size_t buttons = 0;
    for (const auto& c : N(list).children()) buttons += !c->destroyed() && c->name.rfind("BaseItem.btnClick.", 0) == 0;
    EXPECT_GT(buttons, 0u) << list;
  }
  EXPECT_TRUE(N("pan020400").active);
  EXPECT_EQ(ClsData::G_LevelMode, 100);
}

TEST_F(Restart, FactoriesStayBuiltWithEmptyFloorsAndTheConstructionGoesOn) {
  ConfirmRestart();
  Frames(61);
  EXPECT_EQ(f->LstFactoryInfo[1].state, 3);
  EXPECT_EQ(f->LstFactoryInfo[2].state, 3);
  EXPECT_EQ(f->LstFactoryInfo[3].state, 2);
  EXPECT_EQ(f->LstFactoryInfo[1].LevelUP01, 4);
  EXPECT_EQ(ClsData::G_Factory01FIdx, 3) << "the construction under way keeps counting";
  EXPECT_LT(ClsData::G_Factory01TimeRest, 600.f);

  FactoryBtn::main->FClickRun(1);
  Frames(61);
  ASSERT_EQ(f->LstClsCellInfo.size(), 154u);
  for (const Factory::ClsCell& c : f->LstClsCellInfo) EXPECT_EQ(c.CellKind, Factory::kEmptyCell);
}

TEST_F(Restart, SecondConfirmDuringTheRebuildIsIgnored) {
  ConfirmRestart();
  ClsData::G_Money = 123;
  FactoryBtn::main->GameRestartClick();
  EXPECT_EQ(ClsData::G_Money, Decimal(123));
  Frames(61);
  EXPECT_EQ(f->LstClsCellInfo.size(), size_t(Factory::kBuiltInLines));
}

}  // namespace
}  // namespace mk::test
