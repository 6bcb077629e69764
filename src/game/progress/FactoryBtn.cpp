#include "game/defs/LevelMode.h"
#include "game/defs/BoostKinds.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/progress/FactoryBtn.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/progress/ScriptManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/LangText.h"
#include "game/state/SaveFileNames.h"
#include "game/state/IncomeHistory.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {

void Log(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("FactoryBtn::") + op + " Error=" + e.what(), true, 1);
}

Factory& Floor() {
  if (!Factory::instance) throw std::runtime_error("Factory is not in the scene");
  return *Factory::instance;
}

// The material, product and separator lists lie over the floor while it is rebuilt.
constexpr int kFloorLists[] = {defs::kPanMaterialList, defs::kPanProductPopup, defs::kPanSeparatorList};

void CoverFloor(bool covered) {
  if (!PopupManager::instance) return;
  for (int k : kFloorLists) PopupManager::instance->Factorypan02Setposition(k, covered);
}

// The upgrade lines follow the open factory.
void LoadUpgradeLines() {
  if (!ScriptManager::instance) return;
  ScriptManager::instance->LevelUp01Set();
  ScriptManager::instance->LevelUp02Set();
}

}  // namespace

FactoryBtn::~FactoryBtn() {
  if (main == this) main = nullptr;
}

void FactoryBtn::btnClickStart() {
  if (Factory::instance) Factory::instance->btnClickStart();
}

void FactoryBtn::btnClickBooster() {
  try {
    if (ClsData::G_FactoryAD01WaitTimeRest > 0) return;
    if (PopupManager::instance) PopupManager::instance->AdCheck(defs::kBoostConstruction, -1);
  } catch (const std::exception& e) {
    Log("btnClickBooster", e);
  }
}

void FactoryBtn::FClickRun(int idx) {
  try {
    // The floor of a switch under way still belongs to the factory left; a second switch now
    // would save it under the wrong factory.
    if (switching_) return;
    if (idx == ClsData::G_CurrFactoryIdx) return;
    Factory& factory = Floor();
    if (factory.GetFactoryState(idx) != 3 && !ClsData::G_TestMode) {
      if (PopupManager::instance) PopupManager::instance->CommonPopup01(9, 3, Lang(text::kBuildFactoryFirst));
      return;
    }
    if (idx < 0 || size_t(idx) >= factory.LstFactoryInfo.size()) return;
    // Test mode enters a factory that is not built: the panel would go on saying it cannot be
    // built for the second the switch takes, so it goes at once.
    if (factory.GetFactoryState(idx) != 3 && PopupManager::instance) PopupManager::instance->pan02040001Close();
    factory.CameraInit();
    CoverFloor(true);
    factory.FileFactorySave(ClsData::G_CurrFactoryIdx);
    SaveFile::Flush();  // the floor left is on disk before anything else happens
    // Until the new floor stands, the records on hand are the old factory's: nothing may save
    // them under the new one's number (a pause in this second would).
    factory.bFileFactorySaveFlag = true;
    switching_ = true;
    ClsData::G_CurrFactoryIdx = idx;
    ClsData::G_LevelMode = level::kNone;
    ClsData::G_PopUpFlag = false;
    ClsData::G_CurrSaveIdx = 0;
    ClsData::G_GameMode = 0;
    // The partial minute's income belongs to the factory left: it is dropped.
    ClsData::G_IdleIncome = 0;
    ClsData::G_IdleIncome2 = 0;
    Engine::scheduler().Invoke(1.f, [this] { FClickRunSub(); }, node);
    factory.TopFimage(idx);
    LoadUpgradeLines();
  } catch (const std::exception& e) {
    Log("FClickRun", e);
  }
}

void FactoryBtn::FClickRunSub() { RebuildFloor(false); }

void FactoryBtn::FClickRunSubRestart() { RebuildFloor(true); }

