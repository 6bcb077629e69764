/*
 * Turns a factory's cell records into nodes on the floor and finds the cell under a coordinate.
 * Setting a floor takes the grid size from the factory list, fills LstClsCellInfo from the cell
 * file, the built-in layout or empty records, and then lets InitCell make one node per grid cell.
 * OnAwake has to run first, because it makes the template, the parent node and the picture list
 * that InitCell uses. The lookups depend on the origin InitCell computes. Setters change records
 * in memory only; they neither save nor touch nodes already built.
 */
#include "game/floor/Factory.h"
#include "game/defs/NodeNames.h"
#include "game/floor/FloorPictures.h"
#include "game/defs/FactoryDefs.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "game/state/Automation.h"
#include "game/state/StateDump.h"
#include "game/floor/CameraMove.h"
#include "game/floor/Cell.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Item.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"

namespace mk {

namespace {

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("Factory::") + op + " Error=" + e.what(), true, 1);
}

// Drawing order of the floor: background, cells (0), turn markers (1), icons (2), items (10).
constexpr int kBackgroundOrder = -10;
// Wider than the farthest zoomed-out view (the camera's largest size is 65: 130 units high)
// from anywhere the floor can be panned to.
constexpr float kSurroundSize = 600.f;
constexpr int kTurnMarkerOrder = 1;
constexpr int kIconOrder = 2;
constexpr float kIconSize = 1.0f;
// An icon of size 1 centred 0.6 from the middle spans 0.1 to 1.1, so it stays inside the cell's
// half-width of 1.35.
constexpr float kIconOffset = 0.6f;

}  // namespace

// ---- Records ----

Factory::ClsCell::ClsCell(int cellIdx, std::string label, int row, int col, int kind)
    : name(std::move(label)), CellIdx(cellIdx), CellRow(row), CellCol(col), CellKind(kind) {}

Factory::ClsCell::ClsCell(int cellIdx, std::string label, int row, int col, int kind, int arrow1, int arrow2,
                          int arrow2Item, int arrow3, int arrow3Item, int inPutitem, int outPutitem, int p1, int p1c,
                          int p2, int p2c, int p3, int p3c, int p4, int p4c, int s1, int s1c, int s2, int s2c, int s3,
                          int s3c, int s4, int s4c, int s5, int s5c)
    : name(std::move(label)) {
  // The arguments come in the order of the field list.
  const int values[] = {cellIdx, row, col,  kind, arrow1, arrow2, arrow2Item, arrow3, arrow3Item, inPutitem,
                        outPutitem, p1, p1c, p2,   p2c,    p3,     p3c,        p4,     p4c,        s1,
                        s1c,        s2, s2c, s3,   s3c,    s4,     s4c,        s5,     s5c};
  // The index is not checked against the array, so the array needs one value per entry of
  // ClsCellFields.def, in the same order: 29 values now, matching the 145-character line of
  // five-digit fields.
  size_t i = 0;
#define MK_CELL_FIELD(member, initial, highest) member = values[i++];
#include "game/floor/ClsCellFields.def"
#undef MK_CELL_FIELD
}

// Returns a reference, so callers can assign to the slot directly, as SetCellInfoInit does.
int& Factory::ClsCell::SlotItem(int n) {
  switch (n) {
    case 1: return Sitem01;
    case 2: return Sitem02;
    case 3: return Sitem03;
    case 4: return Sitem04;
    case 5: return Sitem05;
  }
  throw std::out_of_range("storage slot " + std::to_string(n) + " is not 1 to 5");
}

int& Factory::ClsCell::SlotCount(int n) {
  switch (n) {
    case 1: return Sitem01Count;
    case 2: return Sitem02Count;
    case 3: return Sitem03Count;
    case 4: return Sitem04Count;
    case 5: return Sitem05Count;
  }
  throw std::out_of_range("storage slot " + std::to_string(n) + " is not 1 to 5");
}

Factory::ClsFactory::ClsFactory(int idx_, std::string name_, int rows_, int cols_, int state_, float rTime_,
                                float restTime_, Decimal rPrice_, Decimal idleIncome_, Decimal idleIncome2_,
                                float playTime_, int LevelUP01_, int LevelUP02_)
    : name(std::move(name_)),
      idx(idx_),
      rows(rows_),
      cols(cols_),
      state(state_),
      rTime(rTime_),
      restTime(restTime_),
      rPrice(rPrice_),
      idleIncome(idleIncome_),
      idleIncome2(idleIncome2_),
      playTime(playTime_),
      LevelUP01(LevelUP01_),
      LevelUP02(LevelUP02_) {}

// ---- Life ----

