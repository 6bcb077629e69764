#include "game/progress/ClsLevelUP.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/floor/Factory.h"
#include "game/progress/ScriptManager.h"
#include "game/state/ClsData.h"
#include "game/defs/Look.h"

namespace mk {

namespace {

// Price of level 1 and the rise per level, per factory; both lines. Factory 4 has no row of
// its own and keeps the base price of 10,000 on both lines.
struct CostRow {
  std::int64_t init1, add1, init2, add2;
};
constexpr std::int64_t kBase = 10000;
constexpr std::array<CostRow, 6> kCosts = {{
    {1000, 1000, 5000, 5000},
    {10000, 10000, 50000, 50000},
    {50000, 50000, 200000, 200000},
    {500000, 500000, 2000000, 200000},  // line 2 rises by a tenth of its first price
    {kBase, kBase, kBase, kBase},
    {1000000, 1000000, 10000000, 10000000},
}};

Factory& Floor() {
  if (!Factory::instance) throw std::runtime_error("the factory list is not in the scene");
  return *Factory::instance;
}

}  // namespace

void LevelUpLine::initSet() {
  Initeffect = 0;
  Addeffect = 1;
  Initcond = kBase;
  Addcond = kBase;
  const int f = ClsData::G_CurrFactoryIdx;
  if (f < 0 || f >= int(kCosts.size())) return;
  const CostRow& row = kCosts[size_t(f)];
  Initcond = Decimal(line_ == 1 ? row.init1 : row.init2);
  Addcond = Decimal(line_ == 1 ? row.add1 : row.add2);
}

void LevelUpLine::GetCurrLevelValue() {
  try {
    // One multiplication instead of NLevel additions: the same exact result, and a damaged
    // level cannot make the loop run for ages.
    CurrCond = Initcond + Addcond * Decimal(NLevel);
    CurrEffect = Initeffect + Addeffect * Decimal(NLevel);
    GetEffect2();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string(ClassName()) + "::InitUp Error=" + e.what(), true, 1);
  }
}

void LevelUpLine::GetOnelevel() {
  CurrCond += Addcond;
  CurrEffect += Addeffect;
}

void LevelUpLine::GetEffect2() { CurrEffect2 = CurrEffect + Addeffect; }

void LevelUpLine::SetValue() {
  style::SetText(txtLevel, "Lvl." + std::to_string(NLevel));
  style::SetText(txtCond, CurrCond.FormatN0() + "(" + CurrEffect.ToString() + "% -> " + CurrEffect2.ToString() + "%)");
}

void LevelUpLine::SetButtonPicture(bool max) {
  if (!btn) return;
  if (Image* img = btn->Get<Image>()) img->picture = max ? maxspr : upspr;
}

void LevelUpLine::Setting() {
  initSet();
  Factory* floor = Factory::instance;
  NLevel = !floor ? -1 : line_ == 1 ? floor->GetLevelUP01() : floor->GetLevelUP02();
  if (NLevel < 0) return;  // the record cannot be read: the line stays as it was
  GetCurrLevelValue();
  SetValue();
  const Decimal rate = CurrEffect / Decimal(100);
  if (line_ == 1) {
    SetButtonPicture(NLevel >= kMaxPictureFrom);
    ClsData::G_IdleIncomeRate = rate;
  } else {
    ClsData::G_ItemSaleRate = rate;
    SetButtonPicture(NLevel >= kMaxPictureFrom);
  }
}

void LevelUpLine::Click() {
  const std::string who = std::string(ClassName()) + "::" + ClickName();
  if (line_ == 1) Com01::ShowLog(who + " Start", true, 2);
  if (NLevel >= kMaxLevel) return;
  if (isWork) {
    Com01::ShowLog(who + " End", true, 2);
    return;
  }
  isWork = true;
  try {
    // A line whose level could not be read has nothing to sell: buying would charge for a
    // level that is never stored.
    if (NLevel < 0 || CurrCond > ClsData::G_Money) {
      isWork = false;
      return;
    }
    Factory& floor = Floor();
    // Every new value first, so a failure charges nothing and changes nothing.
    const Decimal price = CurrCond;
    const Decimal money = ClsData::G_Money - price;
    const Decimal nextCond = CurrCond + Addcond;
    const Decimal nextEffect = CurrEffect + Addeffect;
    const Decimal nextEffect2 = nextEffect + Addeffect;
    const Decimal r = Addeffect / Decimal(100);
    Decimal* recordIdle = nullptr;
    Decimal idle, globalIdle, rate;
    if (line_ == 1) {
      recordIdle = &floor.LstFactoryInfo.at(size_t(ClsData::G_CurrFactoryIdx)).idleIncome;
      idle = *recordIdle + *recordIdle * r;
      globalIdle = ClsData::G_IdleIncome + ClsData::G_IdleIncome * r;
      rate = ClsData::G_IdleIncomeRate + r;
    } else {
      rate = ClsData::G_ItemSaleRate + r;
    }

    NLevel += 1;
    if (line_ == 1) floor.SetLevelUP01(NLevel);
    else floor.SetLevelUP02(NLevel);
    ClsData::G_Money = money;
    CurrCond = nextCond;
    CurrEffect = nextEffect;
    CurrEffect2 = nextEffect2;
    SetValue();
    if (line_ == 1) {
      *recordIdle = idle;
      ClsData::G_IdleIncome = globalIdle;
      ClsData::G_IdleIncomeRate = rate;
    } else {
      ClsData::G_ItemSaleRate = rate;
    }
    isWork = false;
    SetButtonPicture(NLevel >= kMaxPictureFrom);
    Com01::ShowLog(who + " End", true, 2);
  } catch (const std::exception& e) {
    isWork = false;
    Com01::ShowLog(who + " Error=" + e.what(), true, 1);
  }
}

void ClsLevelUP01::Awake() {
  if (ScriptManager::instance) ScriptManager::instance->AddClsLevelUP01ScriptToList(this);
  initSet();
}

ClsLevelUP01::~ClsLevelUP01() {
  if (ScriptManager::instance) ScriptManager::instance->RemoveClsLevelUP01Script(this);
}

void ClsLevelUP02::Awake() {
  if (ScriptManager::instance) ScriptManager::instance->AddClsLevelUP02ScriptToList(this);
  initSet();
}

ClsLevelUP02::~ClsLevelUP02() {
  if (ScriptManager::instance) ScriptManager::instance->RemoveClsLevelUP02Script(this);
}

}  // namespace mk
