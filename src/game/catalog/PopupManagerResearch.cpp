// The research list: its table, the start-up reconciliation, offers, completion and its file.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/catalog/RND.h"
#include "game/catalog/SelectionWidgets.h"
#include "game/defs/ItemDefs.h"
#include "game/defs/NodeNames.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/Presenter.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {

// The list comes from the item rows, in research order (there is no research 23).
using ResearchRow = defs::ResearchEntry;
constexpr auto& kResearch = defs::kResearchList;
constexpr int kHighestResearch = defs::kHighestResearch;
constexpr size_t kMinSavedEntries = 70;  // a shorter list is not the game's: it is not written
constexpr size_t kRecordLength = 70;
const RecordLayout kListLayout{{{"rndidx", 0, 5, FieldType::Int, 0, kHighestResearch},
                                {"kind", 5, 5, FieldType::Int, 1, 1},
                                {"itemidx", 10, 5, FieldType::Int, 0, defs::kItemCount - 1},
                                {"state", 15, 5, FieldType::Int, 1, 4},
                                {"rprice", 20, 30, FieldType::Decimal},
                                {"rtime", 50, 10, FieldType::Seconds},
                                {"restRtime", 60, 10, FieldType::Seconds}},
                               kRecordLength, kRecordLength, 200};

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("PopupManager::") + op + " Error=" + e.what(), true, 1);
}

std::string ListPath() { return ClsData::G_RootPAthpersistentDataPath + savefile::kResearchList; }

// One entry as its 70-digit record.
std::string EntryLine(const PopupManager::ClsRND& e) {
  return FmtInt(e.rndidx, 5) + FmtInt(e.kind, 5) + FmtInt(e.itemidx, 5) + FmtInt(e.state, 5) +
         FmtDecimal(e.rprice, 30) + FmtFloat(e.rtime, 10) + FmtFloat(e.restRtime, 10);
}

// The row widget that shows the item, or null.
RND* RowShowing(const std::vector<RND*>& rows, int item) {
  for (RND* r : rows)
    if (r && r->GetRndItem() == item) return r;
  return nullptr;
}

}  // namespace

PopupManager::ClsRND::ClsRND(int rndidx_, int kind_, std::string rndname_, int itemidx_, int state_, Decimal rprice_,
                             float rtime_, float restRtime_)
    : rndidx(rndidx_),
      kind(kind_),
      rndname(std::move(rndname_)),
      itemidx(itemidx_),
      state(state_),
      rprice(rprice_),
      rtime(rtime_),
      restRtime(restRtime_) {}

// ---- Start-up ----

void PopupManager::RndListStart() {
  RndmaxIdxfile = 0;
  RndmaxIdxInit = kHighestResearch;
  if (FileRNDListLoad()) {
    // A list from an older table gets the researches added since (saved at the next save point).
    if (RndmaxIdxfile < RndmaxIdxInit) InitRNDInfo(false);
  } else if (ClsData::G_RndMaxIdx <= 0) {
    InitRNDInfo(false);
    FileRNDListSave();
  }
  if (!LstRNDInfo.empty()) UpdateItemInfo();
}

void PopupManager::InitRNDInfo(bool DelFlag) {
  try {
    if (DelFlag) LstRNDInfo.clear();
    if (ClsData::G_RndMaxIdx == 0) ClsData::G_RndMaxIdx = -1;
    for (const ResearchRow& t : kResearch) {
      if (t.rndidx <= ClsData::G_RndMaxIdx) continue;
      // A list read from a file may hold the research already (the marker in the game-info file
      // can be behind the list): an item is researched once.
      if (GetLstRNDInfoRndidxFromItem(t.item) >= 0) continue;
      const std::string name = size_t(t.item) < LstItemInfo.size() ? LstItemInfo[size_t(t.item)].itemname : "";
      LstRNDInfo.emplace_back(t.rndidx, 1, name, t.item, t.firstState, Decimal(t.price), t.time, t.time);
    }
    ClsData::G_RndMaxIdx = kHighestResearch;
  } catch (const std::exception& e) {
    LogError("InitRNDInfo", e);
  }
}

