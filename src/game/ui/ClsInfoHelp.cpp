/*
 * Runs the information panel's tabs, blueprint pages and help book, the steps of the Back key, and
 * the answers to the common popup. ClsInfoClick's button handlers forward to the one ClsInfoHelp
 * instance, whose tab methods hide old pages and then let SelectTab set visibility and colors.
 * Widgets are looked up by name and cached; a required one that is missing throws, and the handler
 * logs it with its earlier steps left in place. The help book is a single node that moves between
 * two panels, so it must be placed before its tab opens. EscRun and the buttons share
 * ClsData::G_LevelMode, which records the screen that is open.
 */
#include "game/defs/LevelMode.h"
#include "game/defs/BoostKinds.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/ui/ClsInfoHelp.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/floor/CameraMove.h"
#include "game/floor/ClsDelegateData.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/BlueprintTree.h"
#include "game/ui/HelpBook.h"
#include "game/ui/ScrollPane.h"
#include "game/ui/ItemBP.h"
#include "game/ui/StatsTab.h"
#include "game/ui/Icons.h"
#include "game/ui/Style.h"

namespace mk {

namespace {

using style::Show;

constexpr const char* kBlueprintNames[ClsInfoHelp::kBlueprints] = {"BluePrint1", "BluePrint2", "BluePrint3",
                                                                   "BluePrint4", "BluePrint5"};
// Entry i belongs to help page i + 1, since pages are numbered from 1. The parent of each caption
// is the page's button.
constexpr const char* kPageCaptionNames[ClsInfoHelp::kHelpPages] = {
    "ClsInfoHelp.Pan0202InfoSub4Btn1Click.caption", "ClsInfoHelp.Pan0202InfoSub4Btn2Click.caption",
    "ClsInfoHelp.Pan0202InfoSub4Btn3Click.caption", "ClsInfoHelp.Pan0202InfoSub4Btn4Click.caption"};
// Entry i belongs to tab i + 1. SelectTab finds the caption as a child with the same name plus
// ".caption", so the two names must change together.
constexpr const char* kTabNames[5] = {"ClsInfoClick.Btn0202Info01Click", "ClsInfoClick.Btn0202Info02Click",
                                      "ClsInfoClick.Btn0202Info03Click", "ClsInfoClick.Btn0202Info04Click",
                                      "ClsInfoClick.Btn0202Info05Click"};
// Unlike the tabs, these count from 0: entry i is the button of blueprint i.
constexpr const char* kFactoryButtonNames[ClsInfoHelp::kBlueprints] = {
    "ClsInfoClick.Btn0202InfoSub201Click", "ClsInfoClick.Btn0202InfoSub202Click",
    "ClsInfoClick.Btn0202InfoSub203Click", "ClsInfoClick.Btn0202InfoSub204Click",
    "ClsInfoClick.Btn0202InfoSub205Click"};

// The chosen page's caption; bright enough to read on the dark page buttons.
constexpr Color kCaptionRed = Color::Rgb(0xFF5A4E);
constexpr Color kCaptionWhite = Color::Rgb(0xFFFFFF);

void Log(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("ClsInfoHelp::") + op + " Error=" + e.what(), true, 1);
}

// A null node or one without an Image is skipped, so callers can pass the result of Find
// unchecked.
void SetColor(Node* n, Color c) {
  if (!n) return;
  if (Image* img = n->Get<Image>()) img->color = c;
}

void SetTextColor(Node* n, Color c) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->color = c;
}

PopupManager& Popups() {
  if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
  return *PopupManager::instance;
}

ClsDelegateData& Hub() {
  if (!ClsDelegateData::instance) throw std::runtime_error("ClsDelegateData is not in the scene");
  return *ClsDelegateData::instance;
}

// Null when the camera or its CameraMove is absent; callers then just leave the pinch target
// unset.
CameraMove* FloorCameraMove() {
  Node* cam = Engine::scene().Find(defs::node::kMainCamera);
  return cam ? cam->Get<CameraMove>() : nullptr;
}

// Every tile of a blueprint shows whether research still locks its item.
void RefreshTiles(Node& n) {
  // Visits the node itself and then its whole subtree, so tiles are found at whatever depth the
  // page layout puts them.
  if (ItemBP* bp = n.Get<ItemBP>()) bp->RefreshLock();
  for (auto& c : n.children()) RefreshTiles(*c);
}

}  // namespace

