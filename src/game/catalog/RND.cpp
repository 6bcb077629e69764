/*
 * Runs one row of the research list and ties it to the three global slots that hold the running
 * researches. A waking row reads its numbers from its node name and registers with PopupManager;
 * Start, which needs those numbers, then finds the matching list entry and draws the row. Starting
 * a research claims a free slot, and a one-second routine copies the slot's remaining time into
 * the entry. The routine only reads that time; here the booster alone shortens it. At zero the
 * manager moves the list on and the row destroys itself.
 */
#include "game/catalog/RND.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/catalog/PopupManager.h"
#include "game/defs/BoostKinds.h"
#include "game/defs/TextIds.h"
#include "game/state/ClsData.h"
#include "game/state/LangText.h"
#include "game/state/Com01.h"
#include "game/state/Duration.h"
#include "game/state/Presenter.h"
#include "game/defs/Look.h"

namespace mk {

namespace research {

// The slots are pointers into ClsData, so writing through a returned copy changes the shared
// state. Their order is item, remaining time, remaining booster cool-down and full cool-down
// length.
std::array<Slot, 3> Slots() {
  return {{
      {&ClsData::G_RND01ItemIdx, &ClsData::G_RND01TimeRest, &ClsData::G_RNDAD01WaitTimeRest,
       &ClsData::G_RNDAD01WaitTime},
      {&ClsData::G_RND02ItemIdx, &ClsData::G_RND02TimeRest, &ClsData::G_RNDAD02WaitTimeRest,
       &ClsData::G_RNDAD02WaitTime},
      {&ClsData::G_RND03ItemIdx, &ClsData::G_RND03TimeRest, &ClsData::G_RNDAD03WaitTimeRest,
       &ClsData::G_RNDAD03WaitTime},
  }};
}

int SlotOf(int item) {
  // Item 0 marks a free slot, so a search for it would otherwise report an empty slot as a running
  // research.
  if (item == 0) return -1;
  const auto slots = Slots();
  for (int k = 0; k < 3; ++k)
    if (*slots[size_t(k)].item == item) return k;
  return -1;
}

}  // namespace research

namespace {

using style::Show;

constexpr float kBoosterSeconds = 1800;  // what one booster takes off

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("RND::") + op + " Error=" + e.what(), true, 1);
}

PopupManager& Manager() {
  if (!PopupManager::instance) throw std::runtime_error("no PopupManager");
  return *PopupManager::instance;
}

void SetFill(Node* n, float share) {
  if (!n) return;
  if (Image* img = n->Get<Image>()) img->fillAmount = std::clamp(share, 0.f, 1.f);
}

// The row's widgets and the names they carry in the template.
struct WidgetName {
  Node* RND::*field;
  const char* name;
};
// Drives both the lookup in Awake and the renaming in NameWidgets, so a widget listed here gets
// both. A name the template lacks leaves its field null.
constexpr WidgetName kWidgets[] = {
    {&RND::RndNameText, "RndNameText"},
    {&RND::RndImage, "RndImage"},
    {&RND::RndDescText, "RndDescText"},
    {&RND::RndCondText, "RndCondText"},
    {&RND::RndBarImage, "RndBarImage"},
    {&RND::RndBarImageSub, "RndBarImageSub"},
    {&RND::RndBarText, "RndBarText"},
    {&RND::LockObj, "LockObj"},
    {&RND::StartObj, "RND.btnClickStart"},
    {&RND::BoosterObj, "RND.btnClickBooster"},
    {&RND::BoosterBarImageSub, "BoosterBarImageSub"},
    {&RND::BoosterBarText, "BoosterBarText"},
    {&RND::RndMessageText, "RndMessageText"},
    {&RND::RndMessageText2, "RndMessageText2"},
    {&RND::NextObj, "RND.NextRND"},
    {&RND::BoosterCaption, "RND.btnClickBooster.caption"},
};

}  // namespace

// Research 12, item 345, state 2 gives "012003452". The widths are minimums: a research above 999
// or an item above 99999 makes a longer name, which ParseName refuses.
std::string RND::RowName(int rndidx, int itemidx, int state) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%03d%05d%01d", rndidx, itemidx, state);
  return buf;
}