Factory::~Factory() { ClsDelegateData::RemoveAll(this); }

void Factory::OnAwake() {
  BuildSceneParts();
  for (int i = 0; i < 6; ++i) TrnsCellBGidx.push_back("bg." + std::to_string(i));
  // The handler is stored with this object as its owner; the destructor's RemoveAll(this) takes it
  // out again, so no event reaches a destroyed floor.
  ClsDelegateData::ItemClearsetting.Add(this, &Factory::ItemClearsetting);

  // The section list is static and outlives a floor. Registering once keeps a later floor from
  // adding a second section, and the lambda asks for Factory::instance at dump time instead of
  // holding a pointer.
  static std::once_flag dumpRegistered;
  std::call_once(dumpRegistered, [] {
    StateDump::sections.push_back([](JsonWriter& w) {
      if (Factory::instance) Factory::instance->DumpState(w);
    });
  });
  Automation::cellCenter = [](int row, int col) -> std::optional<Vec2> {
    Factory* f = Factory::instance;
    if (!f || row < 0 || col < 0 || row >= f->CellRows || col >= f->CellCols) return std::nullopt;
    // Row-major index, the same as in InitCell: row 2, column 3 on a floor of 20 columns is 43.
    const size_t k = size_t(row) * size_t(f->CellCols) + size_t(col);
    if (k >= f->cellObjects_.size()) return std::nullopt;
    const Node* obj = f->cellObjects_[k];
    // A cell counts only while its node is alive and visible; otherwise the caller gets no
    // position, even though the coordinates could be computed.
    if (!obj || obj->destroyed() || !obj->ActiveInHierarchy()) return std::nullopt;
    return f->CellCenter(row, col);
  };
}

// The floor's scene parts that the cells and the background are made from.
void Factory::BuildSceneParts() {
  // Each part is made only while its pointer is still null, so a part that already exists is kept.
  if (!TrnsCellBG) {
    TrnsCellBG = node->AddChild("CellBG");
    TrnsCellBG->size = kBackgroundSize;
    Sprite& s = TrnsCellBG->Add<Sprite>();
    s.order = kBackgroundOrder;
    s.picture = "bg.0";
    TrnsCellBG->scale = BackgroundScale(0);
  }
  if (!TrnsCellBGSurround) {
    // Zoomed out to the limit, the view is far larger than any background picture: without
    // this, the clear colour would show as dark bands around it.
    TrnsCellBGSurround = node->AddChild("CellBGSurround");
    TrnsCellBGSurround->size = {kSurroundSize, kSurroundSize};
    Sprite& s = TrnsCellBGSurround->Add<Sprite>();
    // One step below the background, so the plain colour shows only where the picture does not
    // reach.
    s.order = kBackgroundOrder - 1;
    s.color = FloorThemeColor(0);
  }
  if (!m_CellBase) m_CellBase = node->AddChild("CellBase");
  if (!m_Cell00) {
    Node* t = node->AddChild("Cell00");
    t->size = {2.7f, 2.7f};
    t->Add<Sprite>().picture = "cell.0";
    t->Add<CellCollider>();
    Node* marker = t->AddChild(defs::node::kCellTurnMarker);
    marker->size = {2.7f, 2.7f};
    Sprite& ms = marker->Add<Sprite>();
    ms.picture = "cell.turnmarker";
    ms.order = kTurnMarkerOrder;
    marker->SetActive(false);
    // Left, right and middle positions along the upper half. The middle icon overlaps both others:
    // it spans -0.5 to 0.5 in x, while the left one ends at -0.1.
    const Vec2 iconPos[3] = {{-kIconOffset, kIconOffset}, {kIconOffset, kIconOffset}, {0, kIconOffset}};
    for (int i = 0; i < 3; ++i) {
      Node* icon = t->AddChild(defs::node::kCellIcons[size_t(i)]);
      icon->size = {kIconSize, kIconSize};
      icon->position = iconPos[i];
      Sprite& is = icon->Add<Sprite>();
      is.picture = "item.0";
      is.order = kIconOrder;
      icon->SetActive(false);
    }
    // The template itself stays hidden; InitCell activates each copy it makes.
    t->SetActive(false);
    m_Cell00 = t;
  }
  // Last: the items draw from one node after the cells, as the scripts' node lists show them.
  if (!m_Items) {
    SpriteBatch& b = BuildItemBatch(*node);
    m_Items = b.node;
    items_.SetBatch(&b);
  }
}

void Factory::FixedUpdate(float dt) { items_.Step(dt); }

void Factory::Update(float) { items_.Draw(Engine::runtime ? Engine::runtime->physicsAlpha() : 1.f); }