// The cache is a reference to the caller's member, so a hit is remembered there. A destroyed node
// is looked up again, and a failed search leaves null, which makes the next call search once more.
Node* ClsInfoHelp::Find(Node*& cache, const char* name) {
  if (!cache || cache->destroyed()) cache = Engine::scene().Find(name);
  return cache;
}

// For widgets a handler cannot work without: the exception names the widget and ends the handler
// through its catch. SelectTab uses Find instead, so one missing widget does not throw there.
Node* ClsInfoHelp::Need(Node*& cache, const char* name) {
  Node* n = Find(cache, name);
  if (!n) throw std::runtime_error(std::string("no widget ") + name);
  return n;
}

// ---------------------------------------------------------------------------
// Tabs

void ClsInfoHelp::HideSub1And3() {
  Show(Need(sub1_, "Pan0202InfoSub1"), false);
  Show(Need(sub3_, "Pan0202InfoSub3"), false);
}

void ClsInfoHelp::ShowBook(bool on) { Show(Need(book_, "Pan0202InfoSub4"), on); }

// Tabs run from 1 to 5, and each page is switched by comparing its own number with the argument,
// so at most one is left on. It has no catch of its own; the public handlers provide it.
void ClsInfoHelp::SelectTab(int tab) {
  currentTab_ = tab;
  // Pinches scale the blueprint only while it is the page in front.
  if (CameraMove* cam = FloorCameraMove()) cam->InfoImage = tab == 2 ? Find(rect_, "Img202InfoSub2Rect") : nullptr;
  if (tab == 1)
    if (Node* icon = Find(sub1Icon_, "Pan0202InfoSub1Icon"))
      if (Image* img = icon->Get<Image>()) {
        // A factory with a final item shows that item, so item 12 gives the picture "item.12" in
        // white. With 0 or less, the general factory glyph appears in the chrome color.
        const int final = BlueprintFinalItem(ClsData::G_CurrFactoryIdx);
        img->picture = final > 0 ? "item." + std::to_string(final) : IconName(Icon::FactoryGlyph);
        img->color = final > 0 ? Color::Rgb(0xFFFFFF) : style::kChrome;
      }
  Show(Find(sub1_, "Pan0202InfoSub1"), tab == 1);
  Show(Find(sub2_, "Pan0202InfoSub2"), tab == 2);
  Show(Find(sub3_, "Pan0202InfoSub3"), tab == 3);
  // Switches the slot and not the book, because the book may be sitting in the help panel at the
  // time. Showing the book itself is left to ShowBook.
  Show(Find(infoBookSlot_, "Pan0202InfoSub4Slot"), tab == 4);
  // Inactive unless chosen, so a closed statistics tab does no work at all.
  Show(Find(sub5_, "Pan0202InfoSub5"), tab == 5);
  // The index is one behind the tab number: for tab 2, entry 1 turns gold with a chrome caption
  // and the other four get the light chrome with light text.
  for (int i = 0; i < 5; ++i) {
    Node* t = Find(tabs_[size_t(i)], kTabNames[i]);
    SetColor(t, i + 1 == tab ? style::kGold : style::kChromeLight);
    if (t)
      if (Node* cap = t->FindChild(std::string(kTabNames[i]) + ".caption"))
        SetTextColor(cap, i + 1 == tab ? style::kChrome : style::kTextOnDark);
  }
}

void ClsInfoHelp::Btn0202Info01Click() {
  try {
    HideSub1And3();
    // The member can be used directly because HideSub1And3 has just filled it through Need, or has
    // thrown.
    Show(sub1_, true);
    SelectTab(1);
  } catch (const std::exception& e) {
    Log("Btn0202Info01Click", e);
  }
}

void ClsInfoHelp::Btn0202Info02Click() {
  try {
    HideSub1And3();
    SelectTab(2);
  } catch (const std::exception& e) {
    Log("Btn0202Info02Click", e);
  }
}

void ClsInfoHelp::Btn0202Info03Click() {
  try {
    HideSub1And3();
    ShowBook(false);
    SelectTab(3);
  } catch (const std::exception& e) {
    Log("Btn0202Info03Click", e);
  }
}