bool RND::ParseName(const std::string& name, int& rndidx, int& itemidx, int& state) {
  if (name.size() != 9) return false;
  // Checked before any output is written, so a refused name leaves all three untouched and
  // std::stoi below sees only digits.
  for (char c : name)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  rndidx = std::stoi(name.substr(0, 3));
  itemidx = std::stoi(name.substr(3, 5));
  state = std::stoi(name.substr(8, 1));
  return true;
}

std::string RND::Timedisplay(float time) { return DurationText(time, LanguageUnits()); }

// ---- Life ----

void RND::Awake() {
  // A bad name is logged but does not stop the row: the buttons are still wired and the row still
  // registers.
  if (!ParseName(node->name, rndidx_, RndItemIdx, RndState))
    Com01::ShowLog("RND::Awake Error=the row name '" + node->name + "' is not 9 digits", true, 1);
  RndIdx = rndidx_;
  // Has to come before NameWidgets, which changes the names searched for here.
  for (const WidgetName& w : kWidgets) this->*w.field = node->FindChild(w.name);
  NameWidgets();
  // A drag through the list is not a tap on the row it ends on.
  auto wire = [this](Node* button, void (RND::*op)()) {
    if (!button) return;
    if (Button* b = button->Get<Button>())
      b->onClick = [this, op] {
        if (!Presenter::Get().ResearchListWasDragged(node)) (this->*op)();
      };
  };
  wire(StartObj, &RND::btnClickStart);
  wire(BoosterObj, &RND::btnClickBooster);
  wire(NextObj, &RND::NextRND);
  if (PopupManager::instance) PopupManager::instance->AddRNDScriptToList(this);
}

void RND::Start() {
  try {
    FindEntry();
    // The row was named before the start-up reconciled the list (a fourth running research goes
    // back to waiting): the list has the last word on the state.
    if (LstRNDInfoIdx >= 0) RndState = Manager().LstRNDInfo.at(size_t(LstRNDInfoIdx)).state;
    ShowItem();
    style::SetText(RndMessageText, "");
  } catch (const std::exception& e) {
    LogError("Start", e);
  }
  // Outside the try, so the row is drawn even if its entry or item could not be read, then with
  // the state from its name.
  SettingRnd();
}

RND::~RND() {
  // The manager keeps raw pointers to rows, so one must not outlive its row. Removing a row that
  // already left the list does nothing.
  if (PopupManager::instance) PopupManager::instance->RemoveRNDScript(this);
}

// The index is a position in LstRNDInfo, so it has to be looked up again when the row's item or
// the list changes. Without an entry it is -1 and the research number stays as it was.
void RND::FindEntry() {
  PopupManager& pm = Manager();
  LstRNDInfoIdx = pm.GetLstRNDInfoRndidxFromItem(RndItemIdx);
  if (LstRNDInfoIdx >= 0) {
    rndidx_ = pm.LstRNDInfo.at(size_t(LstRNDInfoIdx)).rndidx;
    RndIdx = rndidx_;
  }
}

void RND::ShowItem() {
  PopupManager& pm = Manager();
  if (RndImage)
    if (Image* img = RndImage->Get<Image>()) img->picture = pm.SendBaseItemImage(RndItemIdx);
  style::SetText(RndNameText, pm.SendBaseItemName(RndItemIdx));
}

// Every widget that repeats once per row carries the research number, so scripts and tests can
// reach one row's buttons by name.
void RND::NameWidgets() {
  // Built from the template name each time, so research 12 gives "RndNameText.12" and renaming a
  // row replaces the old number instead of adding a second.
  const std::string suffix = "." + std::to_string(rndidx_);
  for (const WidgetName& w : kWidgets)
    if (Node* n = this->*w.field) n->name = w.name + suffix;
}

// ---- Drawing ----

void RND::SettingRndState(int state) {
  // Changes the row only. NextRndsetting sets the list entry's state itself before calling this.
  RndState = state;
  SettingRnd();
}

