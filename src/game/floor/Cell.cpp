/*
 * Runs one square of the factory floor: it reads its setup from its node name, answers taps,
 * carries out commands from the hub and, for inputs and assemblers, makes items on a timer. A tap
 * goes from the collider through Tap, which picks select, turn, delete mark or build mark by the
 * global game mode. Selecting or marking only subscribes the cell to a hub event; the change is
 * made when the hub later calls back with a confirm or cancel value. Confirmed changes are copied
 * into Factory's floor record, so the cell's fields and that record must be updated together.
 * Production is a scheduler routine that wakes every 0.2 s and must be stopped before the cell is
 * cleared or destroyed.
 */
#include "game/defs/LevelMode.h"
#include "game/defs/NodeNames.h"
#include "game/floor/Cell.h"
#include "game/defs/CellKindDefs.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/PanelDefs.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/Presenter.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {

// Tints are RRGGBBAA hex read by hexToColor; white leaves the picture in its own colours and so
// serves as "no mark".
constexpr const char* kSelected = "ECF4A3FF";
constexpr const char* kMarkedDelete = "EAACACFF";
constexpr const char* kMarkedBuild = "B4ACEAFF";
constexpr const char* kWhite = "FFFFFFFF";

// Does nothing when no PopupManager is in the scene, so cells can run on a floor without panels.
void Panel(int kind, bool show) {
  if (PopupManager::instance) PopupManager::instance->pan02Setposition(kind, show);
}

std::string CellPicture(int kind) {
  if (PopupManager::instance) return PopupManager::instance->SendBaseCellImage(kind);
  return "cell." + std::to_string(kind);
}

std::string ItemPicture(int idx) {
  if (PopupManager::instance) return PopupManager::instance->SendBaseItemImage(idx);
  return "item." + std::to_string(idx);
}

// Throws instead of falling back as the picture helpers do, because a made-up price would spoil
// the running total. DeleteMark and BuildMark ask for it before they change anything.
Decimal CellPrice(int kind) {
  if (!PopupManager::instance) throw std::runtime_error("the work-cell catalog is not in the scene");
  return PopupManager::instance->GetBaseCellPrice(kind);
}

// Parsed from text so the share is exactly 0.7 in decimal arithmetic. A cell priced 1000 gives
// back 700.
const Decimal& DeleteRefundShare() {
  static const Decimal share = Decimal::Parse("0.7");
  return share;
}


// Searches from the newest touch backwards, taking the first one, or the first that has ended when
// asked. The pointer leads into the runtime's own touch list, so use it at once and do not keep
// it. Null means no runtime or no matching touch.
const Touch* LatestTouch(bool ended) {
  if (!Engine::runtime) return nullptr;
  const auto& touches = Engine::runtime->input().touches;
  for (auto it = touches.rbegin(); it != touches.rend(); ++it)
    if (!ended || it->phase == TouchPhase::Ended) return &*it;
  return nullptr;
}

}  // namespace

// The hub and Factory both hold references to this cell. Dropping them here keeps a later
// broadcast or lookup from reaching a dead object.
Cell::~Cell() {
  ClsDelegateData::RemoveAll(this);
  if (Factory::instance) Factory::instance->ForgetCellObject(CellIdx, node);
}

// Finds the children by their shared names; one that is missing stays null, hence the null checks
// on icons and marker throughout. The collider's handlers capture this cell, so they must not
// outlive it.
void Cell::Awake() {
  cellImage = &node->GetOrAdd<Sprite>();
  imgsub2 = node->FindChild(defs::node::kCellTurnMarker);
  itemImage01 = node->FindChild(defs::node::kCellIcons[0]);
  itemImage02 = node->FindChild(defs::node::kCellIcons[1]);
  itemImage03 = node->FindChild(defs::node::kCellIcons[2]);
  CellCollider& collider = node->GetOrAdd<CellCollider>();
  collider.onTouchDown = [this] { OnMouseDown(); };
  collider.onTouchUp = [this] { OnMouseUp(); };
}

