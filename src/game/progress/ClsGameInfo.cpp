/*
 * Runs the game's clock: a coroutine that wakes every 0.2 seconds and, once the start flag is set,
 * goes through its steps in a fixed order. The steps share their state through the static fields
 * of ClsData and the record of the open factory, so countdowns and income changed by one step are
 * what a later one displays or saves. Elapsed time comes from game-time marks that stay at -1
 * until a step's first run, which only sets them. CalSaveTime collects that time in three
 * accumulators, and their overflow drives the play clocks, the saves and the per-minute income.
 */
#include "game/progress/ClsGameInfo.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "game/catalog/PopupManager.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/TextIds.h"
#include "game/floor/Factory.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveRecords.h"
#include "game/state/Duration.h"
#include "game/state/IncomeHistory.h"
#include "game/state/LangText.h"
#include "game/state/Presenter.h"
#include "platform/random.h"

namespace mk {

namespace {

// Accepts a null node, so callers need not check which widgets the screen has. The text is
// assigned only when it differs, which spares unchanged labels a write on each of the five runs a
// second.
void SetWidgetText(Node* n, const std::string& s) {
  if (!n) return;
  if (Text* t = n->Get<Text>(); t && t->text != s) t->text = s;
}

// A running countdown loses dt and stops at 0; one that has expired stays there.
void CountDown(float& rest, double dt) {
  // With 0.1 left and a dt of 0.2 the result is 0, not -0.1, so "greater than 0" keeps meaning
  // "still running" for the fill bar and the saved fields.
  if (rest > 0) rest = std::max(0.f, static_cast<float>(rest - dt));
}

// The open factory's record, or null while the list does not hold it.
Factory::ClsFactory* OpenFactory() {
  Factory* f = Factory::instance;
  const int idx = ClsData::G_CurrFactoryIdx;
  if (!f || idx < 0 || static_cast<size_t>(idx) >= f->LstFactoryInfo.size()) return nullptr;
  return &f->LstFactoryInfo[static_cast<size_t>(idx)];
}


}  // namespace

void ClsGameInfo::Start() {
  FindWidgets();
  IncomeHistory::Load();
  // A resume that arrives before any pause measures its time away from this mark, so it needs a
  // valid value from the start.
  pauset1 = Engine::Now();
  if (Engine::runtime) {
    // Through the slot: the handlers outlive the clock in the runtime's lists.
    Engine::runtime->onPause.push_back([](bool paused) {
      // The lambda captures nothing and looks main up on each call; the destructor clears main, so
      // a late event finds null instead of a destroyed clock.
      if (main) main->OnApplicationPause(paused);
    });
    Engine::runtime->onQuit.push_back([] {
      if (main) main->OnApplicationQuit();
    });
  }
  // Comes last because the routine's steps use the widgets and the income history prepared above.
  Engine::scheduler().Start(IfnoCheck(), node);
}

void ClsGameInfo::FindWidgets() {
  const Scene& scene = Engine::scene();
  struct Slot {
    // A reference to the member pointer, so the loop below writes the found node straight into the
    // clock's own field.
    Node*& node;
    const char* name;
  };
  const Slot slots[] = {
      {Txt0202DoubleTime, "Txt0202DoubleTime"},
      {TxDRest2, "TxDRest2"},
      {Txt0202DoubleSpeedTime, "Txt0202DoubleSpeedTime"},
      {TxDRestSpeed2, "TxDRestSpeed2"},
      {AdBoosterObjSub, "AdBoosterObjSub"},
      {AdBoosterTime, "AdBoosterTime"},
      {AdBoosterTimeMenu, "AdBoosterTimeMenu"},
      {TxtMoney, "TxtMoney"},
      {TxtFactoryName, "TxtFactoryName"},
      {TxtIdleMoney, "TxtIdleMoney"},
      {TxtIdleMoney2, "TxtIdleMoney2"},
      {TxtIdleMoneyTop, "TxtIdleMoneyTop"},
      {TxtUserID, "TxtUserID"},
      {TxtTotPlayTime, "TxtTotPlayTime"},
      {TxtCurrPlayTime, "TxtCurrPlayTime"},
      {TxtFactoryPlayTime, "TxtFactoryPlayTime"},
      {TxtLevelUP1, "TxtLevelUP1"},
      {TxtLevelUP2, "TxtLevelUP2"},
      {CellSub1Qty, "CellSub1Qty"},
      {CellSub2Qty, "CellSub2Qty"},
      {CellSub3Qty, "CellSub3Qty"},
  };
  for (const Slot& s : slots) s.node = scene.Find(s.name);
}

Routine ClsGameInfo::IfnoCheck() {
  for (;;) {
    co_await Wait(0.2f);
    SaveFile::Poll();  // what the save writer has to say reaches the log here
    // Until the flag is set the time marks stay at -1, so time spent before the start is counted
    // neither as play nor against the countdowns.
    if (ClsData::G_GameStartFlag) {
      EscMode();
      // Runs ahead of the texts and the saves, so SetText, FileADSave and SetAdboost all work with
      // countdowns already reduced for this run.
      CalCheckAD();
      SetText();
      CalSaveTime();
      SetAdboost();
      CheckPopupCommon();
    }
    // Tested after the steps, so a run under way is completed before the routine ends.
    if (isDie) co_return;
  }
}

// The key is latched by the runtime until taken, so a press between two runs is not lost;
// each press walks back one level.
void ClsGameInfo::EscMode() {
  try {
    if (Engine::runtime->input().TakeBack()) Presenter::Get().Back();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsInfoHelp::Update Error=") + e.what(), true, 1);
  }
}

void ClsGameInfo::CalCheckAD() {
  try {
    const double now = Engine::time();
    // The first run has no earlier mark to measure from; it sets one and takes nothing off the
    // countdowns.
    if (AdTime1 == -1) {
      AdTime1 = AdTime2 = now;
      return;
    }
    const double dt = now - AdTime1;
    AdTime1 = AdTime2 = now;
    using D = ClsData;
    // These boost timers run regardless of any slot, unlike the groups below, whose ad wait
    // freezes together with its slot.
    for (float* rest : {&D::G_AD01WaitTimeRest, &D::G_DoubleAD01WaitTimeRest, &D::G_DoubleAD02WaitTimeRest,
                        &D::G_DoubleAD01TimeRest, &D::G_DoubleAD02TimeRest})
      CountDown(*rest, dt);
    // A construction and a research slot count down only while they are in use.
    if (D::G_Factory01FIdx > 0) {
      CountDown(D::G_FactoryAD01WaitTimeRest, dt);
      CountDown(D::G_Factory01TimeRest, dt);
    }
    if (D::G_RND01ItemIdx > 0) {
      CountDown(D::G_RNDAD01WaitTimeRest, dt);
      CountDown(D::G_RND01TimeRest, dt);
    }
    if (D::G_RND02ItemIdx > 0) {
      CountDown(D::G_RNDAD02WaitTimeRest, dt);
      CountDown(D::G_RND02TimeRest, dt);
    }
    if (D::G_RND03ItemIdx > 0) {
      CountDown(D::G_RNDAD03WaitTimeRest, dt);
      CountDown(D::G_RND03TimeRest, dt);
    }
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::CalNemoWait Error=") + e.what(), true, 1);
  }
}

void ClsGameInfo::SetText() {
  try {
    using D = ClsData;
    SetWidgetText(TxtMoney, D::G_Money.FormatN0());
    // Null while no factory is open; the texts that depend on it are then blanked rather than left
    // showing old values.
    const Factory::ClsFactory* open = OpenFactory();
    SetWidgetText(TxtIdleMoney, open ? open->idleIncome.FormatN0() + "/M" : std::string());
    SetWidgetText(TxtIdleMoneyTop, open ? open->idleIncome.FormatN0() + "/M" : std::string());
    SetWidgetText(TxtIdleMoney2, open ? open->idleIncome2.FormatN0() + "/M" : std::string());
    const std::string factoryTime = open ? Timedisplay(open->playTime) : std::string();
    SetWidgetText(TxtFactoryName, open ? open->name + " " + factoryTime : std::string());
    SetWidgetText(TxtUserID, D::G_UserID);
    SetWidgetText(TxtTotPlayTime, Lang(text::kTotalGameTime) + " " + Timedisplay(D::G_GameTotPlayTime));
    SetWidgetText(TxtCurrPlayTime, Timedisplay(D::G_GameCurrPlayTime));
    SetWidgetText(TxtFactoryPlayTime, Lang(text::kFactoryUptime) + factoryTime);
    // The rates are fractions: 1.5 is shown as 150%.
    SetWidgetText(TxtLevelUP1, (D::G_IdleIncomeRate * Decimal(100)).FormatN0() + "%");
    SetWidgetText(TxtLevelUP2, (D::G_ItemSaleRate * Decimal(100)).FormatN0() + "%");
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::SetText Error=") + e.what(), true, 1);
  }
}

void ClsGameInfo::CalSaveTime() {
  try {
    using D = ClsData;
    const double now = Engine::time();
    // OnApplicationPause relies on this same -1 to tell that no interval has begun yet.
    if (Savet1 == -1) {
      Savet1 = Savet2 = now;
      return;
    }
    Savet2 = now;
    const double dt = Savet2 - Savet1;
    if (D::G_CommonPopupTime > 0) D::G_CommonPopupTime -= static_cast<float>(dt);  // may end below 0
    Savet1 = Savet2;
    Savetime01 += static_cast<float>(dt);
    Savetime10 += static_cast<float>(dt);
    Savetime60 += static_cast<float>(dt);

    // One second per run at most: a long frame catches up over the next runs.
    if (Savetime01 > 1) {
      // Subtracting 1 instead of resetting keeps the remainder. After a long frame 3.1 becomes
      // 2.1, the next run makes it 2.3 and then 1.3, so no second is lost.
      Savetime01 -= 1;
      D::G_GameTotPlayTime += 1;
      D::G_GameCurrPlayTime += 1;
      if (Factory::ClsFactory* open = OpenFactory()) open->playTime += 1;
      RunSaveTime01();
    }

    if (Savetime10 > 10) {
      Savetime10 -= 10;
      // Raised before FileGameInfoSave below, which writes the maximum into the same record as the
      // money.
      if (D::G_MoneyMax < D::G_Money) D::G_MoneyMax = D::G_Money;
      RunMsgTime01();
      FileGameInfoSave();
      FileADSave();
    }

    if (Savetime60 > 60) {
      SaveGold += 1;
      Savetime60 -= 60;
      Factory* floor = Factory::instance;
      const int openIdx = D::G_CurrFactoryIdx;
      // The idle income a factory earns at least once the next factory is open to build.
      if (const defs::FactoryDef* f = defs::Factory(openIdx); floor && f) {
        // Index of the factory whose state decides whether the minimum applies; a negative index
        // or one beyond the list leaves the income as it is.
        const int tested = f->minimumIdleAfter;
        const auto& list = floor->LstFactoryInfo;
        if (tested >= 0 && static_cast<size_t>(tested) < list.size() &&
            list[static_cast<size_t>(tested)].state >= 1 && D::G_IdleIncome < Decimal(f->minimumIdle))
          D::G_IdleIncome = Decimal(f->minimumIdle);
      }
      if (Factory::ClsFactory* open = OpenFactory()) {
        // The running totals are zeroed right after this copy, so the record holds one minute's
        // income, the figure SetText shows with "/M".
        open->idleIncome = D::G_IdleIncome;
        open->idleIncome2 = D::G_IdleIncome2;
      }
      D::G_IdleIncome = 0;
      D::G_IdleIncome2 = 0;
      if (floor) {
        // Collected after the open factory's record was updated, so the history includes the
        // minute just ended.
        std::vector<Decimal> incomes;
        for (const auto& f : floor->LstFactoryInfo) incomes.push_back(f.idleIncome);
        IncomeHistory::RecordMinute(incomes);
      }
      // The factories that are not open earn their per-minute income meanwhile.
      if (floor) {
        Decimal others = 0;
        // The open factory is left out: with incomes of 100, 50 and 20 and index 1 open, 120 is
        // added. The others keep the rate stored in their last minute as the open one.
        for (size_t i = 0; i < floor->LstFactoryInfo.size(); ++i)
          if (static_cast<int>(i) != openIdx) others += floor->LstFactoryInfo[i].idleIncome;
        D::G_Money += others;
      }
      // The counter passes 10 on the eleventh minute tick, which checks the money achievement and
      // starts the count again.
      if (SaveGold > 10) {
        SaveGold = 0;
        if (GameGoogleManager::instance) GameGoogleManager::instance->UnlockAchievementMoney();
      }
    }
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::CalSaveTime Error=") + e.what(), true, 1);
  }
}

void ClsGameInfo::RunSaveTime01() {
  const int cell = ClsData::G_CurrCellIdx;
  Factory* floor = Factory::instance;
  PopupManager* catalog = PopupManager::instance;
  if (cell < 0 || !floor || !catalog) return;  // no cell selected
  const int product = floor->GetCellKind6OutItem();
  // Without a product the method leaves the three counters showing what they had.
  if (product <= 0) return;
  // Entries that stay 0 mean the product has no such material, and their counters are blanked
  // below.
  int materials[3] = {0, 0, 0};
  catalog->GetGameInfoProductSubItem(product, materials[0], materials[1], materials[2]);
  Node* counters[3] = {CellSub1Qty, CellSub2Qty, CellSub3Qty};
  for (int i = 0; i < 3; ++i)
    SetWidgetText(counters[i], materials[i] <= 0 ? std::string() : floor->GetCellItemQty(cell, materials[i]));
}

void ClsGameInfo::RunMsgTime01() {
  if (ClsData::G_MsgFlag != 3) return;  // a message is still running
  const std::optional<std::string> hint = HintText(Random::Int(0, 199));
  if (hint) Presenter::Get().ShowHint(*hint);
}

// 70 of the 200 draws show a hint.
std::optional<std::string> ClsGameInfo::HintText(int r) {
  // The bounds rise, so each test needs only its upper limit: a draw of 47 fails the test for 45
  // and lands in the band below 50, which has 5 of the 200 draws, or 2.5%.
  if (r < 0) return std::nullopt;
  if (r < 10) return Lang(text::kLeaderboardTip);
  if (r < 20) return Lang(text::kComplexMakesEverything);
  if (r < 30) return Lang(text::kIncomeWhileAway);
  if (r < 40) return Lang(text::kProduceStepSell);
  if (r < 45) return Lang(text::kAdDoublesIncomeFor3Hours);
  if (r < 50) {
    // Without the catalog there is no amount to put in place of "@@@", so no hint is shown rather
    // than the raw placeholder.
    if (!PopupManager::instance) return std::nullopt;
    return ReplaceAll(Lang(text::kAdPaysAmount), "@@@", PopupManager::instance->GetADMoney().PlainDigits());
  }
  if (r < 55) return Lang(text::kBoostShortensResearch);
  if (r < 60) return Lang(text::kBoostBuildsFactory);
  if (r < 90) return std::nullopt;
  if (r < 100) {
    if (!Factory::instance) return std::nullopt;
    return Factory::instance->FMsg();
  }
  return std::nullopt;
}

void ClsGameInfo::SetAdboost() {
  try {
    using D = ClsData;
    if (Image* bar = AdBoosterObjSub ? AdBoosterObjSub->Get<Image>() : nullptr) {
      // Full right after the boost was taken, empty once it is available again.
      float fill = 0;
      // The total must be above 0 because it is the divisor. With 300 of 1200 seconds left the bar
      // is a quarter full, and a rest longer than the total is capped at 1.
      if (D::G_AD01WaitTime > 0 && D::G_AD01WaitTimeRest > 0)
        fill = std::min(1.f, D::G_AD01WaitTimeRest / D::G_AD01WaitTime);
      bar->fillAmount = fill;
    }
    const std::string wait = Timedisplay(D::G_AD01WaitTimeRest);
    SetWidgetText(AdBoosterTime, wait);
    SetWidgetText(AdBoosterTimeMenu, wait);
    const std::string doubleIncome = Timedisplay(D::G_DoubleAD01TimeRest);
    SetWidgetText(Txt0202DoubleTime, doubleIncome);
    SetWidgetText(TxDRest2, doubleIncome);
    const std::string doubleSpeed = Timedisplay(D::G_DoubleAD02TimeRest);
    SetWidgetText(Txt0202DoubleSpeedTime, doubleSpeed);
    SetWidgetText(TxDRestSpeed2, doubleSpeed);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::SetAdboost Error=") + e.what(), true, 1);
  }
}

// The letters stay D, H, M and S in every language.
std::string ClsGameInfo::Timedisplay(float time) { return DurationText(time); }

}  // namespace mk