// ---- Floor ----

void Factory::FactorySet(int Factoryidx) {
  try {
    node->position = {0, 0};
    // An index outside the factory list throws here, before the grid size or the records change.
    // The size has to be set before loading, since FileFactoryLoad uses it to place records and to
    // fill gaps.
    const ClsFactory& f = LstFactoryInfo.at(size_t(Factoryidx));
    CellRows = f.rows;
    CellCols = f.cols;
    if (FileFactoryLoad(Factoryidx)) {
      InitCell();
      return;
    }
    // Without a usable cell file, the first factory starts from the built-in layout and is saved
    // at once. Any other factory starts with empty cells, and nothing is written here.
    if (Factoryidx == 0) {
      FileFactoryLoadInit00();
      InitCell();
      FileFactorySave(0);
      return;
    }
    InitCellData();
    InitCell();
  } catch (const std::exception& e) {
    LogError("FactorySet", e);
  }
}

// Unlike FactorySet, this never looks at the cell file: the built-in layout replaces the records
// and is then saved over the first factory's file.
void Factory::FactorySetRestart(int Factoryidx) {
  try {
    node->position = {0, 0};
    const ClsFactory& f = LstFactoryInfo.at(size_t(Factoryidx));
    CellRows = f.rows;
    CellCols = f.cols;
    FileFactoryLoadInit00();
    InitCell();
    FileFactorySave(0);
  } catch (const std::exception& e) {
    LogError("FactorySetRestart", e);
  }
}

// Fills the list row by row, so that record k is cell k, the order InitCell reads it in.
void Factory::InitCellData() {
  try {
    LstClsCellInfo.clear();
    for (int r = 0; r < CellRows; ++r)
      for (int c = 0; c < CellCols; ++c) LstClsCellInfo.emplace_back(r * CellCols + c, "Cell000", r, c, kEmptyCell);
  } catch (const std::exception& e) {
    LogError("InitCellData", e);
  }
}

// Centre of the top row. For the listed counts the grid is centred on zero, 1.35 being half the
// cell height: 15 rows start at 14 * 1.35 = 18.9 and end at 18.9 - 14 * 2.7 = -18.9.
float Factory::GridStartY(int rows) {
  switch (rows) {
    case 8: case 14: case 15: case 20: case 25: case 30: case 40:
      return float(rows - 1) * 1.35f;
  }
  // This is 9 * 1.35, the centred start for ten rows. Other unlisted counts start here too and
  // extend further down: 12 rows end at -17.55.
  return 12.15f;
}

// Centre of the leftmost column, negative because columns grow to the right: 20 columns run from
// -25.65 to 25.65.
float Factory::GridStartX(int cols) {
  switch (cols) {
    case 10: case 11: case 15: case 16: case 18: case 20: case 21: case 23: case 25: case 26: case 30: case 33:
      return -float(cols - 1) * 1.35f;
  }
  return -12.15f;
}

Vec2 Factory::BackgroundScale(int factoryIdx) {
  const defs::FactoryDef* f = defs::Factory(factoryIdx);
  if (!f) f = defs::Factory(0);  // any other index looks like the first floor
  return {f->backgroundScaleX, f->backgroundScaleY};
}

// Rows count downwards, so y falls as the row rises. With the origin at (-12.15, 12.15), row 2,
// column 3 is at (-4.05, 6.75).
Vec2 Factory::CellCenter(int row, int col) const {
  return {CellStartX + CellWidth * float(col), CellStartY - CellHeight * float(row)};
}

namespace {
// Zero-padded; a value that cannot be written in its width (negative or too long) is written
// as zeros, since a longer field would shift every field after it.
void AppendDigits(std::string& out, int value, int width) {
  std::string d = std::to_string(value);
  // The single zero is padded below like any other value: 123 in width 2 becomes 00, and 7 becomes
  // 07. The width must be at least 1, because the padding length is an unsigned subtraction.
  if (value < 0 || int(d.size()) > width) d = "0";
  out.append(size_t(width) - d.size(), '0');
  out += d;
}
}  // namespace

// The widths add up to 23. Factory 0, kind 4, index 12, arrows 1, 0, 0, output 7 and no arrow
// items give 00040012100000700000000. The output item comes before the two arrow items.
std::string Factory::CellNameString(int factoryIdx, const ClsCell& rec, int index) {
  std::string s;
  s.reserve(23);
  AppendDigits(s, factoryIdx, 2);
  AppendDigits(s, rec.CellKind, 2);
  AppendDigits(s, index, 4);
  AppendDigits(s, rec.CellArrow1, 1);
  AppendDigits(s, rec.CellArrow2, 1);
  AppendDigits(s, rec.CellArrow3, 1);
  AppendDigits(s, rec.OutPutitem, 4);
  AppendDigits(s, rec.CellArrow2Item, 4);
  AppendDigits(s, rec.CellArrow3Item, 4);
  return s;
}