// The node name is a fixed-width record: factory 2 digits, kind 2, index 4, three arrows of 1
// digit, then three item numbers of 4. In "01030012413000000050007" the index is 12, the arrows
// are 4, 1 and 3, Arrow2item is 5 and Arrow3item is 7. A name that cannot be read leaves the kind
// at kCellNone, which ends as nullcell.
void Cell::Start() {
  ClsDelegateData::CellTurnModeSetting.Add(this, &Cell::CellTurnModeSetting);
  ClsDelegateData::CellClearsetting.Add(this, &Cell::CellClearsetting);
  sflag = true;
  try {
    const std::string& s = node->name;
    CellKind = CutInt(s, 2, 2);
    CellIdx = CutInt(s, 4, 4);
    CellArrow1 = CutInt(s, 8, 1);
    CellArrow2 = CutInt(s, 9, 1);
    CellArrow3 = CutInt(s, 10, 1);
    OutPutitem = CutInt(s, 11, 4);
    Arrow2item = CutInt(s, 15, 4);
    Arrow3item = CutInt(s, 19, 4);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Cell::Start Error=") + e.what(), true, 1);
    CellKind = defs::kCellNone;
  }
  // Registered after parsing because CellIdx is the key, and before the pictures are set, so a
  // picture error does not keep Factory from finding the cell.
  if (Factory::instance) Factory::instance->RegisterCellObject(CellIdx, node);
  try {
    SetRotationForArrow(CellArrow1);
    switch (CellKind) {
      case defs::kCellEmpty: cellState = CellState::emptycell; break;
      case defs::kCellInput:
        cellState = CellState::input;
        // Icons depend on cellState, so the state has to be set first.
        SetIcons();
        StartProduction();
        break;
      case defs::kCellOutput: cellState = CellState::output; break;
      case defs::kCellBelt: cellState = CellState::movingbelt; break;
      case defs::kCellSeparator: cellState = CellState::Separator; break;
      case defs::kCellProduct1:
        cellState = CellState::product1;
        SetIcons();
        StartProduction();
        break;
      default: cellState = CellState::nullcell; break;
    }
    ShowItemMode = ClsData::G_ItemShowMode;
    cellImage->picture = CellPicture(int(cellState));
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Cell::Start Error=") + e.what(), true, 1);
  }
}

// ---- Small pieces ----

int Cell::NextArrow(int arrow) {
  switch (arrow) {
    case 1: return 4;
    case 4: return 3;
    case 3: return 2;
    case 2: return 1;
  }
  return 0;
}

int Cell::PrevArrow(int arrow) {
  switch (arrow) {
    case 4: return 1;
    case 3: return 4;
    case 2: return 3;
    case 1: return 2;
  }
  return 0;
}

// Brings the count into 0 to 3 first, so negative turns work too: -1 becomes 3 steps, and arrow 4
// goes 3, 2, 1, the same as one PrevArrow.
int Cell::ArrowAfterTurns(int arrow, int turns) {
  for (int i = 0; i < (turns % 4 + 4) % 4; ++i) arrow = NextArrow(arrow);
  return arrow;
}

// Takes exactly eight hex digits of either case and gives a default Color for anything else.
// "ECF4A3FF" becomes 236, 244, 163, 255.
Color Cell::hexToColor(const std::string& hex) {
  if (hex.size() != 8) return {};
  uint8_t v[4];
  for (int i = 0; i < 4; ++i) {
    int byte = 0;
    for (int j = 0; j < 2; ++j) {
      char ch = hex[size_t(i * 2 + j)];
      int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (d < 0) return {};
      byte = byte * 16 + d;
    }
    v[i] = uint8_t(byte);
  }
  return {v[0], v[1], v[2], v[3]};
}

void Cell::SetColor(const char* hex) {
  if (cellImage) cellImage->color = hexToColor(hex);
}

bool Cell::IsAssembler() const {
  return cellState == CellState::product1 || cellState == CellState::product2 || cellState == CellState::product3;
}

