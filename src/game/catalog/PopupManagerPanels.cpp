// Panels by kind, the common popups and the bottom menu's return to the normal screen.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/LevelMode.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/Presenter.h"
#include "game/defs/PanelPlaces.h"
#include "game/defs/Look.h"
#include "platform/scene.h"

namespace mk {

namespace {

// Screen objects are looked up by name each time: the screen is small, and a cached pointer
// would outlive a scene that a new game replaced.
Node& Panel(const char* name) {
  Node* n = Engine::scene().canvas().FindChild(name);
  if (!n) throw std::runtime_error(std::string("no screen object ") + name);
  return *n;
}

void Show(const char* name, bool on) { Panel(name).SetActive(on); }
void Place(const char* name, Vec2 at) { Panel(name).position = at; }
void Slide(const char* name, bool in, float y) { Place(name, {in ? 0.f : screen::kOffX, y}); }

// Runs one operation; a failure leaves the screen as far as it got and writes one line.
template <class F>
void Guarded(const char* op, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::") + op + "=" + e.what(), true, 1);
  }
}

void MoneyPage(int front) {
  const char* pages[] = {"PanMoney01", "PanMoney02", "PanMoney03"};
  for (int k = 0; k < 3; ++k) Place(pages[k], k == front ? screen::kMoneyPageAt : screen::kMoneyPageAway);
}

}  // namespace

void PopupManager::pan02Setposition(int kind, bool flag) {
  Guarded("pan02Setposition", [&] {
    const float sheetY = screen::kSheetAt.y, cardY = screen::kCardAt.y;
    switch (kind) {
      case 0:
        Show("pan020400", flag);
        Show("Pan0204Line", flag);
        break;
      case 1: Slide("pan02040001", flag, sheetY); break;
      case 2: Show("pan02040002", flag); break;
      case 3: Show("pan02040003", flag); break;
      case 4: Slide("pan02040004", flag, sheetY); break;
      case 5: Slide("pan02040005", flag, sheetY); break;
      case 6: Slide("pan02040006", flag, sheetY); break;
      case 7: Slide("pan0202Set", flag, sheetY); break;
      case 8: Slide("pan0202Info", flag, sheetY); break;
      case 9: Slide("pan0202Money", flag, cardY); break;
      case 10: Show("pan020401", flag); break;
      case 11: Show("panPopup01", flag); break;
      case 12: Show("pan020402", flag); break;
      case 13: Show("panPopup02", flag); break;
      case 14: Show("pan020403", flag); break;
      case 15: Show("panPopup03", flag); break;
      case 16: Show("panPopup020403sell", flag); break;
      case 17: Show("panPopup04", flag); break;
      case 21:
      case 22:
        Slide("pan0202UP", flag, cardY);
        if (flag) {
          Show("pan0202UP01", kind == 21);
          Show("pan0202UP02", kind == 22);
        }
        break;
      case 23:
        Show("pan0202UP01", true);
        Show("pan0202UP02", true);
        break;
      case 24: MoneyPage(0); break;
      case 25: MoneyPage(1); break;
      case 26: MoneyPage(2); break;
      case 27: Show("PanLisenceCredit", flag); break;
      default: break;  // 18, 19, 20 and anything outside 0-27 have no panel
    }
  });
}

void PopupManager::Factorypan02Setposition(int kind, bool flag) {
  Guarded("Factorypan02Setposition", [&] {
    const char* name = kind == 13 ? "panPopup02" : kind == 15 ? "panPopup03" : kind == 17 ? "panPopup04" : nullptr;
    if (!name) return;
    const float y = kind == 13 ? 330.f : 600.f;
    Show(name, flag);
    Place(name, {flag ? screen::kOffX : 0.f, y});
  });
}

void PopupManager::MenuDisable() {
  Guarded("MenuDisable", [&] {
    // Each panel on its own: one that is missing does not keep the others open.
    for (int k : {2, 3, 1, 4, 6, 7, 8, 9, 21, 22}) pan02Setposition(k, false);
    Presenter::Get().BluePrintStart(0);
  });
}

void PopupManager::PopManagerPopuppan02040004CancelClick() {
  Guarded("PopManagerPopuppan02040004CancelClick", [&] {
    ClsData::G_CurrCellKind = -1;
    ClsData::G_CurrCellIdx = -1;
    MenuDisable();
    pan02Setposition(0, true);
    ClsData::G_ZoomFlag = 1;
    ClsData::G_LevelMode = level::kNone;
  });
}

void PopupManager::pan02040001Close() {
  Guarded("pan02040001Close", [&] {
    Show("pan020400", true);
    Show("Pan0204Line", true);
    Place("pan02040001", {screen::kPopupClosed.x, screen::kSheetAt.y});
    pan02Setposition(7, false);
  });
}

void PopupManager::BtnMoneyCancel() {
  Guarded("BtnMoneyCancel", [&] {
    pan02Setposition(9, false);
    pan02Setposition(24, true);
    pan02Setposition(21, false);
    pan02Setposition(22, false);
    ClsData::G_LevelMode = level::kNone;
  });
}

void PopupManager::CommonPopup01(int type, float pTime, const std::string& pMsg) {
  Guarded("CommonPopup01", [&] {
    ClsData::G_Common01Type = type;
    ClsData::G_CommonPopupTime = pTime;
    style::SetText(&Panel("txtPopupCom01"), pMsg);
    ClsData::G_PopUpFlag = true;
    if (type == 2 || type == 3) ClsData::G_UpGradeFlag = true;
    const bool cancel = type != 9 && type != 2;
    Show("imgPopupCom01Cancel", cancel);
    // Alone, the OK stands in the middle of the card.
    Panel("ClsClick.PopupCom01OKClick").position.x = cancel ? screen::kPopupOkX : 0.f;
    Place("imgPopupCom01", screen::kPopup01At);
  });
}

void PopupManager::CommonPopup02(float pTime, const std::string& pMsg) {
  Guarded("CommonPopup02", [&] {
    ClsData::G_CommonPopupTime = pTime;
    ClsData::G_PopUpFlag = true;
    style::SetText(&Panel("txtPopupCom02"), pMsg);
    Place("imgPopupCom02", screen::kPopupAt);
  });
}

void PopupManager::CommonPopup03(float pTime, const std::string& pMsg) {
  Guarded("CommonPopup03", [&] {
    ClsData::G_CommonPopupTime = pTime;
    ClsData::G_PopUpFlag = true;
    style::SetText(&Panel("txtPopupCom03"), pMsg);
    Place("imgPopupCom03", screen::kPopupAt);
  });
}

void PopupManager::CommonPopup01Close() {
  Guarded("CommonPopup01Close", [&] {
    ClsData::G_PopUpFlag = false;
    Place("imgPopupCom01", screen::kPopupClosed);
    Place("imgPopupCom02", screen::kPopupClosed);
    Place("imgPopupCom03", screen::kPopupClosed);
  });
}

}  // namespace mk