void RND::SettingRnd() {
  try {
    switch (RndState) {
      case 4:
        style::SetText(RndMessageText, Lang(text::kResearchDone));
        Show(RndMessageText, true);
        for (Node* n : {LockObj, StartObj, BoosterObj, RndBarImage, RndBarText, RndDescText, RndCondText,
                        RndMessageText2})
          Show(n, false);
        Show(NextObj, true);
        break;
      case 3:
        Show(StartObj, false);
        Show(LockObj, false);
        for (Node* n : {BoosterObj, RndBarImage, RndBarText}) Show(n, true);
        style::SetText(RndMessageText, Lang(text::kBoostShortensResearch));
        Show(RndMessageText, true);
        for (Node* n : {RndMessageText2, RndDescText, RndCondText, NextObj}) Show(n, false);
        // 1800 seconds show as "-30" followed by the language's minute unit.
        style::SetText(BoosterCaption, "-" + std::to_string(int(kBoosterSeconds / 60)) + LanguageUnits().minute);
        RndFlag = true;
        // A row already running may be drawn again; the check keeps it from getting a second
        // timer.
        if (Engine::runtime && !Engine::scheduler().Running(timer_)) timer_ = Engine::scheduler().Start(RndTimer(), node);
        break;
      default: {  // 1 waiting and 2 offered look the same
        // A row that stops running stops its timer too (a reset puts running rows back).
        RndFlag = false;
        for (Node* n : {LockObj, BoosterObj, RndBarImage, RndMessageText, RndMessageText2, NextObj}) Show(n, false);
        for (Node* n : {StartObj, RndDescText, RndCondText}) Show(n, true);
        if (LstRNDInfoIdx < 0) break;  // the row's entry is not in the list (yet): no price to show
        const PopupManager::ClsRND& e = Manager().LstRNDInfo.at(size_t(LstRNDInfoIdx));
        style::SetText(RndDescText, e.rprice.FormatN0());
        style::SetText(RndCondText, Timedisplay(e.rtime));
        break;
      }
    }
  } catch (const std::exception& e) {
    LogError("SettingRnd", e);
  }
}

// ---- The row timer ----

Routine RND::RndTimer() {
  while (RndFlag) {
    // Before the game has started the routine just waits, checking again each second.
    if (ClsData::G_GameStartFlag && !TimerTick()) {
      RndFlag = false;
      co_return;
    }
    co_await Wait(1.0f);
  }
}

// Copies from the slot to the entry, never back. A row without a slot keeps the entry's last
// remaining time.
void RND::CalCheckTime() {
  const int k = research::SlotOf(RndItemIdx);
  if (k < 0 || LstRNDInfoIdx < 0) return;
  Manager().LstRNDInfo.at(size_t(LstRNDInfoIdx)).restRtime = *research::Slots()[size_t(k)].time;
}

bool RND::TimerTick() {
  try {
    if (LstRNDInfoIdx < 0) return false;  // no entry to count down
    CalCheckTime();
    PopupManager& pm = Manager();
    const PopupManager::ClsRND& e = pm.LstRNDInfo.at(size_t(LstRNDInfoIdx));
    const float rest = e.restRtime;
    style::SetText(RndBarText, Timedisplay(rest));
    // With 900 of 3600 seconds left the bar is a quarter full; a zero length gives an empty bar
    // instead of a division by zero.
    SetFill(RndBarImageSub, e.rtime > 0 ? rest / e.rtime : 0.f);
    if (const int k = research::SlotOf(RndItemIdx); k >= 0) {
      const research::Slot s = research::Slots()[size_t(k)];
      style::SetText(BoosterBarText, Timedisplay(*s.wait));
      SetFill(BoosterBarImageSub, *s.waitLen > 0 ? *s.wait / *s.waitLen : 0.f);
      Show(BoosterCaption, *s.wait <= 0);
    }
    if (rest > 0) return true;

    // Done: the entry, the item and the next offer follow; the row leaves the panel.
    RndState = 4;
    SettingRnd();
    pm.NextRndsetting(0, 4, RndItemIdx);
    Presenter::Get().PlayResearchDone();
    style::SetText(BoosterBarText, "");
    // NextRndsetting normally frees the slot, so nothing is found here; this covers a call that
    // failed before getting that far.
    if (const int k = research::SlotOf(RndItemIdx); k >= 0) {
      const research::Slot s = research::Slots()[size_t(k)];
      *s.wait = 0;
      *s.item = 0;
    }
    RndFlag = false;
    pm.RemoveRNDScript(this);
    node->scene()->Destroy(node);
    return false;
  } catch (const std::exception& e) {
    LogError("RndTimer", e);
    return false;
  }
}