// The picture's arrow points down; the object turns anticlockwise to point elsewhere. The icons
// turn back so the item pictures stay upright.
void Cell::SetRotationForArrow(int arrow) {
  // Arrow 4 and 0 both give rotation 0, the picture as drawn. NextArrow lowers the angle by 90:
  // arrow 1 at 90 goes to arrow 4 at 0.
  node->rotation = arrow == 1 ? 90.f : arrow == 2 ? 180.f : arrow == 3 ? 270.f : 0.f;
  for (Node* icon : {itemImage01, itemImage02, itemImage03})
    if (icon) icon->rotation = -node->rotation;
}

void Cell::SetShortName() {
  // Factory, kind, index: the rest of the string was only the cell's starting data.
  node->name = Factory::CellNameString(ClsData::G_CurrFactoryIdx, Factory::ClsCell(CellIdx, {}, 0, 0, CellKind), CellIdx)
                   .substr(0, 8);
}

// An input shows its two items in the first two icons, an assembler its product in the third.
// Other states are left as they are, so code that changes a cell to one of them must hide the
// icons itself. Item 0 hides its icon.
void Cell::SetIcons() {
  auto show = [](Node* icon, int item) {
    if (!icon) return;
    if (item > 0) {
      icon->GetOrAdd<Sprite>().picture = ItemPicture(item);
      icon->SetActive(true);
    } else {
      icon->SetActive(false);
    }
  };
  auto hideAll = [this] {
    for (Node* icon : {itemImage01, itemImage02, itemImage03})
      if (icon) icon->SetActive(false);
  };
  if (cellState == CellState::input) {
    if (!ClsData::G_ItemShowMode) return hideAll();
    show(itemImage01, OutPutitem);
    show(itemImage02, Arrow3item);
  } else if (IsAssembler()) {
    if (!ClsData::G_ItemShowMode) return hideAll();
    show(itemImage03, OutPutitem);
  }
}

// Called on each production pass; the remembered mode means the icons are redone only after the
// global switch has changed. Cells without a running loop do not come through here.
void Cell::ItemShowCheck() {
  if (ClsData::G_ItemShowMode == ShowItemMode) return;
  ShowItemMode = ClsData::G_ItemShowMode;
  SetIcons();
}

// ---- Taps ----

void Cell::OnMouseDown() {
  mousedownflag = true;
  downTime = Engine::runtime ? Engine::time() : 0;
  const Touch* t = LatestTouch(false);
  downMousePos = t ? Vec3{t->pos.x, t->pos.y, 10} : Vec3{0, 0, 10};
  if (t) {
    Vec2 w = Engine::scene().camera.CanvasToWorld(t->pos);
    WorldPos = {w.x, w.y, 0};
  }
}

// A tap needs a press on this cell and a release within kTapSlop on both axes. When no ended touch
// is found, the press position stands in and the distance is 0. Hub commands clear mousedownflag,
// so a press begun before a command no longer counts as a tap.
void Cell::OnMouseUp() {
  const Touch* t = LatestTouch(true);
  upMousePos = t ? Vec3{t->pos.x, t->pos.y, 0} : downMousePos;
  const bool tap = std::fabs(upMousePos.x - downMousePos.x) <= kTapSlop &&
                   std::fabs(upMousePos.y - downMousePos.y) <= kTapSlop && mousedownflag;
  mousedownflag = false;
  // A long press or a right click is the second gesture (turn mode turns the other way).
  const bool held = Engine::runtime && Engine::time() - downTime >= kLongPress;
  // The runtime stores the frame number of the last alternate press, so it counts only when it
  // equals the current frame.
  const bool rightClick = Engine::runtime && Engine::runtime->input().alternateFrame == Engine::runtime->frameCount();
  if (tap) Tap(held || rightClick);
}

// Keeps a touch meant for an open panel or popup from also changing the floor below it. A positive
// G_CurrSaveIdx blocks taps as well.
bool Cell::FloorTakesTaps() {
  const int open = ClsData::G_LevelMode;
  if (open == level::kBuildPanel || open == level::kResearchPanel || open == level::kHelp ||
      open == level::kSettings || open == level::kBoostMoney)
    return false;
  return !ClsData::G_PopUpFlag && ClsData::G_CurrSaveIdx <= 0;
}

