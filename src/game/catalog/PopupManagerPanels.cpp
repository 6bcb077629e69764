// Panels by kind, the common popups and the bottom menu's return to the normal screen.

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/LevelMode.h"
#include "game/defs/PanelDefs.h"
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
  // A missing object becomes an exception, so callers need no null checks; inside Guarded it ends
  // that operation and gets logged with the object's name.
  if (!n) throw std::runtime_error(std::string("no screen object ") + name);
  return *n;
}

void Show(const char* name, bool on) { Panel(name).SetActive(on); }
void Place(const char* name, Vec2 at) { Panel(name).position = at; }
// Moves a panel sideways at a fixed height: x is 0 when in and kOffX when out. The active flag is
// left alone.
void Slide(const char* name, bool in, float y) { Place(name, {in ? 0.f : screen::kOffX, y}); }

// Runs one operation; a failure leaves the screen as far as it got and writes one line.
template <class F>
void Guarded(const char* op, F&& f) {
  // Guarded calls nest: a pan02Setposition called from another operation catches its own failure,
  // so the outer operation goes on with its next step.
  try {
    f();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::") + op + "=" + e.what(), true, 1);
  }
}

// Places all three pages on each call, so the previous front page needs no record. With front 1,
// page 1 goes to kMoneyPageAt and pages 0 and 2 to kMoneyPageAway.
void MoneyPage(int front) {
  for (int k = 0; k < 3; ++k)
    Place(defs::kMoneyPages[size_t(k)], k == front ? screen::kMoneyPageAt : screen::kMoneyPageAway);
}

}  // namespace

// Finds the panel's definition and lets its way of showing decide what flag means: toggled panels
// change their active flag, sliding ones move. kShowBoth and kMoneyPage ignore flag, so passing
// false for such a kind closes nothing.
void PopupManager::pan02Setposition(int kind, bool flag) {
  Guarded("pan02Setposition", [&] {
    const defs::PanelDef* p = defs::Panel(kind);
    if (!p) return;  // outside 0-27: no panel
    const float sheetY = screen::kSheetAt.y, cardY = screen::kCardAt.y;
    switch (p->how) {
      case defs::PanelShow::kNone: break;
      case defs::PanelShow::kToggle:
        Show(p->node, flag);
        if (p->second) Show(p->second, flag);
        break;
      case defs::PanelShow::kSlideSheet: Slide(p->node, flag, sheetY); break;
      case defs::PanelShow::kSlideCard: Slide(p->node, flag, cardY); break;
      case defs::PanelShow::kUpgradeLine:
        Slide(p->node, flag, cardY);
        // The page is chosen on opening only; closing leaves both pages as they were while the
        // card moves out.
        if (flag) {
          Show(defs::node::kUpgradePage1, p->page == 1);
          Show(defs::node::kUpgradePage2, p->page == 2);
        }
        break;
      case defs::PanelShow::kShowBoth:
        Show(p->node, true);
        Show(p->second, true);
        break;
      case defs::PanelShow::kMoneyPage: MoneyPage(p->page); break;
    }
  });
}

void PopupManager::Factorypan02Setposition(int kind, bool flag) {
  Guarded("Factorypan02Setposition", [&] {
    const char* name = kind == defs::kPanMaterialList    ? defs::node::kMaterialList
                       : kind == defs::kPanProductPopup  ? defs::node::kProductCard
                       : kind == defs::kPanSeparatorList ? defs::node::kSeparatorList
                                                         : nullptr;
    // Any other kind changes nothing on the screen.
    if (!name) return;
    const float y = kind == defs::kPanMaterialList ? 330.f : 600.f;
    Show(name, flag);
    Place(name, {flag ? screen::kOffX : 0.f, y});
  });
}

void PopupManager::MenuDisable() {
  Guarded("MenuDisable", [&] {
    // Each panel on its own: one that is missing does not keep the others open.
    for (int k : {defs::kPanTurnBar, defs::kPanDeleteBar, defs::kPanFactoryList, defs::kPanResearch, defs::kPanHelp,
                  defs::kPanSettings, defs::kPanInfo, defs::kPanMoney, defs::kPanUpgrade1, defs::kPanUpgrade2})
      pan02Setposition(k, false);
    Presenter::Get().BluePrintStart(0);
  });
}

void PopupManager::PopManagerPopuppan02040004CancelClick() {
  Guarded("PopManagerPopuppan02040004CancelClick", [&] {
    ClsData::G_CurrCellKind = -1;
    ClsData::G_CurrCellIdx = -1;
    // Closes the other panels before the menu opens. Both calls catch their own failures, so the
    // zoom flag and level mode below are reset even if a panel is missing.
    MenuDisable();
    pan02Setposition(defs::kPanMenu, true);
    ClsData::G_ZoomFlag = 1;
    ClsData::G_LevelMode = level::kNone;
  });
}

void PopupManager::pan02040001Close() {
  Guarded("pan02040001Close", [&] {
    // Show and Place throw for a missing object, so a failure in these three lines skips the ones
    // after it, closing the settings included.
    Show(defs::node::kMenuBar, true);
    Show(defs::node::kMenuLine, true);
    Place(defs::node::kFactorySheet, {screen::kPopupClosed.x, screen::kSheetAt.y});
    pan02Setposition(defs::kPanSettings, false);
  });
}

void PopupManager::BtnMoneyCancel() {
  Guarded("BtnMoneyCancel", [&] {
    pan02Setposition(defs::kPanMoney, false);
    pan02Setposition(defs::kPanMoneyPage1, true);
    pan02Setposition(defs::kPanUpgrade1, false);
    pan02Setposition(defs::kPanUpgrade2, false);
    ClsData::G_LevelMode = level::kNone;
  });
}

// The card is shared, so its buttons are set again for each type. Type 3 raises G_UpGradeFlag and
// keeps Cancel; type 2 raises it too but leaves OK alone at x 0. CommonPopup01Close does not lower
// that flag.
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

// Sets no type, so G_Common01Type keeps its last value. The time overwrites that of an earlier
// popup, as the three cards share one variable.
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
    // One flag covers the three cards, so closing moves them all away without asking which is
    // open. Lowered first, it is cleared even when a card cannot be found.
    ClsData::G_PopUpFlag = false;
    Place("imgPopupCom01", screen::kPopupClosed);
    Place("imgPopupCom02", screen::kPopupClosed);
    Place("imgPopupCom03", screen::kPopupClosed);
  });
}

}  // namespace mk