void ClsInfoHelp::Btn0202Info04Click() {
  try {
    // With a cell selected the press is refused before anything is hidden, so the current tab
    // stays as it was. Callers that want the book shown must cancel the selection first.
    if (ClsData::G_CurrCellIdx >= 0) return;
    HideSub1And3();
    ShowBook(true);
    SelectTab(4);
  } catch (const std::exception& e) {
    Log("Btn0202Info04Click", e);
  }
}

void ClsInfoHelp::Btn0202Info05Click() {
  try {
    HideSub1And3();
    ShowBook(false);
    SelectTab(5);
    RefreshStats(*Need(sub5_, "Pan0202InfoSub5"));
  } catch (const std::exception& e) {
    Log("Btn0202Info05Click", e);
  }
}

// ---------------------------------------------------------------------------
// Blueprints

void ClsInfoHelp::ShowBlueprint(int idx) {
  // The index goes straight into the arrays, so it must lie between 0 and kBlueprints - 1;
  // Btn0202InfoSub2Click checks this before calling.
  Node* bp = Need(blueprints_[size_t(idx)], kBlueprintNames[idx]);
  Node* rect = Need(rect_, "Img202InfoSub2Rect");
  Vec2& size = pageSizes_[size_t(idx)];
  // Laid out the first time it is shown, from the item catalog.
  if (size.x <= 0) size = BuildBlueprintPage(*bp, idx);
  // All blueprints share this one rectangle, so it takes the size of the page now shown, and the
  // scroll pane must be told the new size too.
  rect->size = size;
  bp->SetActive(true);
  RefreshTiles(*bp);
  if (CameraMove* cam = FloorCameraMove()) cam->InfoImage = rect;
  if (ScrollPane* view = rect->parent() ? rect->parent()->Get<ScrollPane>() : nullptr) {
    view->SetContent(rect, size);
    // Only a change of blueprint jumps to the top; showing the same one again does not. The last
    // index is therefore updated after this test.
    if (idx != lastShownBlueprint_) view->ScrollToTop();
  }
  lastShownBlueprint_ = idx;
  for (int i = 0; i < kBlueprints; ++i) {
    Node* b = Find(factoryButtons_[size_t(i)], kFactoryButtonNames[i]);
    SetColor(b, i == idx ? style::kGold : style::kChromeLight);
    if (b)
      if (Node* cap = b->FindChild(std::string(kFactoryButtonNames[i]) + ".caption"))
        SetTextColor(cap, i == idx ? style::kChrome : style::kTextOnDark);
  }
}

void ClsInfoHelp::Btn0202InfoSub2Click(int Fidx) {
  try {
    // Every page is hidden first, so an index out of range ends with tab 2 in front and no
    // blueprint in it. The factory buttons then keep their earlier colors, as ShowBlueprint is not
    // reached.
    for (int i = 0; i < kBlueprints; ++i) Show(Need(blueprints_[size_t(i)], kBlueprintNames[i]), false);
    // Stored even when out of range; Btn0202InfoClick passes this value back in when the panel is
    // next opened.
    ClsData::G_CurrBPidx = Fidx;
    if (Fidx >= 0 && Fidx < kBlueprints) ShowBlueprint(Fidx);
    ShowBook(false);
    SelectTab(2);
  } catch (const std::exception& e) {
    Log("Btn0202InfoSub2Click", e);
  }
}

void ClsInfoHelp::Btn0202InfoSub2Click() {
  // The complex factory makes every product: the blueprint shown last stays.
  if (ClsData::G_CurrFactoryIdx != 5) ClsData::G_CurrBPidx = ClsData::G_CurrFactoryIdx;
  // Factory 2 opens blueprint 2, while factory 5 opens blueprint 3 again if 3 was the last one
  // stored.
  Btn0202InfoSub2Click(ClsData::G_CurrBPidx);
}

// Switches all blueprints together: 0 turns them off, as EscRun does on leaving the product list,
// and any other value turns them all on. Tab, level and stored index are not touched.
void ClsInfoHelp::BluePrintStart(int flag) {
  try {
    for (int i = 0; i < kBlueprints; ++i) {
      Node* bp = Need(blueprints_[size_t(i)], kBlueprintNames[i]);
      bp->SetActive(flag != 0);
    }
  } catch (const std::exception& e) {
    Log("BluePrintStart", e);
  }
}