void Cell::Tap(bool alternate) {
  try {
    if (!FloorTakesTaps()) return;
    switch (ClsData::G_GameMode) {
      case 0: {
        // Select runs first because it fills the current cell and item numbers that the choice
        // opened by G_LevelMode works on.
        Select();
        if (CellKind == defs::kCellInput || CellKind == defs::kCellSeparator)
          ClsData::G_LevelMode = level::kMaterialChoice;
        else if (CellKind >= defs::kCellProduct1 && CellKind <= defs::kCellProduct3)
          ClsData::G_LevelMode = level::kProductChoice;
        // Cells with something to choose replace the menu with their own bar, which Select has
        // already opened. The others bring the menu back and close all three bars.
        const bool setting = cellState == CellState::input || cellState == CellState::Separator || IsAssembler();
        if (setting) {
          Panel(defs::kPanMenu, false);
        } else {
          Panel(defs::kPanMenu, true);
          Panel(defs::kPanBuildBar, false);
          Panel(defs::kPanInputBar, false);
          Panel(defs::kPanProductBar, false);
        }
        break;
      }
      case 1:
        Turn(alternate);
        Panel(defs::kPanMenu, false);
        break;
      case 2:
        DeleteMark();
        Panel(defs::kPanMenu, false);
        break;
      case 3:
        BuildMark();
        Panel(defs::kPanMenu, false);
        break;
    }
  } catch (const std::exception&) {
    // A failed tap changes nothing further; the next tap starts afresh.
  }
}

// Makes this the current cell and subscribes it to the one event that will deliver the player's
// choice.
void Cell::Select() {
  // The former selection is cancelled before G_CurrCellIdx is overwritten and before this cell
  // subscribes, so the cancel still sees the former cell as current and does not reach this one.
  if (ClsData::G_CurrCellIdx != -1 && ClsDelegateData::instance) ClsDelegateData::instance->BefSelectCellCancel();
  ClsData::G_CurrCellIdx = CellIdx;
  ClsData::G_CurrItemIdx = 0;
  ClsData::G_CurrItemIdx3 = 0;
  ClsData::G_CurrItemArrowKind = 0;
  if (cellState == CellState::product1) {
    ClsData::G_CurrCellKind = defs::kCellProduct1;
    ClsData::G_CurrItemIdx = OutPutitem;
    if (PopupManager::instance) PopupManager::instance->imgPopup03BtnChangeImg1(OutPutitem);
    Com01::ShowLog("CellProductSetting Add", true, 2);
    ClsDelegateData::CellProductSetting.Add(this, &Cell::CellProductSetting);
    Panel(defs::kPanBuildBar, false);
    Panel(defs::kPanInputBar, false);
    Panel(defs::kPanProductBar, true);
  } else if (cellState == CellState::Separator || cellState == CellState::input) {
    const bool separator = cellState == CellState::Separator;
    ClsData::G_CurrCellKind = separator ? defs::kCellSeparator : defs::kCellInput;
    // The first button holds Arrow2item for a separator and OutPutitem for an input; the second is
    // Arrow3item for both. CellInPutSetting stores the answers in the same fields.
    ClsData::G_CurrItemIdx = separator ? Arrow2item : OutPutitem;
    ClsData::G_CurrItemIdx3 = Arrow3item;
    if (PopupManager::instance) {
      PopupManager::instance->imgPopup02Btn1ChangeImg(ClsData::G_CurrItemIdx);
      PopupManager::instance->imgPopup02Btn3ChangeImg(ClsData::G_CurrItemIdx3);
    }
    ClsDelegateData::CellInPutSetting.Add(this, &Cell::CellInPutSetting);
    Panel(defs::kPanBuildBar, false);
    Panel(defs::kPanProductBar, false);
    Panel(defs::kPanInputBar, true);
  } else {
    // Other cells become current but get no bar, subscription or tint.
    return;
  }
  SetColor(kSelected);
}