void PopupManager::UpdateItemInfo() {
  try {
    for (ClsRND& e : LstRNDInfo) {
      ClsItem& item = LstItemInfo.at(size_t(e.itemidx));
      e.rndname = item.itemname;
      if (e.state != 4) item.IsAlive = false;
    }
  } catch (const std::exception& e) {
    LogError("UpdateItemInfo", e);
  }
}

void PopupManager::CreateRNDItem() {
  if (!Engine::runtime) return;  // a catalog without a screen has no rows
  try {
    Scene& scene = Engine::scene();
    if (!m_BaseRND) m_BaseRND = scene.Find(defs::node::kResearchRowTemplate);
    if (!m_BaseRNDList) m_BaseRNDList = scene.Find(defs::node::kResearchList);
    if (!m_BaseRND || !m_BaseRNDList) throw std::runtime_error("no research row template or list");
    for (const ClsRND& e : LstRNDInfo) {
      if (e.state == 4) continue;
      Node* row = scene.Instantiate(*m_BaseRND, m_BaseRNDList);
      row->name = RND::RowName(e.rndidx, e.itemidx, e.state);
      row->SetActive(true);
      row->Add<RND>();
    }
    Presenter::Get().LayoutResearchList(m_BaseRNDList);
  } catch (const std::exception& e) {
    LogError("CreateRNDItem", e);
  }
}

void PopupManager::RndCheck() {
  try {
    std::vector<int> kept;  // items of the running entries that keep running, in list order
    for (ClsRND& e : LstRNDInfo) {
      if (e.state != 3) continue;
      if (kept.size() < 3)
        kept.push_back(e.itemidx);
      else
        e.state = 1;
    }
    SetRndState2(int(kept.size()));
    const auto slots = research::Slots();
    for (const research::Slot& s : slots) {
      if (std::find(kept.begin(), kept.end(), *s.item) != kept.end()) continue;
      *s.item = 0;
      *s.time = 0;  // the cool-down stays
    }
    for (int item : kept) {
      if (research::SlotOf(item) >= 0) continue;
      // A research that lost its slot takes a free one and keeps that slot's time.
      for (const research::Slot& s : slots)
        if (*s.item == 0 || *s.item == -1) {
          *s.item = item;
          break;
        }
    }
  } catch (const std::exception& e) {
    LogError("RndCheck", e);
  }
}

void PopupManager::SetRndState2(int Rcnt) {
  try {
    const int n = Rcnt >= 0 && Rcnt <= 3 ? 3 - Rcnt : -1;
    if (n < 0) return;
    int offered = 0;
    for (ClsRND& e : LstRNDInfo) {
      if (e.state != 2) continue;
      if (offered < n)
        ++offered;
      else
        e.state = 1;
    }
    for (ClsRND& e : LstRNDInfo) {
      if (offered >= n) break;
      if (e.state != 1) continue;
      e.state = 2;
      ++offered;
    }
  } catch (const std::exception& e) {
    LogError("SetRndState2", e);
  }
}

// ---- Changes of state ----

void PopupManager::NextRndsetting(int /*Ridx*/, int state, int RndItemIdx) {
  try {
    const int k = GetLstRNDInfoRndidxFromItem(RndItemIdx);
    if (k < 0) return;
    LstRNDInfo.at(size_t(k)).state = state;
    if (state == 4) {
      if (const int s = research::SlotOf(RndItemIdx); s >= 0) {
        const research::Slot slot = research::Slots()[size_t(s)];
        *slot.item = 0;
        *slot.time = 0;
        *slot.wait = 0;
      }
      LstItemInfo.at(size_t(RndItemIdx)).IsAlive = true;
      RaiseItemPopUPWork(1, RndItemIdx);
      // Offer the next waiting research that has a row to show it.
      for (ClsRND& e : LstRNDInfo) {
        if (e.state != 1) continue;
        e.state = 2;
        if (RND* row = RowShowing(baseRNDScript, e.itemidx)) {
          row->SettingRndState(2);
          FileRNDListSave();
          return;
        }
      }
    }
    FileRNDListSave();
  } catch (const std::exception& e) {
    LogError("NextRndsetting", e);
  }
}