// ---------------------------------------------------------------------------
// Help pages

void ClsInfoHelp::Pan0202InfoSub4Click(int idx) {
  try {
    // Besides clearing the old highlight, this loop fills the caption cache, which lets the lines
    // below read pageCaptions_ directly.
    for (int i = 0; i < kHelpPages; ++i) SetTextColor(Need(pageCaptions_[size_t(i)], kPageCaptionNames[i]), kCaptionWhite);
    // A number outside 1 to kHelpPages leaves all captions white and the content where it was.
    if (idx < 1 || idx > kHelpPages) return;
    SetTextColor(pageCaptions_[size_t(idx - 1)], kCaptionRed);
    for (int i = 0; i < kHelpPages; ++i) {
      Node* caption = pageCaptions_[size_t(i)];
      if (caption && caption->parent()) SetColor(caption->parent(), i + 1 == idx ? style::kChrome : style::kChromeLight);
    }
    // The pages lie side by side in one wide node that slides left: page 1 puts it at x = 0, page
    // 3 at minus two page widths.
    Need(content4_, "Pan0202InfoSub4Content")->position = {-kPageWidth * float(idx - 1), 0};
  } catch (const std::exception& e) {
    Log("Pan0202InfoSub4Click", e);
  }
}

// Takes the book back from the help panel if it is there. The parent is changed only when it
// differs, but position and fit are redone at each call, because the two slots need not be alike.
void ClsInfoHelp::PlaceHelpBookInInfo() {
  try {
    Node* book = Need(book_, "Pan0202InfoSub4");
    Node* slot = Need(infoBookSlot_, "Pan0202InfoSub4Slot");
    if (book->parent() != slot) book->SetParent(slot);
    book->position = {0, 0};
    FitHelpBook(*book);
  } catch (const std::exception& e) {
    Log("PlaceHelpBookInInfo", e);
  }
}

void ClsInfoHelp::PlaceHelpBookInHelpPage() {
  try {
    Node* book = Need(book_, "Pan0202InfoSub4");
    // The slot comes from a helper and not from the widget cache, and a null result is turned into
    // the same kind of error that Need would throw.
    Node* slot = EnsureHelpPageSlot(Engine::scene());
    if (!slot) throw std::runtime_error("no widget pan02040006Content");
    if (book->parent() != slot) book->SetParent(slot);
    book->position = {0, 0};
    FitHelpBook(*book);
  } catch (const std::exception& e) {
    Log("PlaceHelpBookInHelpPage", e);
  }
}

void ClsInfoHelp::Pan0202InfoClose() {
  try {
    // Only moves the sheet away. G_LevelMode and G_ZoomFlag stay as they are, so the caller has to
    // reset them if the panel was the open screen.
    Need(pan0202Info_, defs::node::kInfoSheet)->position = kOffScreen;
  } catch (const std::exception& e) {
    Log("Pan0202InfoClose", e);
  }
}

// ---------------------------------------------------------------------------
// Back key