void Factory::InitCell() {
  try {
    // Picture, colour and node names follow this global index, so it must already name the floor
    // whose records and grid size are loaded.
    const int fidx = ClsData::G_CurrFactoryIdx;
    if (TrnsCellBG) {
      TrnsCellBG->GetOrAdd<Sprite>().picture = TrnsCellBGidx.at(size_t(fidx));
      TrnsCellBG->scale = BackgroundScale(fidx);
    }
    if (TrnsCellBGSurround) TrnsCellBGSurround->GetOrAdd<Sprite>().color = FloorThemeColor(fidx);
    CellStartY = GridStartY(CellRows);
    CellStartX = GridStartX(CellCols);
    // Must follow the new origin, because the lookup windows are rebuilt from it and from the grid
    // size.
    EnsureGrid();
    // Clamping keeps a negative size from turning into a huge unsigned count. Old pointers are
    // only forgotten here; their nodes are not destroyed.
    cellObjects_.assign(size_t(std::max(CellRows, 0) * std::max(CellCols, 0)), nullptr);
    if (!m_Cell00 || !m_CellBase) throw std::runtime_error("the cell template or the cell parent is missing");
    // CellCenter gives world coordinates, but a node's position is relative to its parent. With
    // the parent shifted to (2, 0), world (5, 1) becomes local (3, 1).
    const Affine parentWorld = m_CellBase->WorldTransform();
    int k = 0;
    for (int r = 0; r < CellRows; ++r) {
      for (int c = 0; c < CellCols; ++c, ++k) {
        // Fewer records than grid cells throws here: the nodes made so far stay and the remaining
        // entries are null. Records beyond the grid get no node.
        const ClsCell& rec = LstClsCellInfo.at(size_t(k));
        const Vec2 local = parentWorld.Invert(CellCenter(r, c));
        Node* obj = Engine::scene().Instantiate(*m_Cell00, m_CellBase);
        obj->position = local;
        obj->rotation = 0;
        obj->name = CellNameString(fidx, rec, k);
        obj->SetActive(true);
        obj->scale = {1, 1};
        obj->position = local;
        // Added last, so the component finds the node already named, placed and active.
        obj->Add<Cell>();
        cellObjects_[size_t(k)] = obj;
      }
    }
  } catch (const std::exception& e) {
    LogError("InitCell", e);
  }
}

void Factory::CameraInit() {
  try {
    Camera& ca = Engine::scene().camera;
    ca.orthographicSize = CameraMove::kStartSize;
    ca.position = {0, 0};
  } catch (const std::exception& e) {
    LogError("CameraInit", e);
  }
}

void Factory::RegisterCellObject(int cellIdx, Node* obj) {
  if (cellIdx >= 0 && size_t(cellIdx) < cellObjects_.size()) cellObjects_[size_t(cellIdx)] = obj;
}

void Factory::ForgetCellObject(int cellIdx, const Node* obj) {
  // The slot is cleared only if it still holds this very node. A late report from an old node must
  // not erase the one that replaced it.
  if (cellIdx >= 0 && size_t(cellIdx) < cellObjects_.size() && cellObjects_[size_t(cellIdx)] == obj)
    cellObjects_[size_t(cellIdx)] = nullptr;
}

// ---- Set and get ----

int Factory::GetcellKind(int cellIdx) { return LstClsCellInfo.at(size_t(cellIdx)).CellKind; }

// Frees the cell but keeps its label, index, row and column, since those tie the record to its
// place in the grid.
void Factory::SetCellInfoInit(int CellIdx) {
  try {
    ClsCell& c = Record(CellIdx);
    c.CellKind = kEmptyCell;
    c.OutPutitem = c.InPutitem = 0;
    c.CellArrow1 = c.CellArrow2 = c.CellArrow3 = 0;
    c.CellArrow2Item = c.CellArrow3Item = 0;
    c.Pitem01 = c.Pitem01Count = c.Pitem02 = c.Pitem02Count = 0;
    c.Pitem03 = c.Pitem03Count = c.Pitem04 = c.Pitem04Count = 0;
    for (int n = 1; n <= 5; ++n) c.SlotItem(n) = c.SlotCount(n) = 0;
  } catch (const std::exception& e) {
    LogError("SetCellInfoInit", e);
  }
}

