#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsBtnClickParts.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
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
    for (int k : {1, 4, 6, 7, 8, 9}) popup.pan02Setposition(k, false);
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

void ClsBtnClick::FileADLoad() {
  using D = ClsData;
  // The thirteen countdowns that the time away is taken off.
  float* const countdowns[] = {&D::G_AD01WaitTimeRest,        &D::G_DoubleAD01WaitTimeRest, &D::G_DoubleAD01TimeRest,
                               &D::G_DoubleAD02WaitTimeRest,  &D::G_DoubleAD02TimeRest,     &D::G_FactoryAD01WaitTimeRest,
                               &D::G_Factory01TimeRest,       &D::G_RNDAD01WaitTimeRest,    &D::G_RND01TimeRest,
                               &D::G_RNDAD02WaitTimeRest,     &D::G_RND02TimeRest,          &D::G_RNDAD03WaitTimeRest,
                               &D::G_RND03TimeRest};
  try {
    const std::optional<std::vector<std::string>> lines =
        SaveFile::Read(D::G_RootPAthpersistentDataPath + savefile::kAdTimer);
    if (!lines) {
      // A new game: every boost is available at once, no research runs, nothing is being built.
      for (float* f : countdowns) *f = 0;
      for (int* i : {&D::G_RND01ItemIdx, &D::G_RND02ItemIdx, &D::G_RND03ItemIdx, &D::G_RND01RestCount,
                     &D::G_RND02RestCount, &D::G_RND03RestCount, &D::G_Factory01FIdx, &D::G_Factory01RestCount})
        *i = 0;
      return;
    }
    std::string saved;
    for (const std::string& line : *lines) {
      // Each field is kept the moment it is read: a line that fails midway keeps the earlier ones.
      D::G_AD01WaitTimeRest = CutFloat(line, 0, 10);
      D::G_FactoryAD01WaitTimeRest = CutFloat(line, 10, 10);
      D::G_Factory01TimeRest = CutFloat(line, 20, 10);
      D::G_Factory01FIdx = CutInt(line, 30, 4);
      D::G_Factory01RestCount = CutInt(line, 34, 1);
      D::G_RNDAD01WaitTimeRest = CutFloat(line, 35, 10);
      D::G_RND01TimeRest = CutFloat(line, 45, 10);
      D::G_RND01ItemIdx = CutInt(line, 55, 4);
      D::G_RND01RestCount = CutInt(line, 59, 1);
      D::G_RNDAD02WaitTimeRest = CutFloat(line, 60, 10);
      D::G_RND02TimeRest = CutFloat(line, 70, 10);
      D::G_RND02ItemIdx = CutInt(line, 80, 4);
      D::G_RND02RestCount = CutInt(line, 84, 1);
      D::G_RNDAD03WaitTimeRest = CutFloat(line, 85, 10);
      D::G_RND03TimeRest = CutFloat(line, 95, 10);
      D::G_RND03ItemIdx = CutInt(line, 105, 4);
      D::G_RND03RestCount = CutInt(line, 109, 1);
      D::G_DoubleAD01WaitTimeRest = CutFloat(line, 110, 10);
      D::G_DoubleAD01TimeRest = CutFloat(line, 120, 10);
      if (line.size() < 144)
        throw RecordError("the time of writing is past the end of a line of " + std::to_string(line.size()) +
                          " characters");
      saved = line.substr(130, 14);
      // The double-speed boost came later; an older record ends before it.
      if (line.size() >= 146) {
        D::G_DoubleAD02WaitTimeRest = CutFloat(line, 144, 10);
        D::G_DoubleAD02TimeRest = CutFloat(line, 154, 10);
      }
    }
    if (saved.empty()) return;

    const std::string savedIso = saved.substr(0, 4) + "-" + saved.substr(4, 2) + "-" + saved.substr(6, 2) + " " +
                                 saved.substr(8, 2) + ":" + saved.substr(10, 2) + ":" + saved.substr(12, 2);
    const std::optional<LocalDateTime> then = LocalDateTime::Parse(savedIso);
    const std::optional<LocalDateTime> now = LocalDateTime::Parse(Engine::Now().Iso());
    if (!then) throw RecordError("the time of writing \"" + saved + "\" is not a date and time");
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
  pm.pan02Setposition(0, true);
  ClsData::G_LevelMode = level;
  ClsData::G_PopUpFlag = true;
}

}  // namespace clicks

}  // namespace mk