// Turns take effect at once, with no confirm step: picture, arrows and Factory's record change
// together. The flag turns away a second call while one is running.
void Cell::Turn(bool back) {
  if (turnmode) return;
  turnmode = true;
  try {
    // Adding 360 before the remainder keeps the angle from going negative: 0 turned clockwise
    // gives 270, which is arrow 3, just where NextArrow takes arrow 4.
    node->rotation = std::fmod(node->rotation + (back ? 90.f : -90.f) + 360.f, 360.f);
    for (Node* icon : {itemImage01, itemImage02, itemImage03})
      if (icon) icon->rotation = -node->rotation;
    auto step = back ? &Cell::PrevArrow : &Cell::NextArrow;
    switch (CellKind) {
      case defs::kCellInput: case defs::kCellBelt: case defs::kCellProduct1: case defs::kCellProduct2:
      case defs::kCellProduct3:
        CellArrow1 = step(CellArrow1);
        break;
      // All three arrows step together so the branches keep their places relative to each other:
      // 4, 1, 3 becomes 3, 4, 2.
      case defs::kCellSeparator:
        CellArrow1 = step(CellArrow1);
        CellArrow2 = step(CellArrow2);
        CellArrow3 = step(CellArrow3);
        break;
    }
    if (Factory::instance) Factory::instance->SetCellInfoArrow3(CellIdx, CellArrow1, CellArrow2, CellArrow3);
  } catch (const std::exception&) {
  }
  turnmode = false;
}

// Toggles the mark and keeps the shared refund total in step. Marking cells priced 1000 and 500
// brings the total to 700 and then 1050; unmarking the second returns it to 700. The cell itself
// stays in place until the hub calls CellDeleteModeSetting.
void Cell::DeleteMark() {
  if (deletemode || CellKind == defs::kCellNone || CellKind == defs::kCellEmpty) return;
  deletemode = true;
  try {
    // The price first: if it cannot be had, the mark stays as it was.
    const Decimal refund = CellPrice(CellKind) * DeleteRefundShare();
    if (deleteflag) {
      ClsData::DicDeleteCell.erase(CellIdx);
      ClsDelegateData::CellDeleteModeSetting.Remove(this, &Cell::CellDeleteModeSetting);
      deleteflag = false;
      SetColor(kWhite);
      ClsData::G_TmpDecimal = ClsData::G_TmpDecimal - refund;
    } else {
      ClsData::DicDeleteCell.emplace(CellIdx, true);
      ClsDelegateData::CellDeleteModeSetting.Add(this, &Cell::CellDeleteModeSetting);
      deleteflag = true;
      SetColor(kMarkedDelete);
      ClsData::G_TmpDecimal = ClsData::G_TmpDecimal + refund;
    }
    Presenter::Get().ShowDeleteAmount(ClsData::G_TmpDecimal.FormatN0());
  } catch (const std::exception&) {
  }
  deletemode = false;
}

// Toggles a build mark on a cell that holds no equipment. Both marking and unmarking use the price
// of G_CurrCellKind at that moment, so the kind must stay the same while marks are open or the
// total will not balance.
void Cell::BuildMark() {
  if (buildmode || CellKind > defs::kCellEmpty) return;
  buildmode = true;
  try {
    const Decimal price = CellPrice(ClsData::G_CurrCellKind);
    if (buildflag) {
      ClsData::DicBuildCell.erase(CellIdx);
      ClsDelegateData::CellFirstsetting.Remove(this, &Cell::CellFirstsetting);
      buildflag = false;
      SetColor(kWhite);
      ClsData::G_TmpDecimal = ClsData::G_TmpDecimal - price;
    } else {
      ClsData::DicBuildCell.emplace(CellIdx, true);
      ClsDelegateData::CellFirstsetting.Add(this, &Cell::CellFirstsetting);
      buildflag = true;
      // The direction is copied at marking time, so cells marked earlier keep theirs when
      // BuildTurns changes.
      pendingTurns = BuildTurns;
      SetColor(kMarkedBuild);
      ClsData::G_TmpDecimal = ClsData::G_TmpDecimal + price;
    }
    Presenter::Get().ShowBuildPrice(ClsData::G_TmpDecimal.FormatN0());
  } catch (const std::exception&) {
  }
  buildmode = false;
}

