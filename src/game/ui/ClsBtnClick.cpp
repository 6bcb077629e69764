#include "game/ui/ClsBtnClick.h"
#include "game/defs/PanelDefs.h"
#include "game/ui/ClsBtnClickParts.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/ItemDefs.h"
#include "game/floor/Factory.h"
#include "game/progress/ScriptManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/SoundManager.h"

namespace mk {

std::function<void()> Handler(void (ClsBtnClick::*handler)()) {
  return [handler] {
    if (ClsBtnClick::main) (ClsBtnClick::main->*handler)();
  };
}

namespace {
template <class T>
T& Need(T* controller, const char* name) {
  if (!controller) throw std::runtime_error(std::string(name) + " is not in the scene");
  return *controller;
}
}  // namespace

void ClsBtnClick::PanStartClick() {
  try {
    if (ClsData::G_UpGradeFlag) return;
    auto& popup = Need(PopupManager::instance, "PopupManager");
    auto& factory = Need(Factory::instance, "Factory");
    auto& help = Need(ClsInfoHelp::instance, "ClsInfoHelp");
    auto& sound = Need(SoundManager::instance, "SoundManager");
    auto& msg = Need(ClsMssage::instance, "ClsMssage");
    auto& script = Need(ScriptManager::instance, "ScriptManager");

    popup.PopUPStart();
    factory.FactoryStart();
    help.BluePrintStart(1);
    FileADLoad();
    popup.MoneyToGold();
    ClsData::G_GameStartFlag = true;
    for (int k : {defs::kPanFactoryList, defs::kPanResearch, defs::kPanHelp, defs::kPanSettings, defs::kPanInfo,
                  defs::kPanMoney})
      popup.pan02Setposition(k, false);
    sound.FileSetting();
    msg.WriteLang();
    factory.FactorySet(ClsData::G_CurrFactoryIdx);
    factory.TopFimage(ClsData::G_CurrFactoryIdx);
    popup.RndCheck();
    factory.FactoryListScript();
    popup.panStartClose();
    help.Btn0202InfoSub2Click(0);
    if (ClsData::G_FirstGame) {
      Btn0202InfoClick();
      Btn02040006Click();
      sound.FileSettingSave();
    }
    help.BluePrintStart(0);
    script.LevelUp01Set();
    script.LevelUp02Set();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::PanStartClick=") + e.what(), true, 1);
  }
}

namespace {

// The thirteen countdowns with their slot entries, the time of writing, then the double-speed
// boost, which came later: an older record ends before it.
const RecordLayout kAdTimerLayout{{{"G_AD01WaitTimeRest", 0, 10, FieldType::Seconds},
                                   {"G_FactoryAD01WaitTimeRest", 10, 10, FieldType::Seconds},
                                   {"G_Factory01TimeRest", 20, 10, FieldType::Seconds},
                                   {"G_Factory01FIdx", 30, 4, FieldType::Int, 0, defs::kFactoryCount - 1},
                                   {"G_Factory01RestCount", 34, 1},
                                   {"G_RNDAD01WaitTimeRest", 35, 10, FieldType::Seconds},
                                   {"G_RND01TimeRest", 45, 10, FieldType::Seconds},
                                   {"G_RND01ItemIdx", 55, 4, FieldType::Int, 0, defs::kItemCount - 1},
                                   {"G_RND01RestCount", 59, 1},
                                   {"G_RNDAD02WaitTimeRest", 60, 10, FieldType::Seconds},
                                   {"G_RND02TimeRest", 70, 10, FieldType::Seconds},
                                   {"G_RND02ItemIdx", 80, 4, FieldType::Int, 0, defs::kItemCount - 1},
                                   {"G_RND02RestCount", 84, 1},
                                   {"G_RNDAD03WaitTimeRest", 85, 10, FieldType::Seconds},
                                   {"G_RND03TimeRest", 95, 10, FieldType::Seconds},
                                   {"G_RND03ItemIdx", 105, 4, FieldType::Int, 0, defs::kItemCount - 1},
                                   {"G_RND03RestCount", 109, 1},
                                   {"G_DoubleAD01WaitTimeRest", 110, 10, FieldType::Seconds},
                                   {"G_DoubleAD01TimeRest", 120, 10, FieldType::Seconds},
                                   {"time of writing", 130, 14, FieldType::Digits},
                                   {"G_DoubleAD02WaitTimeRest", 144, 10, FieldType::Seconds},
                                   {"G_DoubleAD02TimeRest", 154, 10, FieldType::Seconds}},
                                  144, 164, 16};
constexpr size_t kWrittenAt = 19;

}  // namespace

void ClsBtnClick::FileADLoad() {
  using D = ClsData;
  // The thirteen countdowns that the time away is taken off.
  float* const countdowns[] = {&D::G_AD01WaitTimeRest,        &D::G_DoubleAD01WaitTimeRest, &D::G_DoubleAD01TimeRest,
                               &D::G_DoubleAD02WaitTimeRest,  &D::G_DoubleAD02TimeRest,     &D::G_FactoryAD01WaitTimeRest,
                               &D::G_Factory01TimeRest,       &D::G_RNDAD01WaitTimeRest,    &D::G_RND01TimeRest,
                               &D::G_RNDAD02WaitTimeRest,     &D::G_RND02TimeRest,          &D::G_RNDAD03WaitTimeRest,
                               &D::G_RND03TimeRest};
  // The fields in record order; the time of writing is not one of them.
  float* const seconds[] = {&D::G_AD01WaitTimeRest,    &D::G_FactoryAD01WaitTimeRest, &D::G_Factory01TimeRest,
                            &D::G_RNDAD01WaitTimeRest, &D::G_RND01TimeRest,           &D::G_RNDAD02WaitTimeRest,
                            &D::G_RND02TimeRest,       &D::G_RNDAD03WaitTimeRest,     &D::G_RND03TimeRest,
                            &D::G_DoubleAD01WaitTimeRest, &D::G_DoubleAD01TimeRest,   &D::G_DoubleAD02WaitTimeRest,
                            &D::G_DoubleAD02TimeRest};
  const size_t secondsField[] = {0, 1, 2, 5, 6, 9, 10, 13, 14, 17, 18, 20, 21};
  int* const entries[] = {&D::G_Factory01FIdx, &D::G_Factory01RestCount, &D::G_RND01ItemIdx, &D::G_RND01RestCount,
                          &D::G_RND02ItemIdx,  &D::G_RND02RestCount,     &D::G_RND03ItemIdx, &D::G_RND03RestCount};
  const size_t entryField[] = {3, 4, 7, 8, 11, 12, 15, 16};
  try {
    SaveReader file(D::G_RootPAthpersistentDataPath + savefile::kAdTimer, kAdTimerLayout);
    // A new game (or a file of which nothing can be read): every boost is available at once,
    // no research runs, nothing is being built.
    auto newGame = [&] {
      for (float* f : countdowns) *f = 0;
      for (int* i : entries) *i = 0;
    };
    if (!file.exists()) return newGame();
    const Record* chosen = file.SingleRecord();
    if (!chosen) {
      newGame();
      file.Finish("ClsStart::ReadFileAD=", "no boost, research or construction is counting down");
      return;
    }
    Record r = *chosen;
    // A field an older record ends before keeps its value; a damaged one is as in a new game.
    for (size_t k = 0; k < std::size(seconds); ++k)
      if (r.Present(secondsField[k])) *seconds[k] = r.Seconds(secondsField[k], 0.f);
    for (size_t k = 0; k < std::size(entries); ++k)
      if (r.Present(entryField[k])) *entries[k] = r.Int(entryField[k], 0);

    const std::string saved = r.Digits(kWrittenAt, "");
    std::optional<LocalDateTime> then;
    if (!saved.empty()) {
      const std::string savedIso = saved.substr(0, 4) + "-" + saved.substr(4, 2) + "-" + saved.substr(6, 2) + " " +
                                   saved.substr(8, 2) + ":" + saved.substr(10, 2) + ":" + saved.substr(12, 2);
      then = LocalDateTime::Parse(savedIso);
      if (!then) file.Damage(r, kWrittenAt, "is not a date and time");
    }
    file.Finish("ClsStart::ReadFileAD=", "damaged countdowns are 0 and the time away is not counted");
    if (!then) return;
    const std::optional<LocalDateTime> now = LocalDateTime::Parse(Engine::Now().Iso());
    if (!now) throw RecordError("the local time " + Engine::Now().Iso() + " is not a date and time");
    // Negative when the device clock was set back: the countdowns then grow.
    const double away = now->SecondsSince(*then);
    for (float* f : countdowns) *f = std::max(0.f, static_cast<float>(*f - away));
    if (Factory::instance) Factory::instance->CalGameStartidleIncome(static_cast<float>(away));
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsStart::ReadFileAD=") + e.what(), true, 1);
  }
}

namespace clicks {

namespace {
template <class T>
T& Slot(const char* name) {
  if (!T::instance) throw std::runtime_error(std::string(name) + " is not in the scene");
  return *T::instance;
}
}  // namespace

PopupManager& Panels() { return Slot<PopupManager>("PopupManager"); }
ClsDelegateData& Hub() { return Slot<ClsDelegateData>("ClsDelegateData"); }
Factory& Floor() { return Slot<Factory>("Factory"); }

bool FloorEditing() { return ClsData::G_GameMode >= 1 && ClsData::G_GameMode <= 3; }

void OpenMoneyPanel(ClsBtnClick& buttons, int level, const std::function<void(PopupManager&)>& show) {
  if (ClsData::G_LevelMode == level) {
    buttons.BtnMoneyCancel();
    return;
  }
  if (FloorEditing()) return;
  PopupManager& pm = Panels();
  if (ClsData::G_CurrCellIdx != -1) Hub().BefSelectCellCancel();
  buttons.BtnMoneyCancel01();
  show(pm);
  pm.pan02Setposition(defs::kPanMenu, true);
  ClsData::G_LevelMode = level;
  ClsData::G_PopUpFlag = true;
}

}  // namespace clicks

}  // namespace mk