std::string PopupManager::NextRND() {
  try {
    const ClsRND* pick = nullptr;
    for (const ClsRND& e : LstRNDInfo)
      if (e.state == 2 && RndItemidxScript(e.itemidx)) {
        pick = &e;
        break;
      }
    if (!pick)
      for (ClsRND& e : LstRNDInfo)
        if (e.state == 1 && RndItemidxScript(e.itemidx)) {
          e.state = 2;
          pick = &e;
          break;
        }
    if (!pick) return "";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", pick->itemidx);
    return buf;
  } catch (const std::exception& e) {
    LogError("NextRND", e);
    return "";
  }
}

bool PopupManager::RndItemidxScript(int iIdx) { return RowShowing(baseRNDScript, iIdx) == nullptr; }

int PopupManager::GetLstRNDInfoRndidxFromItem(int itemidx) {
  for (size_t i = 0; i < LstRNDInfo.size(); ++i)
    if (LstRNDInfo[i].itemidx == itemidx) return int(i);
  return -1;
}

void PopupManager::RNDBoosterSuccess(int itemidx) {
  try {
    const std::vector<RND*> rows = baseRNDScript;  // a copy: a row may leave while we walk
    for (RND* r : rows)
      if (r && r->GetRndItem() == itemidx) r->btnClickBoosterSuccess();
  } catch (const std::exception& e) {
    LogError("RNDBoosterSuccess", e);
  }
}

void PopupManager::RNDReSet() {
  try {
    RndmaxIdxfile = 0;
    RndmaxIdxInit = kHighestResearch;
    // The whole table comes back whoever called: with the marker left at 79 the rebuild
    // would add nothing and the list would be lost.
    ClsData::G_RndMaxIdx = -1;
    InitRNDInfo(true);
    FileRNDListSave();
    UpdateItemInfo();
    // The rows that are left show the first entries; every further entry gets a row of its own,
    // as a new game would have.
    const std::vector<RND*> rows = baseRNDScript;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i < LstRNDInfo.size()) {
        rows[i]->ReSet(int(i), LstRNDInfo[i].itemidx, LstRNDInfo[i].state);
      } else {
        RemoveRNDScript(rows[i]);
        rows[i]->node->scene()->Destroy(rows[i]->node);
      }
    }
    if (!Engine::runtime) return;
    if (!m_BaseRND) m_BaseRND = Engine::scene().Find(defs::node::kResearchRowTemplate);
    if (!m_BaseRNDList) m_BaseRNDList = Engine::scene().Find(defs::node::kResearchList);
    if (!m_BaseRND || !m_BaseRNDList) return;
    for (size_t i = rows.size(); i < LstRNDInfo.size(); ++i) {
      const ClsRND& e = LstRNDInfo[i];
      if (e.state == 4) continue;
      Node* row = Engine::scene().Instantiate(*m_BaseRND, m_BaseRNDList);
      row->name = RND::RowName(e.rndidx, e.itemidx, e.state);
      row->SetActive(true);
      row->Add<RND>();
    }
    Presenter::Get().LayoutResearchList(m_BaseRNDList);
  } catch (const std::exception& e) {
    LogError("RNDReSet", e);
  }
}

void PopupManager::AddRNDScriptToList(RND* script) {
  if (script && std::find(baseRNDScript.begin(), baseRNDScript.end(), script) == baseRNDScript.end())
    baseRNDScript.push_back(script);
}

void PopupManager::RemoveRNDScript(RND* script) {
  baseRNDScript.erase(std::remove(baseRNDScript.begin(), baseRNDScript.end(), script), baseRNDScript.end());
}

// ---- The list file ----