// Unlike a tap, this never unmarks: a stroke that crosses a marked cell again only updates its
// direction.
bool Cell::StrokeMark(int turns) {
  if (!Free()) return false;
  if (!buildflag) {
    BuildMark();
    // BuildMark swallows its errors, so the flag is the only sign that marking worked.
    if (!buildflag) return false;
  }
  pendingTurns = turns;
  return true;
}

// ---- Hub commands ----

void Cell::CellTurnModeSetting(bool ModeFlag) {
  mousedownflag = false;
  if (ModeFlag) {
    // The range test relies on the kind numbers from belt to the third assembler being
    // consecutive.
    const bool turnable =
        CellKind == defs::kCellInput || (CellKind >= defs::kCellBelt && CellKind <= defs::kCellProduct3);
    if (turnable && imgsub2) imgsub2->SetActive(true);
  } else {
    if (imgsub2) imgsub2->SetActive(false);
    SetColor(kWhite);
  }
}

// Answers once for a marked cell: nonzero confirms the deletion, 0 cancels. It unsubscribes first,
// so the cell must be marked again to hear the next command.
void Cell::CellDeleteModeSetting(int ModeFlag) {
  ClsDelegateData::CellDeleteModeSetting.Remove(this, &Cell::CellDeleteModeSetting);
  deleteflag = false;
  mousedownflag = false;
  if (ModeFlag != 0) {
    // The loop stops before the fields are wiped. ClearCell changes only this object, so the floor
    // record is reset separately.
    StopProduction();
    ClearCell();
    if (Factory::instance) Factory::instance->SetCellInfoInit(CellIdx);
    ClsData::DicDeleteCell.clear();
  } else {
    PopupReset();
  }
}

// Answers once for a marked cell: -1 drops the mark, any other value is the kind to build here.
void Cell::CellFirstsetting(int Kind) {
  ClsDelegateData::CellFirstsetting.Remove(this, &Cell::CellFirstsetting);
  buildflag = false;
  mousedownflag = false;
  SetColor(kWhite);
  if (Kind == -1) {
    ClsData::DicBuildCell.clear();
    return;
  }
  CellKind = Kind;
  // The cast needs CellState values to equal the kind numbers.
  cellState = static_cast<CellState>(Kind);
  cellImage->picture = CellPicture(Kind);
  // The name carries the kind, so it is rebuilt only after CellKind is set.
  SetShortName();
  switch (Kind) {
    case defs::kCellInput:
    case defs::kCellProduct1:
      CellArrow1 = 4;
      StartProduction();
      break;
    case defs::kCellOutput:
      break;
    case defs::kCellSeparator:
      // A new separator points down, with its side branches to the right and left.
      CellArrow1 = 4;
      CellArrow2 = 1;
      CellArrow3 = 3;
      break;
    case defs::kCellBelt:
    case defs::kCellProduct2:
    case defs::kCellProduct3:
      CellArrow1 = 4;
      break;
  }
  // The chosen direction: the turns of turn mode, given at once (a separator's three arrows
  // turn together).
  if (pendingTurns % 4 != 0 && Kind != defs::kCellOutput) {
    // With one pending turn a belt goes from arrow 4 to 3, and a separator's 4, 1, 3 becomes 3, 4,
    // 2. The picture then follows the first arrow.
    CellArrow1 = ArrowAfterTurns(CellArrow1, pendingTurns);
    if (Kind == defs::kCellSeparator) {
      CellArrow2 = ArrowAfterTurns(CellArrow2, pendingTurns);
      CellArrow3 = ArrowAfterTurns(CellArrow3, pendingTurns);
    }
    SetRotationForArrow(CellArrow1);
  }
  pendingTurns = 0;
  // Written last so Factory's record gets the turned arrows, not the starting ones.
  if (Factory::instance)
    Factory::instance->SetCellInfo2(CellIdx, CellKind, OutPutitem, CellArrow1, CellArrow2, CellArrow3, Arrow2item,
                                    Arrow3item);
}