void Factory::SetCellInfo2(int CellIdx, int CellKind, int outitemidx, int arrow1, int arrow2, int arrow3,
                           int arrow2item, int arrow3item) {
  try {
    // A bad index throws before any field is written, so the error is logged and no record is half
    // changed. The input item, parts and storage slots keep their values.
    ClsCell& c = Record(CellIdx);
    c.OutPutitem = outitemidx;
    c.CellKind = CellKind;
    c.CellArrow1 = arrow1;
    c.CellArrow2 = arrow2;
    c.CellArrow3 = arrow3;
    c.CellArrow2Item = arrow2item;
    c.CellArrow3Item = arrow3item;
  } catch (const std::exception& e) {
    LogError("SetCellInfo2", e);
  }
}

void Factory::SetCellInfoArrow3(int CellIdx, int arrow1, int arrow2, int arrow3) {
  try {
    ClsCell& c = Record(CellIdx);
    c.CellArrow1 = arrow1;
    c.CellArrow2 = arrow2;
    c.CellArrow3 = arrow3;
  } catch (const std::exception& e) {
    LogError("SetCellInfoArrow3", e);
  }
}

// Leaves the arrows and their items alone, so a cell can change kind or product without losing its
// directions.
void Factory::SetCellInfo3(int CellIdx, int CellKind, int outitemidx) {
  try {
    ClsCell& c = Record(CellIdx);
    c.OutPutitem = outitemidx;
    c.CellKind = CellKind;
  } catch (const std::exception& e) {
    LogError("SetCellInfo3", e);
  }
}

// Zero means either that the current cell is of another kind or that its output is zero. Unlike in
// the setters, a bad index throws to the caller.
int Factory::GetCellKind6OutItem() {
  const ClsCell& c = LstClsCellInfo.at(size_t(ClsData::G_CurrCellIdx));
  return c.CellKind == kProduct1 ? c.OutPutitem : 0;
}

// ---- Lookups: the first index whose window holds the coordinate ----

int Factory::GetRowReal(float y) {
  for (int r = 0; r < CellRows; ++r) {
    const float centre = CellStartY - CellHeight * float(r);
    // The window is 0.01 wider than half a cell on each side, so the strict comparisons leave no
    // gap between rows. With the origin at 12.15, y = 10.8 lies on the border of rows 0 and 1, and
    // row 0 wins.
    if (centre - 1.36f < y && y < centre + 1.36f) return r;
  }
  return -1;
}

int Factory::GetColReal(float x) {
  for (int c = 0; c < CellCols; ++c) {
    const float centre = CellStartX + CellWidth * float(c);
    if (centre - 1.36f < x && x < centre + 1.36f) return c;
  }
  return -1;
}

int Factory::GetRowCore(float y, int ArrowCurr) {
  // Narrower than the cell, so there are gaps that give -1. For arrow values 1 and 3 the row
  // window is the wide one, for 2 and 4 the column window. With row 0 centred at 12.15, y = 11.1
  // is 1.05 away: row 0 for arrow 1, -1 for arrow 2.
  const float half = ArrowCurr == 1 || ArrowCurr == 3 ? 1.2f : 0.7f;
  for (int r = 0; r < CellRows; ++r) {
    const float centre = CellStartY - CellHeight * float(r);
    if (centre - half < y && y < centre + half) return r;
  }
  return -1;
}

int Factory::GetColCore(float x, int ArrowCurr) {
  const float half = ArrowCurr == 2 || ArrowCurr == 4 ? 1.2f : 0.7f;
  for (int c = 0; c < CellCols; ++c) {
    const float centre = CellStartX + CellWidth * float(c);
    if (centre - half < x && x < centre + half) return c;
  }
  return -1;
}

// ---- State dump ----

void Factory::DumpState(JsonWriter& w) const {
  w.BeginArray("LstClsCellInfo");
  for (const ClsCell& c : LstClsCellInfo) {
    w.BeginObject();
    w.String("name", c.name);
// Expands the same field list as the struct and the cell file, so a field added there appears in
// the dump under its member name.
#define MK_CELL_FIELD(member, initial, highest) w.Int(#member, c.member);
#include "game/floor/ClsCellFields.def"
#undef MK_CELL_FIELD
    w.EndObject();
  }
  w.EndArray();
  w.Int("ItemsOnFloor", static_cast<long long>(items_.size()));
  w.BeginObject("ItemsByIndex");
  // JSON keys are strings, so the item index is written as text with its count as the value.
  for (const auto& [idx, count] : items_.CountByIndex()) w.Int(std::to_string(idx), count);
  w.EndObject();
}

}  // namespace mk