void ClsInfoHelp::EscRun() {
  try {
    // Each press goes back one step: from kBuildList to kCellPicked, and from there to kNone.
    // Levels without a case, such as kInfo or kTurnPanel, ignore the key.
    switch (ClsData::G_LevelMode) {
      case level::kNone:
        // This only puts the question; Quit is called from PopupCom01OKClick.
        Popups().CommonPopup01(1, 20, ClsData::G_Lang_S.at(text::kQuitQuestion));
        break;
      case level::kCellPicked:
      case level::kMaterialChoice:
      case level::kProductChoice:
        // The hub cancels the selection before the menu returns. All three levels end at kNone, so
        // a picked cell is given up in one press and not choice by choice.
        Hub().BefSelectCellCancel();
        Show(Need(pan020400_, defs::node::kMenuBar), true);
        Show(Need(pan0204Line_, defs::node::kMenuLine), true);
        ClsData::G_LevelMode = level::kNone;
        break;
      case level::kBuildList:
        ClsData::G_PopUpFlag = false;
        Need(pan020401_, defs::node::kBuildBar)->position = {0, 0};
        Show(Need(panPopup01_, defs::node::kWorkCellList), false);
        ClsData::G_LevelMode = level::kCellPicked;
        break;
      case level::kMaterialList:
        ClsData::G_PopUpFlag = false;
        Need(pan020402_, defs::node::kInputBar)->position = {0, 0};
        Show(Need(panPopup02_, defs::node::kMaterialList), false);
        // The product bar is reset along with the input bar, and all three lists are hidden, so it
        // does not matter which of them was open.
        Need(pan020403_, defs::node::kProductBar)->position = {0, 0};
        Show(Need(panPopup03_, defs::node::kProductCard), false);
        Show(Need(panPopup04_, defs::node::kSeparatorList), false);
        ClsData::G_LevelMode = level::kMaterialChoice;
        break;
      case level::kProductList:
        ClsData::G_PopUpFlag = false;
        // Back where the bar rests, as from the material lists: opening the product list
        // never moved it.
        Need(pan020403_, defs::node::kProductBar)->position = {0, 0};
        Show(Need(panPopup03_, defs::node::kProductCard), false);
        Show(Need(panPopup04_, defs::node::kSeparatorList), false);
        ClsData::G_LevelMode = level::kProductChoice;
        // The product list may be the blueprint: it goes too, and the floor gets its zoom back.
        Need(pan0202Info_, defs::node::kInfoSheet)->position = kOffScreen;
        BluePrintStart(0);
        ClsData::G_ZoomFlag = 1;
        break;
      case level::kBuildPanel:
      case level::kResearchPanel:
      case level::kHelp:
      case level::kSettings:
      case level::kBoostMoney: {
        // These five panels share one exit. The selection is cleared by writing -1 directly,
        // without the hub's cancel that the cell levels use.
        ClsData::G_CurrCellKind = -1;
        ClsData::G_CurrCellIdx = -1;
        Show(Need(pan020400_, defs::node::kMenuBar), true);
        Show(Need(pan0204Line_, defs::node::kMenuLine), true);
        Node* panel = nullptr;
        switch (ClsData::G_LevelMode) {
          case level::kBuildPanel: panel = Need(pan02040001_, defs::node::kFactorySheet); break;
          case level::kResearchPanel: panel = Need(pan02040004_, defs::node::kResearchSheet); break;
          case level::kHelp: panel = Need(pan0202Info_, defs::node::kInfoSheet); break;
          case level::kSettings: panel = Need(pan0202Set_, defs::node::kSettingsSheet); break;
          // Only kBoostMoney reaches this default, since the outer case lets in just five levels
          // and four are named above.
          default: panel = Need(pan0202Money_, defs::node::kMoneyCard); break;
        }
        panel->position = kOffScreen;
        // Leaving the information panel ends its picture mode, or the floor would not zoom.
        if (ClsData::G_LevelMode == level::kHelp) ClsData::G_ZoomFlag = 1;
        // Must come last: the inner switch and the zoom test still read the old level. If a widget
        // is missing, the level also stays, and the next press tries again.
        ClsData::G_LevelMode = level::kNone;
        break;
      }
      default:
        break;
    }
  } catch (const std::exception& e) {
    Log("EscRun", e);
  }
}

// ---------------------------------------------------------------------------
// ClsInfoClick

namespace {

// Stops a press that arrives without a ClsInfoHelp in the scene and logs it under ClsInfoClick.
// The tab handlers catch and log their own failures under ClsInfoHelp, so those do not show up
// here.
template <class F>
void Forward(const char* name, F&& f) {
  try {
    if (!ClsInfoHelp::instance) throw std::runtime_error("ClsInfoHelp is not in the scene");
    f(*ClsInfoHelp::instance);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsInfoClick::") + name + " Error=" + e.what(), true, 1);
  }
}

}  // namespace