// Takes the choice from the input bar once. The subscription and tint go even on a cancel (-1) or
// when another cell is current; only then are the items left unchanged.
void Cell::CellInPutSetting(int itemidx, int itemidx3) {
  ClsDelegateData::CellInPutSetting.Remove(this, &Cell::CellInPutSetting);
  mousedownflag = false;
  SetColor(kWhite);
  if (itemidx == -1 || CellIdx != ClsData::G_CurrCellIdx) return;
  try {
    if (cellState == CellState::Separator) {
      OutPutitem = 0;
      Arrow2item = itemidx;
      Arrow3item = itemidx3;
    } else if (cellState == CellState::input) {
      OutPutitem = itemidx;
      Arrow2item = 0;
      Arrow3item = itemidx3;
      SetIcons();
    }
    if (Factory::instance)
      Factory::instance->SetCellInfo2(CellIdx, CellKind, OutPutitem, CellArrow1, CellArrow2, CellArrow3, Arrow2item,
                                      Arrow3item);
  } catch (const std::exception&) {
  }
}

// The assembler's counterpart of CellInPutSetting, with the same rules for -1 and for a cell that
// is not current. Product 0 is stored too and hides the icon.
void Cell::CellProductSetting(int itemidx) {
  ClsDelegateData::CellProductSetting.Remove(this, &Cell::CellProductSetting);
  mousedownflag = false;
  SetColor(kWhite);
  if (itemidx == -1 || CellIdx != ClsData::G_CurrCellIdx) return;
  try {
    if (CellKind >= defs::kCellProduct1 && CellKind <= defs::kCellProduct3) OutPutitem = itemidx;
    if (ClsData::G_ItemShowMode) {
      if (itemImage03) {
        if (itemidx > 0) {
          itemImage03->GetOrAdd<Sprite>().picture = ItemPicture(itemidx);
          itemImage03->SetActive(true);
        } else {
          itemImage03->SetActive(false);
        }
      }
    } else {
      for (Node* icon : {itemImage01, itemImage02, itemImage03})
        if (icon) icon->SetActive(false);
    }
    // The storage slots stay: leftovers of the former product make room as materials arrive.
    if (Factory::instance) Factory::instance->SetCellInfo3(CellIdx, CellKind, OutPutitem);
  } catch (const std::exception&) {
  }
}

// Removes the cell from the floor altogether, whereas ClearCell turns it back into free floor.
// Destroying the node comes last because the cell belongs to it and must not be used afterwards.
void Cell::CellClearsetting() {
  ClsDelegateData::CellClearsetting.Remove(this, &Cell::CellClearsetting);
  ClsDelegateData::CellTurnModeSetting.Remove(this, &Cell::CellTurnModeSetting);
  for (Node* icon : {itemImage01, itemImage02, itemImage03})
    if (icon) icon->SetActive(false);
  StopProduction();
  Engine::scene().Destroy(node);
}

// Does not stop production or touch Factory's record; the caller does both. State and kind are
// reset before the new name is built from them.
void Cell::ClearCell() {
  mousedownflag = turnmode = deletemode = deleteflag = false;
  Arrow2item = Arrow3item = 0;
  CellArrow1 = CellArrow2 = CellArrow3 = 0;
  OutPutitem = 0;
  cellState = CellState::emptycell;
  CellKind = defs::kCellEmpty;
  SetRotationForArrow(0);
  try {
    // A cleared cell is free floor again and is drawn as such (picture 0 would show no floor).
    cellImage->picture = CellPicture(1);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Cell::ClearCell Error=") + e.what(), true, 1);
  }
  SetShortName();
  for (Node* icon : {itemImage01, itemImage02, itemImage03})
    if (icon) icon->SetActive(false);
  PopupReset();
}

// Closes the three bars for the whole screen, not just for this cell, then removes this cell's
// marker and tint.
void Cell::PopupReset() {
  mousedownflag = false;
  Panel(defs::kPanBuildBar, false);
  Panel(defs::kPanInputBar, false);
  Panel(defs::kPanProductBar, false);
  if (imgsub2) imgsub2->SetActive(false);
  SetColor(kWhite);
}