// ---- Buttons ----

void RND::btnClickStart() {
  try {
    PopupManager& pm = Manager();
    // An index of -1 becomes a huge size_t, so at() throws and the click ends in the log before
    // money or slots change.
    const Decimal price = pm.LstRNDInfo.at(size_t(LstRNDInfoIdx)).rprice;
    const float rest = pm.LstRNDInfo.at(size_t(LstRNDInfoIdx)).restRtime;
    if (price > ClsData::G_Money) {
      pm.CommonPopup01(0, 3, Lang(text::kNotEnoughMoney));
      return;
    }
    const auto slots = research::Slots();
    const auto free = std::find_if(slots.begin(), slots.end(), [](const research::Slot& s) { return *s.item == 0; });
    if (free == slots.end()) return;  // three run already
    *free->item = RndItemIdx;
    *free->time = rest;
    RndState = 3;
    // The slot is filled before this call because it starts the timer, whose tick reads the
    // remaining time from the slot.
    SettingRnd();
    pm.NextRndsetting(0, 3, RndItemIdx);
    ClsData::G_Money -= price;
  } catch (const std::exception& e) {
    LogError("btnClickStart", e);
  }
}

void RND::btnClickBooster() {
  try {
    const auto slots = research::Slots();
    const bool allFree = std::all_of(slots.begin(), slots.end(), [](const research::Slot& s) { return *s.item == 0; });
    // A running row with all slots free takes the first one. Only the item is written; the slot's
    // time stays.
    if (RndState == 3 && allFree) *slots[0].item = RndItemIdx;
    if (const int k = research::SlotOf(RndItemIdx); k >= 0 && *slots[size_t(k)].wait > 0) return;  // cooling down
    // Only asks for the boost. The time comes off in btnClickBoosterSuccess, which
    // PopupManager::RNDBoosterSuccess calls by item.
    if (PopupManager::instance) PopupManager::instance->AdCheck(defs::kBoostResearch, RndItemIdx);
  } catch (const std::exception& e) {
    LogError("btnClickBooster", e);
  }
}

// With 5000 seconds left the slot drops to 3200 and the cool-down starts. With 1200 left it drops
// to 0 without a cool-down, and the next tick finishes the research.
void RND::btnClickBoosterSuccess() {
  const int k = research::SlotOf(RndItemIdx);
  if (k < 0 || LstRNDInfoIdx < 0) return;
  const research::Slot s = research::Slots()[size_t(k)];
  *s.time = std::max(0.f, *s.time - kBoosterSeconds);
  if (*s.time > 0) {
    *s.wait = *s.waitLen;
    if (ClsData::G_TestMode) *s.wait = 0;
  }
}

void RND::NextRND() {
  try {
    if (RndState != 4) return;
    // The manager picks an item that no row shows and returns it as five digits, "00345" for item
    // 345, or an empty string when none is left.
    const std::string next = Manager().NextRND();
    if (next.empty()) return;
    RndItemIdx = std::stoi(next);
    RndState = 2;
    // Searches by item, so RndItemIdx is set first; the research number it finds is what
    // NameWidgets then uses.
    FindEntry();
    NameWidgets();
    ShowItem();
    SettingRnd();
  } catch (const std::exception& e) {
    LogError("NextRND", e);
  }
}

void RND::ReSet(int /*idx*/, int itemidx, int state) {
  try {
    RndItemIdx = itemidx;
    RndState = state;
    FindEntry();
    NameWidgets();
    node->name = RowName(rndidx_, RndItemIdx, RndState);
    ShowItem();
    style::SetText(RndMessageText, "");
  } catch (const std::exception& e) {
    LogError("ReSet", e);
  }
  // Outside the try as in Start, so the new state is drawn even when the lookup failed.
  SettingRnd();
}

}  // namespace mk