void ClsInfoClick::Btn0202Info01Click() { Forward("Btn0202Info01Click", [](ClsInfoHelp& h) { h.Btn0202Info01Click(); }); }
void ClsInfoClick::Btn0202Info02Click() { Forward("Btn0202Info02Click", [](ClsInfoHelp& h) { h.Btn0202Info02Click(); }); }
void ClsInfoClick::Btn0202Info03Click() { Forward("Btn0202Info03Click", [](ClsInfoHelp& h) { h.Btn0202Info03Click(); }); }
void ClsInfoClick::Btn0202Info04Click() {
  Forward("Btn0202Info04Click", [](ClsInfoHelp& h) {
    // The tab brings the help pages into this panel, unless the tab is refused anyway.
    if (ClsData::G_CurrCellIdx < 0) h.PlaceHelpBookInInfo();
    // Called even when the book was not moved: the method makes the same test on the selected cell
    // and returns without changing the tab.
    h.Btn0202Info04Click();
  });
}
void ClsInfoClick::Btn0202Info05Click() { Forward("Btn0202Info05Click", [](ClsInfoHelp& h) { h.Btn0202Info05Click(); }); }
void ClsInfoClick::Btn0202InfoSub201Click() { Forward("Btn0202InfoSub201Click", [](ClsInfoHelp& h) { h.Btn0202InfoSub201Click(); }); }
void ClsInfoClick::Btn0202InfoSub202Click() { Forward("Btn0202InfoSub202Click", [](ClsInfoHelp& h) { h.Btn0202InfoSub202Click(); }); }
void ClsInfoClick::Btn0202InfoSub203Click() { Forward("Btn0202InfoSub203Click", [](ClsInfoHelp& h) { h.Btn0202InfoSub203Click(); }); }
void ClsInfoClick::Btn0202InfoSub204Click() { Forward("Btn0202InfoSub204Click", [](ClsInfoHelp& h) { h.Btn0202InfoSub204Click(); }); }
void ClsInfoClick::Btn0202InfoSub205Click() { Forward("Btn0202InfoSub205Click", [](ClsInfoHelp& h) { h.Btn0202InfoSub205Click(); }); }
// The help page buttons pass the page number, counted from 1, straight to Pan0202InfoSub4Click.
void ClsInfoClick::Btn0202InfoSub4Btn1Click() { Forward("Btn0202InfoSub4Btn1Click", [](ClsInfoHelp& h) { h.Pan0202InfoSub4Click(1); }); }
void ClsInfoClick::Btn0202InfoSub4Btn2Click() { Forward("Btn0202InfoSub4Btn2Click", [](ClsInfoHelp& h) { h.Pan0202InfoSub4Click(2); }); }
void ClsInfoClick::Btn0202InfoSub4Btn3Click() { Forward("Btn0202InfoSub4Btn3Click", [](ClsInfoHelp& h) { h.Pan0202InfoSub4Click(3); }); }

// ---------------------------------------------------------------------------
// ClsClick

namespace {

// The counterpart of Forward for handlers that need no ClsInfoHelp; failures are logged under
// ClsClick.
template <class F>
void Guard(const char* name, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsClick::") + name + " Error=" + e.what(), true, 1);
  }
}

}  // namespace

// Closes the popup without acting on it. The type goes back to 0, so a later OK cannot repeat the
// quit or upgrade of an earlier question.
void ClsClick::PopupMessageClick() {
  Guard("PopupMessageClick", [] {
    ClsData::G_Common01Type = 0;
    ClsData::G_UpGradeFlag = false;
    Popups().CommonPopup01Close();
  });
}

void ClsClick::PopupBoostClick() {
  Guard("PopupBoostClick", [] {
    PopupManager& p = Popups();
    // Runs before the popup closes, so if it throws, the popup stays on screen and the failure is
    // logged.
    p.AdCheck(defs::kBoostIdleBonus, -1);
    p.CommonPopup01Close();
  });
}

void ClsClick::PopupCom01OKClick() {
  Guard("PopupCom01OKClick", [] {
    // The type left by the popup decides what OK means: 1 quits, 2 and 3 start the upgrade, and
    // anything else, 0 included, just closes. Types 1 to 3 neither reset the type nor close the
    // popup here.
    switch (ClsData::G_Common01Type) {
      case 1:
        // Cleared before the host is checked, so the flag is down even when there is no host and
        // the next line throws.
        ClsData::G_UpGradeFlag = false;
        if (!Engine::host) throw std::runtime_error("no host to quit");
        Engine::host->Quit();
        break;
      case 2:
      case 3:
        // Without the service, OK does no more than clear the upgrade flag.
        if (GameGoogleManager::instance) GameGoogleManager::instance->RunAppUpGrade();
        ClsData::G_UpGradeFlag = false;
        break;
      default:
        ClsData::G_Common01Type = 0;
        ClsData::G_UpGradeFlag = false;
        Popups().CommonPopup01Close();
        break;
    }
  });
}

}  // namespace mk