// ---- Production ----

void Cell::StartProduction() {
  if (ProductionRunning()) return;
  production_ = Engine::scheduler().Start(ProductLoop(), node);
}

void Cell::StopProduction() {
  if (production_) Engine::scheduler().Stop(production_);
  production_ = 0;
}

// A stored id is not enough, since the routine may have ended by itself; the scheduler is asked as
// well.
bool Cell::ProductionRunning() const { return production_ && Engine::runtime && Engine::scheduler().Running(production_); }

// Runs until stopped. The wait before the first pass lets the code that started it finish setting
// arrows and items.
Routine Cell::ProductLoop() {
  co_await Wait(0.2f);
  for (;;) {
    // An input works with either of its items, an assembler only with a product. Without one the
    // pass skips Item_Product, so the timer does not advance.
    const bool inputWorks = cellState == CellState::input && (OutPutitem > 0 || Arrow3item >= 1);
    if (inputWorks || (IsAssembler() && OutPutitem >= 1)) Item_Product();
    try {
      ItemShowCheck();
    } catch (const std::exception& e) {
      Com01::ShowLog(std::string("Cell::ItemShowCheck Error=") + e.what(), true, 1);
    }
    co_await Wait(0.2f);
  }
}

// Checks the timer, makes the items when it has run out, and then adds time for the next pass. The
// speed boost halves the delay from 3,000,000 to 1,500,000 microseconds.
void Cell::Item_Product() {
  try {
    productDelay = ClsData::G_DoubleAD02TimeRest > 0 ? 1.5f : 3.0f;
    if (productTimerUs > std::llround(double(productDelay) * 1e6)) {
      Factory* factory = Factory::instance;
      if (!factory) throw std::runtime_error("the floor controller is not in the scene");
      const Vec2 p = node->WorldPosition();
      if (OutPutitem > 0) factory->ItemCreate(CellIdx, OutPutitem, CellKind, p.x, p.y);
      // The second item starts 0.4 up and to the right so the two do not lie on top of each other.
      if (cellState == CellState::input && Arrow3item > 0)
        factory->ItemCreate(CellIdx, Arrow3item, CellKind, p.x + 0.4f, p.y + 0.4f);
      // Reset only after the items were handed over, so an error before this point is tried again
      // on the next pass, while one in the milestones below waits for the next full delay.
      productTimerUs = 0;
      // Milestones fire whenever the timer runs out, whether or not a product was made.
      // A factory's final product opens the next factory.
      if (const int made = defs::FactoryOfFinalProduct(OutPutitem); made >= 0 && made + 1 < defs::kFactoryCount) {
        const int achievement = defs::kFactories[size_t(made)].openAchievement;
        Factory::ClsFactory& next = factory->LstFactoryInfo.at(size_t(made + 1));
        if (next.state == 0) {
          next.state = 1;
          factory->FactoryListScriptCommon();
        }
        // A negative number means no achievement, and one already recorded is not sent again.
        if (achievement >= 0 && !ClsData::G_Achievemant01.at(size_t(achievement)))
          if (GameGoogleManager::instance) GameGoogleManager::instance->UnlockAchievement(achievement);
      }
    }
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Cell::Item_Product Error=") + e.what(), true, 1);
  }
  // Outside the try block, so time is counted even after a failed pass.
  CalSaveTime();
}

// Calls work in pairs: the first stores the time, the second adds the difference and clears it.
// With passes 0.2 s apart, two passes add about 0.2 s, so a 3.0 s delay takes roughly 6 s on the
// clock. Whole microseconds keep rounding errors from building up in the sum.
void Cell::CalSaveTime() {
  try {
    const double now = Engine::time();
    if (Savet1 == -1) {
      Savet1 = Savet2 = now;
    } else {
      productTimerUs += std::llround((now - Savet1) * 1e6);
      Savet1 = Savet2 = -1;
    }
  } catch (const std::exception&) {
  }
}

}  // namespace mk
