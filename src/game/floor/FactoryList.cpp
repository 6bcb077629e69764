// The factory list: the six factories, the next-factory panel with its construction timer,
// the list file, the idle income of a time away and the upgrade levels each factory keeps.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>

#include "game/state/StateDump.h"
#include "game/defs/NodeNames.h"
#include "game/defs/TextIds.h"
#include "game/catalog/PopupManager.h"
#include "game/defs/FactoryDefs.h"
#include "game/floor/Factory.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/LangText.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/Duration.h"
#include "game/state/Presenter.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "game/defs/Look.h"

namespace mk {

namespace {

using style::Show;

void Log(const std::string& where, const std::exception& e) { Com01::ShowLog(where + e.what(), true, 1); }

std::string FactoryPicture(int idx) {
  if (PopupManager::instance) return PopupManager::instance->SendFactoryImage(idx);
  if (idx < 0 || idx >= Factory::kFactoryCount) throw std::out_of_range("factory picture " + std::to_string(idx));
  return "factory." + std::to_string(idx);
}

void SetPicture(Node* n, const std::string& picture) {
  if (!n) return;
  if (Image* img = n->Get<Image>()) img->picture = picture;
}
void SetFill(Node* n, float amount) {
  if (!n) return;
  if (Image* img = n->Get<Image>()) img->fillAmount = std::clamp(amount, 0.f, 1.f);
}
// The gold frame around the button of the open factory.
void MarkOpenFactory(int open) {
  if (!Engine::runtime) return;
  for (int i = 0; i < Factory::kFactoryCount; ++i)
    if (Node* frame = Engine::scene().canvas().FindChild(defs::node::kFactoryButtonFrame + std::to_string(i)))
      frame->SetActive(i == open);
}

// Achievement of a completed construction, by factory.

// Fields of a list record: start and width.
constexpr size_t kFullRecord = 150;

}  // namespace

// ---- The list ----

std::string Factory::FactoryName(int idx) {
  return defs::FactoryName(idx, ClsData::G_LangSelect);
}

namespace {

// One field of the factory record in its file form.
std::string FieldText(int v, int width) { return FmtInt(v, width); }
std::string FieldText(float v, int width) { return FmtFloat(v, width); }
std::string FieldText(const Decimal& v, int width) { return FmtDecimal(v, width); }
// A field read well replaces the value; otherwise the value stays.
void ReadField(const mk::Record& r, size_t k, int& v) { v = r.Int(k, v); }
void ReadField(const mk::Record& r, size_t k, float& v) { v = float(r.Int(k, int(v))); }
void ReadField(const mk::Record& r, size_t k, Decimal& v) { v = r.Dec(k, v); }

// A factory as a new game has it.
Factory::ClsFactory InitialEntry(int i) {
  const defs::FactoryDef& d = defs::kFactories.at(size_t(i));
  return Factory::ClsFactory(i, Factory::FactoryName(i), d.rows, d.cols, d.initialState, d.buildSeconds,
                             d.buildSeconds, Decimal(d.price), Decimal(0), Decimal(0), 0.f, 0, 0);
}

}  // namespace

void Factory::FactoryStart() {
  // A file whose lines did not all decipher reads back short; the game needs all six, so such
  // a file counts as missing.
  if (!FileFactoryListLoad() || LstFactoryInfo.size() < size_t(kFactoryCount)) {
    InitFactoryListData();
    return;
  }
  LstFactoryInfo.resize(size_t(kFactoryCount));
}

void Factory::InitFactoryListData() {
  try {
    LstFactoryInfo.clear();
    for (int i = 0; i < kFactoryCount; ++i) LstFactoryInfo.push_back(InitialEntry(i));
  } catch (const std::exception& e) {
    Log("FactoryManager::InitData Error=", e);
  }
}

void Factory::FactoryReset() {
  for (ClsFactory& f : LstFactoryInfo) f.playTime = 0;
}

int Factory::GetFactoryState(int idx) {
  try {
    return LstFactoryInfo.at(size_t(idx)).state;
  } catch (const std::exception& e) {
    Log("Factory::GetFactoryState=", e);
    return 0;
  }
}

std::string Factory::Timedisplay(float time) { return DurationText(time, LanguageUnits()); }

std::string Factory::FMsg() {
  try {
    for (int i = 1; i < kFactoryCount && size_t(i) < LstFactoryInfo.size(); ++i) {
      const int s = LstFactoryInfo[size_t(i)].state;
      if (s != 1 && s != 2) continue;
      std::string text = ReplaceAll(Lang(text::kProduceItemToBuildFactory), "@@@", LstFactoryInfo[size_t(i)].name);
      return ReplaceAll(text, "###", LstFactoryInfo[size_t(i - 1)].name);
    }
  } catch (const std::exception& e) {
    Log("Factory::FMsg Error=", e);
  }
  return " ";
}

// ---- The panel ----

void Factory::FindFactoryWidgets() {
  if (!Engine::runtime) return;
  const Scene& scene = Engine::scene();
  auto find = [&scene](Node*& slot, const std::string& name) {
    if (!slot) slot = scene.Find(name);
  };
  for (int i = 0; i < kFactoryCount; ++i) find(FactoryBtnImageSub[i], "FactoryBtnImageSub" + std::to_string(i));
  find(FactorySelName, "FactorySelName");
  find(FactorySelImage, "FactorySelImage");
  find(FactorySelTimeText, "FactorySelTimeText");
  find(FactorySelCondText, "FactorySelCondText");
  find(FactorySelMessageText, "FactorySelMessageText");
  find(FactorySelImageTop, "FactorySelImageTop");
  find(FactorySelNameTop, "FactorySelNameTop");
  find(BoosterObj, "BoosterObj");
  find(BoosterObjSub, "BoosterObjSub");
  find(BoosterText, "BoosterText");
  find(StartObj, "StartObj");
}

void Factory::TopFimage(int fidx) {
  try {
    FindFactoryWidgets();
    SetPicture(FactorySelImageTop, FactoryPicture(fidx));
    style::SetText(FactorySelNameTop, LstFactoryInfo.at(size_t(fidx)).name);
    MarkOpenFactory(fidx);
  } catch (const std::exception& e) {
    Log("Factory::TopFimage Error=", e);
  }
}

void Factory::FactoryListScript() {
  FindFactoryWidgets();
  setFactoryListBtn();
  FactoryListScriptCommon();
}

void Factory::setFactoryListBtn() {
  try {
    FindFactoryWidgets();
    for (int i = 0; i < kFactoryCount; ++i) {
      const ClsFactory& f = LstFactoryInfo.at(size_t(i));
      const bool built = f.state == 3;
      SetFill(FactoryBtnImageSub[i], built ? 0.f : 1.f);
      Show(FactoryBtnImageSub[i], !built);
      // The names follow the language the list was read in.
      if (Engine::runtime)
        style::SetText(Engine::scene().Find(defs::node::kFactoryButtonName + std::to_string(i)), f.name);
    }
    MarkOpenFactory(ClsData::G_CurrFactoryIdx);
  } catch (const std::exception& e) {
    Log("Factory::setFactoryListBtn Error=", e);
  }
}

void Factory::FactoryListScriptCommon() {
  try {
    if (LstFactoryInfo.empty()) return;  // before the start button there is nothing to show
    for (int wanted : {2, 1, 0}) {
      for (size_t i = 0; i < LstFactoryInfo.size(); ++i) {
        if (LstFactoryInfo[i].state != wanted) continue;
        SettingCommon(int(i), wanted, true);
        return;
      }
    }
    SettingCommon(0, 3, true);
  } catch (const std::exception& e) {
    Log("FactoryBtn::setFactoryListIdxCommon Error=", e);
  }
}

void Factory::SettingCommon(int Fidx, int Fstate, bool settingFlag) {
  try {
    FindFactoryWidgets();
    // Set every time: a picture that could not be set before the panel existed catches up.
    SetPicture(FactorySelImage, FactoryPicture(Fidx));
    FactoryBtnCommonIdx = Fidx;
    if (!settingFlag) return;
    if (Fstate < 0 || Fstate > 3) throw std::invalid_argument("factory state " + std::to_string(Fstate));
    FactoryBtnState = Fstate;
    const bool built = Fstate == 3;
    const ClsFactory* f = built ? nullptr : &LstFactoryInfo.at(size_t(Fidx));
    style::SetText(FactorySelName, built ? std::string() : f->name);
    Show(FactorySelTimeText, !built);
    style::SetText(FactorySelTimeText, built ? std::string() : Timedisplay(f->rTime));
    const bool priced = Fstate == 0 || Fstate == 1;
    Show(FactorySelCondText, priced);
    style::SetText(FactorySelCondText, priced ? f->rPrice.FormatN0() : std::string());
    Show(BoosterObj, Fstate == 2);
    Show(StartObj, Fstate == 1);
    style::SetText(FactorySelMessageText, Lang(text::kCannotBuildFactory + Fstate));
    style::SetText(BoosterText, "");
    if (Fstate == 2) {
      RndFlag = true;
      // Every refresh of the panel comes here; the running copy serves them all.
      if (Engine::runtime && !Engine::scheduler().Running(FLTimerId))
        FLTimerId = Engine::scheduler().Start(FLTimer(), node);
    }
  } catch (const std::exception& e) {
    Log("FactoryBtn::SettingCommon Error=", e);
  }
}

void Factory::btnClickStart() {
  try {
    const int fidx = FactoryBtnCommonIdx;
    ClsFactory& f = LstFactoryInfo.at(size_t(fidx));
    // The start button is offered in state 1 only, and one construction runs at a time.
    if (f.state != 1) return;
    for (const ClsFactory& other : LstFactoryInfo)
      if (other.state == 2) return;
    if (f.rPrice > ClsData::G_Money) {
      if (PopupManager::instance) PopupManager::instance->CommonPopup01(0, 3, Lang(text::kNotEnoughMoney));
      return;
    }
    ClsData::G_Factory01FIdx = fidx;
    ClsData::G_Factory01TimeRest = f.rTime;
    FactoryBtnState = 2;
    f.state = 2;
    setFactoryListBtn();
    FactoryListScriptCommon();
    ClsData::G_Money -= f.rPrice;
    FileFactoryListSave();
  } catch (const std::exception& e) {
    Log("Factory::btnClickStart Error=", e);
  }
}

void Factory::CalCheckTime() {
  try {
    // A boost can take more off than is left; a time left is never negative.
    LstFactoryInfo.at(size_t(FactoryBtnCommonIdx)).restTime = std::max(0.f, ClsData::G_Factory01TimeRest);
  } catch (const std::exception& e) {
    Log("FactoryBtn::CalCheckTime Error=", e);
  }
}

Routine Factory::FLTimer() {
  while (RndFlag) {
    if (ClsData::G_GameStartFlag) {
      try {
        CalCheckTime();
        style::SetText(BoosterText, Timedisplay(ClsData::G_FactoryAD01WaitTimeRest));
        const float wait = ClsData::G_FactoryAD01WaitTime;
        SetFill(BoosterObjSub, wait > 0 ? ClsData::G_FactoryAD01WaitTimeRest / wait : 0.f);
        style::SetText(FactorySelTimeText, Timedisplay(ClsData::G_Factory01TimeRest));
        const int fidx = FactoryBtnCommonIdx;
        ClsFactory& f = LstFactoryInfo.at(size_t(fidx));
        if (f.state != 2) {
          RndFlag = false;  // the panel moved on without this timer
        } else if (f.restTime <= 0) {
          FactoryBtnState = 3;
          f.state = 3;
          Presenter::Get().PlayConstructionDone();
          // Cleared first: should the panel move on to another construction, it sets the flag
          // again and this copy goes on serving it.
          RndFlag = false;
          setFactoryListBtn();
          FactoryListScriptCommon();
          NextFactoryListsetting(fidx, 3);
          const int a = defs::kFactories.at(size_t(fidx)).builtAchievement;
          if (a >= 0 && !ClsData::G_Achievemant01.at(size_t(a)) && GameGoogleManager::instance)
            GameGoogleManager::instance->UnlockAchievement(a);
        }
      } catch (const std::exception& e) {
        // A fault that repeats every second would fill the log: the timer stops.
        Log("FactoryBtn::FLTimer Error=", e);
        RndFlag = false;
      }
    }
    if (!RndFlag) co_return;
    co_await Wait(1.f);
  }
}

// ---- The list file ----

std::string Factory::FactoryListPath() { return ClsData::G_RootPAthpersistentDataPath + savefile::kFactoryList; }

std::string Factory::FactoryLine(const ClsFactory& f) {
  std::string line;
  line.reserve(kFullRecord);
#define MK_FACTORY_FIELD(member, type, form, width, highest) line += FieldText(f.member, width);
#include "game/floor/ClsFactoryFields.def"
#undef MK_FACTORY_FIELD
  return line;
}

void Factory::NextFactoryListsetting(int, int) { FileFactoryListSave(); }

void Factory::FileFactoryListSave() {
  if (bFileFactoryListSaveFlag) return;
  bFileFactoryListSaveFlag = true;
  try {
    // Before the start button the list is empty: a pause then leaves the file as it is.
    if (LstFactoryInfo.size() > 2) {
      std::vector<std::string> lines;
      lines.reserve(LstFactoryInfo.size());
      for (const ClsFactory& f : LstFactoryInfo) lines.push_back(FactoryLine(f));
      SaveFile::Write(FactoryListPath(), lines, "Factory::FileFactoryListSave error=");
    }
  } catch (const std::exception& e) {
    Log("Factory::FileFactoryListSave error=", e);
  }
  bFileFactoryListSaveFlag = false;
}

bool Factory::FileFactoryListLoad() {
  static const RecordLayout kLayout = [] {
    RecordLayout l{{}, 100, kFullRecord, 32};  // an older record ends after idleIncome
    size_t at = 0;
#define MK_FACTORY_FIELD(member, type, form, width, highest) \
  l.fields.push_back({#member, at, width, FieldType::form, 0, highest});       \
  at += width;
#include "game/floor/ClsFactoryFields.def"
#undef MK_FACTORY_FIELD
    return l;
  }();
  try {
    SaveReader file(FactoryListPath(), kLayout);
    if (!file.exists()) return false;
    // A record goes to the factory its index names; a factory without a good record is as a new
    // game has it. Lines past the six factories are dropped.
    std::vector<std::optional<ClsFactory>> list(static_cast<size_t>(kFactoryCount));
    for (mk::Record& r : file.records()) {
      if (!r.readable || !r.Valid(0)) continue;
      const int idx = r.Int(0, -1);
      if (list[size_t(idx)]) {
        file.Note(r.line, "is a second record of factory " + std::to_string(idx));
        continue;
      }
      const ClsFactory init = InitialEntry(idx);
      // The grid of a factory is fixed: another size is damage, not a bigger floor.
      if (r.Int(1, init.rows) != init.rows) file.Damage(r, 1, "is not the row count of factory " + std::to_string(idx));
      if (r.Int(2, init.cols) != init.cols) file.Damage(r, 2, "is not the column count of factory " + std::to_string(idx));
      // Every field the record holds well; the new game's value for the rest.
      ClsFactory f = init;
      size_t k = 0;
#define MK_FACTORY_FIELD(member, type, form, width, highest) ReadField(r, k++, f.member);
#include "game/floor/ClsFactoryFields.def"
#undef MK_FACTORY_FIELD
      f.name.clear();
      list[size_t(idx)] = std::move(f);
    }
    size_t found = 0;
    for (const auto& f : list) found += f ? 1 : 0;
    if (found == 0) {
      file.Finish("Factory::FileFactoryListLoad=", "the factories are as in a new game");
      return false;
    }
    if (found < list.size()) file.Note(0, std::to_string(list.size() - found) + " factories have no good record");
    LstFactoryInfo.clear();
    for (int i = 0; i < kFactoryCount; ++i) LstFactoryInfo.push_back(list[size_t(i)] ? *list[size_t(i)] : InitialEntry(i));
    for (size_t i = 0; i < LstFactoryInfo.size(); ++i) LstFactoryInfo[i].name = FactoryName(int(i));
    file.Finish("Factory::FileFactoryListLoad=", "a factory without a good record is as in a new game");
    return true;
  } catch (const std::exception& e) {
    Log("Factory::FileFactoryListLoad=", e);
    return false;
  }
}

// ---- Idle income of a time away ----

void Factory::CalGameStartidleIncome(float TotalSeconds) {
  try {
    ClsData::G_GetIdleMoney = 0;
    // Negative (clock set back) and not-a-number times fail this test too.
    if (!(TotalSeconds >= 120.f)) return;
    const double counted = std::min(double(TotalSeconds), 432000.0);
    const int minutes = int(counted / 60.0);
    Decimal sum;
    for (const ClsFactory& f : LstFactoryInfo) sum += f.idleIncome * Decimal(minutes);
    if (sum > Decimal(0)) {
      ClsData::G_GetIdleMoney = sum;
      ClsData::G_Money += sum;
      if (PopupManager::instance)
        PopupManager::instance->CommonPopup02(300, ReplaceAll(Lang(text::kIdleIncome), "@@@", sum.FormatN0()));
    }
  } catch (const std::exception& e) {
    Log("Factory::CalGameStartidleIncome=", e);
  }
}

// ---- Upgrade levels of the open factory ----

int Factory::GetLevelUP01() {
  try {
    return LstFactoryInfo.at(size_t(ClsData::G_CurrFactoryIdx)).LevelUP01;
  } catch (const std::exception&) {
    return -1;
  }
}

int Factory::GetLevelUP02() {
  try {
    return LstFactoryInfo.at(size_t(ClsData::G_CurrFactoryIdx)).LevelUP02;
  } catch (const std::exception&) {
    return -1;
  }
}

void Factory::SetLevelUP01(int lvlValue) {
  try {
    LstFactoryInfo.at(size_t(ClsData::G_CurrFactoryIdx)).LevelUP01 = lvlValue;
    FileFactoryListSave();
  } catch (const std::exception&) {
  }
}

void Factory::SetLevelUP02(int lvlValue) {
  try {
    LstFactoryInfo.at(size_t(ClsData::G_CurrFactoryIdx)).LevelUP02 = lvlValue;
    FileFactoryListSave();
  } catch (const std::exception&) {
  }
}

// ---- State dump ----

namespace {
void DumpField(JsonWriter& w, const char* name, int v) { w.Int(name, v); }
void DumpField(JsonWriter& w, const char* name, float v) { w.Float(name, v); }
void DumpField(JsonWriter& w, const char* name, const Decimal& v) { w.String(name, v.ToString()); }
}  // namespace

void Factory::DumpFactoryList(JsonWriter& w) const {
  w.BeginArray("LstFactoryInfo");
  for (const ClsFactory& f : LstFactoryInfo) {
    w.BeginObject();
    w.String("name", f.name);
#define MK_FACTORY_FIELD(member, type, form, width, highest) DumpField(w, #member, f.member);
#include "game/floor/ClsFactoryFields.def"
#undef MK_FACTORY_FIELD
    w.EndObject();
  }
  w.EndArray();
  w.Int("FactoryBtnCommonIdx", FactoryBtnCommonIdx);
  w.Int("FactoryBtnState", FactoryBtnState);
  w.Bool("RndFlag", RndFlag);
}

}  // namespace mk