void FactoryBtn::RebuildFloor(bool restart) {
  switching_ = false;
  try {
    Factory& factory = Floor();
    factory.bFileFactorySaveFlag = false;
    const int open = ClsData::G_CurrFactoryIdx;
    ClsDelegateData* hub = ClsDelegateData::instance;
    PopupManager* popups = PopupManager::instance;
    if (hub) {
      hub->RunBaseItemClearsetting();
      hub->RunBaseProductClearsetting();
    }
    if (popups) {
      popups->CreateBaseItem(open);
      // The clear above also took the separator list: a restart rebuilds it as well.
      popups->CreateSeperatorItem(open);
    }
    ClsData::G_CurrCellKind = -1;
    ClsData::G_CurrCellIdx = -1;
    ClsData::G_CurrSaveIdx = 0;
    ClsData::G_CurrItemIdx = -1;
    ClsData::G_CurrItemIdx3 = -1;
    ClsData::G_GameMode = 0;
    if (restart) {
      ClsData::G_IdleIncome = 0;
      ClsData::G_IdleIncome2 = 0;
    }
    if (hub) {
      hub->RunItemClearsetting();
      hub->RunCellClearsetting();
    }
    if (restart) factory.FactorySetRestart(0);
    else factory.FactorySet(open);
    CoverFloor(false);
    if (popups) popups->pan02040001Close();
    if (restart) {
      // The restart was asked from the settings, which the close above put away.
      ClsData::G_LevelMode = level::kNone;
      ClsData::G_PopUpFlag = false;
      SaveFile::Flush();  // the new game's first floor is on disk
    }
  } catch (const std::exception& e) {
    Log(restart ? "FClickRunSubRestart" : "FClickRunSub", e);
  }
}

void FactoryBtn::GameRestartClick() {
  try {
    if (switching_) return;
    Factory& factory = Floor();
    const std::string& dir = ClsData::G_RootPAthpersistentDataPath;
    // Their previous saves go too: a restarted game must never fall back on the old one.
    SaveFile::Remove(dir + savefile::CellFile(1));
    for (const char* name : {savefile::kFactoryList, savefile::kGameInfo, savefile::kAdTimer, savefile::kResearchList})
      SaveFile::Remove(dir + name);
    for (int f = 2; f <= 7; ++f) SaveFile::Remove(dir + savefile::CellFile(f));
    // The income history is the old game's too.
    SaveFile::Remove(dir + savefile::kIncomeHistory);
    IncomeHistory::Clear();

    ClsData::G_Money = 100000;
    ClsData::G_Gold = 0;
    ClsData::G_GetIdleMoney = 0;
    ClsData::G_RndMaxIdx = -1;
    ClsData::G_CurrCellIdx = -1;
    ClsData::G_CurrCellKind = -1;

    ClsData::G_AD01WaitTimeRest = 0;
    for (float* w : {&ClsData::G_RNDAD01WaitTimeRest, &ClsData::G_RNDAD02WaitTimeRest, &ClsData::G_RNDAD03WaitTimeRest})
      *w = 0;
    for (float* t : {&ClsData::G_RND01TimeRest, &ClsData::G_RND02TimeRest, &ClsData::G_RND03TimeRest}) *t = 600;
    for (int* i : {&ClsData::G_RND01ItemIdx, &ClsData::G_RND02ItemIdx, &ClsData::G_RND03ItemIdx}) *i = 0;
    ClsData::G_FactoryAD01WaitTimeRest = 0;
    ClsData::G_Factory01TimeRest = 600;
    ClsData::G_Factory01FIdx = 0;
    // A construction under way keeps its state through the restart; with no factory to count
    // for, its 600 seconds would never run down.
    for (const Factory::ClsFactory& f : factory.LstFactoryInfo)
      if (f.state == 2) ClsData::G_Factory01FIdx = f.idx;
    ClsData::G_DoubleAD01TimeRest = 0;
    ClsData::G_DoubleAD02TimeRest = 0;
    ClsData::G_DoubleAD01WaitTimeRest = 0;
    ClsData::G_DoubleAD02WaitTimeRest = 0;

    ClsData::G_IdleIncome = 0;
    ClsData::G_IdleIncome2 = 0;
    factory.FactoryReset();
    CoverFloor(true);
    ClsData::G_CurrFactoryIdx = 0;
    if (PopupManager::instance) PopupManager::instance->RNDReSet();
    // As with a switch: the floor on hand is not factory 0's until it is rebuilt.
    factory.bFileFactorySaveFlag = true;
    switching_ = true;
    Engine::scheduler().Invoke(1.f, [this] { FClickRunSubRestart(); }, node);
    if (PopupManager::instance) PopupManager::instance->CommonPopup01Close();
    // Factory 0 is open again: its picture and its upgrade rates.
    factory.TopFimage(0);
    LoadUpgradeLines();
    SaveFile::Flush();
  } catch (const std::exception& e) {
    Log("GameRestartClick", e);
  }
}

}  // namespace mk
