#include "game/floor/Factory.h"

#include <cstdint>
#include <exception>

#include "game/state/ClsData.h"
#include "game/state/Com01.h"

namespace mk {

// ---- Factory list ----

void Factory::FactoryStart() {
  // The factory list file comes with the factory list; until then every start is a fresh list.
  InitFactoryListData();
}

void Factory::InitFactoryListData() {
  static const char* const kNames[4][6] = {
      {"DRILL", "BICYCLE", "COOLER", "COMPUTER", "CAR", "COMPLEX"},
      {"드릴", "자전거", "에어컨", "컴퓨터", "자동차", "COMPLEX"},
      {"ドリル", "自転車", "クーラー", "コンピュータ", "自動車", "COMPLEX"},
      {"演练", "自行车", "散热器", "计算机", "汽车", "COMPLEX"},
  };
  struct Row {
    int rows, cols, state;
    float rTime;
    Decimal rPrice;
  };
  static const Row kRows[6] = {
      {8, 10, 3, 0, Decimal(0)},
      {14, 11, 0, 3600, Decimal(1000000)},
      {15, 16, 0, 7200, Decimal(20000000)},
      {14, 25, 0, 25200, Decimal(150000000)},
      {15, 33, 0, 54000, Decimal(std::int64_t{2000000000})},
      {20, 33, 0, 86400, Decimal(std::int64_t{20000000000})},
  };
  const int lang = ClsData::G_LangSelect >= 0 && ClsData::G_LangSelect <= 3 ? ClsData::G_LangSelect : 0;
  LstFactoryInfo.clear();
  for (int i = 0; i < 6; ++i) {
    const Row& r = kRows[i];
    LstFactoryInfo.emplace_back(i, kNames[lang][i], r.rows, r.cols, r.state, r.rTime, r.rTime, r.rPrice, Decimal(0),
                                Decimal(0), 0.f, 0, 0);
  }
}

void Factory::FactoryReset() {
  for (ClsFactory& f : LstFactoryInfo) f.playTime = 0;
}

void Factory::TopFimage(int) {}

void Factory::FactoryListScript() {}

void Factory::FactoryListScriptCommon() {}

bool Factory::FileFactoryListLoad() { return false; }
void Factory::FileFactoryListSave() {}
void Factory::NextFactoryListsetting(int, int) {}
void Factory::setFactoryListBtn() {}
void Factory::SettingCommon(int, int, bool) {}
void Factory::btnClickStart() {}
void Factory::CalCheckTime() {}
int Factory::GetFactoryState(int) { return 0; }
std::string Factory::Timedisplay(float) { return ""; }
std::string Factory::FMsg() { return " "; }
void Factory::CalGameStartidleIncome(float) {}
int Factory::GetLevelUP01() { return -1; }
int Factory::GetLevelUP02() { return -1; }
void Factory::SetLevelUP01(int) {}
void Factory::SetLevelUP02(int) {}

}  // namespace mk