void PopupManager::FileRNDListSave() {
  if (bFileRNDListSaveFlag) return;
  if (LstRNDInfo.size() < kMinSavedEntries) return;
  bFileRNDListSaveFlag = true;
  try {
    std::vector<std::string> records;
    records.reserve(LstRNDInfo.size());
    for (const ClsRND& e : LstRNDInfo) records.push_back(EntryLine(e));
    SaveFile::Write(ListPath(), records, "PopupManager::FileRNDListSave error=");  // all at once: a failure leaves the previous file
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::FileRNDListSave error=") + e.what(), true, 1);
  }
  bFileRNDListSaveFlag = false;
}

bool PopupManager::FileRNDListLoad() {
  try {
    SaveReader file(ListPath(), kListLayout);
    if (!file.exists()) {
      Com01::ShowLog("PopupManager::FileRNDListLoad 2", true, 2);  // a new game: no list yet
      return false;
    }
    LstRNDInfo.clear();
    RndmaxIdxfile = 0;
    // Table rows already in the list; a record that cannot be read takes the first row of its
    // place that no good record holds, in its initial state.
    std::vector<bool> taken(std::size(kResearch), false);
    auto rowOf = [](int rndidx) -> int {
      for (size_t k = 0; k < std::size(kResearch); ++k)
        if (kResearch[k].rndidx == rndidx) return int(k);
      return -1;
    };
    std::vector<int> rows(file.records().size(), -1);
    for (size_t i = 0; i < rows.size(); ++i) {
      Record& r = file.records()[i];
      if (!r.readable || !r.Valid(0)) continue;
      const int row = rowOf(r.Int(0, -1));
      if (row < 0) {
        file.Damage(r, 0, "is not a research of the game");
      } else if (taken[size_t(row)]) {
        file.Note(r.line, "is a second record of research " + std::to_string(r.Int(0, -1)));
      } else {
        taken[size_t(row)] = true;
        rows[i] = row;
      }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const Record& r = file.records()[i];
      int row = rows[i];
      const bool own = row >= 0;
      if (!own) {
        if (i < taken.size() && !taken[i]) row = int(i);
        for (size_t k = 0; row < 0 && k < taken.size(); ++k)
          if (!taken[k]) row = int(k);
        if (row < 0) continue;  // every research is in the list already
        taken[size_t(row)] = true;
      }
      const ResearchRow& t = kResearch[size_t(row)];
      const Decimal price(t.price);
      if (own) {
        const float rtime = r.Seconds(5, t.time);
        LstRNDInfo.emplace_back(t.rndidx, r.Int(1, 1), "", r.Int(2, t.item), r.Int(3, t.firstState),
                                r.Dec(4, price), rtime, r.Seconds(6, rtime));
      } else {
        LstRNDInfo.emplace_back(t.rndidx, 1, "", t.item, t.firstState, price, t.time, t.time);
      }
      RndmaxIdxfile = std::max(RndmaxIdxfile, t.rndidx);
    }
    // The game-info marker says which researches the list held: one of those without a record
    // was lost from the file and starts over. Researches past the marker are new to this list
    // and are added by the start-up as for a list of an older table.
    size_t lost = 0;
    for (size_t k = 0; k < taken.size(); ++k) {
      const ResearchRow& t = kResearch[k];
      if (taken[k] || ClsData::G_RndMaxIdx <= 0 || t.rndidx > ClsData::G_RndMaxIdx) continue;  // 0: no marker
      LstRNDInfo.emplace_back(t.rndidx, 1, "", t.item, t.firstState, Decimal(t.price), t.time, t.time);
      RndmaxIdxfile = std::max(RndmaxIdxfile, t.rndidx);
      ++lost;
    }
    if (lost > 0) file.Note(0, std::to_string(lost) + " researches have no record");
    file.Finish("PopupManager::FileRNDListLoad Error=", "a research without a good record starts over");
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::FileRNDListLoad Error=") + e.what(), true, 1);
    return false;
  }
}

}  // namespace mk
