#include "game/floor/Factory.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "game/Automation.h"
#include "game/StateDump.h"
#include "game/floor/CameraMove.h"
#include "game/floor/Cell.h"
#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"

namespace mk {

namespace {

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("Factory::") + op + " Error=" + e.what(), true, 1);
}

// Drawing order of the floor: background, cells (0), turn markers (1), icons (2), items (10).
constexpr int kBackgroundOrder = -10;
constexpr int kTurnMarkerOrder = 1;
constexpr int kIconOrder = 2;
constexpr float kIconSize = 1.0f;
constexpr float kIconOffset = 0.6f;

}  // namespace

// ---- Records ----

Factory::ClsCell::ClsCell(int cellIdx, std::string label, int row, int col, int kind)
    : CellIdx(cellIdx), name(std::move(label)), CellRow(row), CellCol(col), CellKind(kind) {}

Factory::ClsCell::ClsCell(int cellIdx, std::string label, int row, int col, int kind, int arrow1, int arrow2,
                          int arrow2Item, int arrow3, int arrow3Item, int inPutitem, int outPutitem, int p1, int p1c,
                          int p2, int p2c, int p3, int p3c, int p4, int p4c, int s1, int s1c, int s2, int s2c, int s3,
                          int s3c, int s4, int s4c, int s5, int s5c)
    : CellIdx(cellIdx),
      name(std::move(label)),
      CellRow(row),
      CellCol(col),
      CellKind(kind),
      CellArrow1(arrow1),
      CellArrow2(arrow2),
      CellArrow2Item(arrow2Item),
      CellArrow3(arrow3),
      CellArrow3Item(arrow3Item),
      InPutitem(inPutitem),
      OutPutitem(outPutitem),
      Pitem01(p1), Pitem01Count(p1c), Pitem02(p2), Pitem02Count(p2c),
      Pitem03(p3), Pitem03Count(p3c), Pitem04(p4), Pitem04Count(p4c),
      Sitem01(s1), Sitem01Count(s1c), Sitem02(s2), Sitem02Count(s2c), Sitem03(s3), Sitem03Count(s3c),
      Sitem04(s4), Sitem04Count(s4c), Sitem05(s5), Sitem05Count(s5c) {}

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
    : idx(idx_),
      name(std::move(name_)),
      rows(rows_),
      cols(cols_),
      rPrice(rPrice_),
      rTime(rTime_),
      restTime(restTime_),
      idleIncome(idleIncome_),
      idleIncome2(idleIncome2_),
      playTime(playTime_),
      state(state_),
      LevelUP01(LevelUP01_),
      LevelUP02(LevelUP02_) {}

// ---- Life ----

Factory::~Factory() { ClsDelegateData::RemoveAll(this); }

void Factory::OnAwake() {
  BuildSceneParts();
  for (int i = 0; i < 6; ++i) TrnsCellBGidx.push_back("bg." + std::to_string(i));
  ClsDelegateData::ItemClearsetting.Add(this, &Factory::ItemClearsetting);

  static std::once_flag dumpRegistered;
  std::call_once(dumpRegistered, [] {
    StateDump::sections.push_back([](JsonWriter& w) {
      if (Factory::instance) Factory::instance->DumpState(w);
    });
  });
  Automation::cellCenter = [](int row, int col) -> std::optional<Vec2> {
    Factory* f = Factory::instance;
    if (!f || row < 0 || col < 0 || row >= f->CellRows || col >= f->CellCols) return std::nullopt;
    const size_t k = size_t(row) * size_t(f->CellCols) + size_t(col);
    if (k >= f->cellObjects_.size()) return std::nullopt;
    const Node* obj = f->cellObjects_[k];
    if (!obj || obj->destroyed() || !obj->ActiveInHierarchy()) return std::nullopt;
    return f->CellCenter(row, col);
  };
}

// The floor's scene parts that the cells and the background are made from.
void Factory::BuildSceneParts() {
  if (!TrnsCellBG) {
    TrnsCellBG = node->AddChild("CellBG");
    TrnsCellBG->size = kBackgroundSize;
    Sprite& s = TrnsCellBG->Add<Sprite>();
    s.order = kBackgroundOrder;
    s.picture = "bg.0";
    TrnsCellBG->scale = BackgroundScale(0);
  }
  if (!m_CellBase) m_CellBase = node->AddChild("CellBase");
  if (!m_Cell00) {
    Node* t = node->AddChild("Cell00");
    t->size = {2.7f, 2.7f};
    t->Add<Sprite>().picture = "cell.0";
    t->Add<CellCollider>();
    Node* marker = t->AddChild("imgsub2");
    marker->size = {2.7f, 2.7f};
    Sprite& ms = marker->Add<Sprite>();
    ms.picture = "cell.turnmarker";
    ms.order = kTurnMarkerOrder;
    marker->SetActive(false);
    const Vec2 iconPos[3] = {{-kIconOffset, kIconOffset}, {kIconOffset, kIconOffset}, {0, kIconOffset}};
    for (int i = 0; i < 3; ++i) {
      Node* icon = t->AddChild("itemImage0" + std::to_string(i + 1));
      icon->size = {kIconSize, kIconSize};
      icon->position = iconPos[i];
      Sprite& is = icon->Add<Sprite>();
      is.picture = "item.0";
      is.order = kIconOrder;
      icon->SetActive(false);
    }
    t->SetActive(false);
    m_Cell00 = t;
  }
}

void Factory::FixedUpdate(float dt) { items_.Step(dt); }

void Factory::Update(float) { items_.Draw(Engine::runtime ? Engine::runtime->physicsAlpha() : 1.f); }

// ---- Floor ----

void Factory::FactorySet(int Factoryidx) {
  try {
    node->position = {0, 0};
    const ClsFactory& f = LstFactoryInfo.at(size_t(Factoryidx));
    CellRows = f.rows;
    CellCols = f.cols;
    if (FileFactoryLoad(Factoryidx)) {
      InitCell();
      return;
    }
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

void Factory::InitCellData() {
  try {
    LstClsCellInfo.clear();
    for (int r = 0; r < CellRows; ++r)
      for (int c = 0; c < CellCols; ++c) LstClsCellInfo.emplace_back(r * CellCols + c, "Cell000", r, c, kEmptyCell);
  } catch (const std::exception& e) {
    LogError("InitCellData", e);
  }
}

float Factory::GridStartY(int rows) {
  switch (rows) {
    case 8: case 14: case 15: case 20: case 25: case 30: case 40:
      return float(rows - 1) * 1.35f;
  }
  return 12.15f;
}

float Factory::GridStartX(int cols) {
  switch (cols) {
    case 10: case 11: case 15: case 16: case 18: case 20: case 21: case 23: case 25: case 26: case 30: case 33:
      return -float(cols - 1) * 1.35f;
  }
  return -12.15f;
}

Vec2 Factory::BackgroundScale(int factoryIdx) {
  switch (factoryIdx) {
    case 1: return {6.18f, 6.07f};
    case 2: return {6.f, 6.04f};
    case 3: return {8.8f, 9.1f};
    case 4: return {11.16f, 9.08f};
    case 5: return {11.6f, 8.9f};
  }
  return {4.71f, 4.84f};
}

Vec2 Factory::CellCenter(int row, int col) const {
  return {CellStartX + CellWidth * float(col), CellStartY - CellHeight * float(row)};
}

namespace {
// Zero-padded; a value that cannot be written in its width (negative or too long) is written
// as zeros, since a longer field would shift every field after it.
void AppendDigits(std::string& out, int value, int width) {
  std::string d = std::to_string(value);
  if (value < 0 || int(d.size()) > width) d = "0";
  out.append(size_t(width) - d.size(), '0');
  out += d;
}
}  // namespace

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
    const int fidx = ClsData::G_CurrFactoryIdx;
    if (TrnsCellBG) {
      TrnsCellBG->GetOrAdd<Sprite>().picture = TrnsCellBGidx.at(size_t(fidx));
      TrnsCellBG->scale = BackgroundScale(fidx);
    }
    CellStartY = GridStartY(CellRows);
    CellStartX = GridStartX(CellCols);
    EnsureGrid();
    cellObjects_.assign(size_t(std::max(CellRows, 0) * std::max(CellCols, 0)), nullptr);
    if (!m_Cell00 || !m_CellBase) throw std::runtime_error("the cell template or the cell parent is missing");
    const Affine parentWorld = m_CellBase->WorldTransform();
    int k = 0;
    for (int r = 0; r < CellRows; ++r) {
      for (int c = 0; c < CellCols; ++c, ++k) {
        const ClsCell& rec = LstClsCellInfo.at(size_t(k));
        const Vec2 local = parentWorld.Invert(CellCenter(r, c));
        Node* obj = Engine::scene().Instantiate(*m_Cell00, m_CellBase);
        obj->position = local;
        obj->rotation = 0;
        obj->name = CellNameString(fidx, rec, k);
        obj->SetActive(true);
        obj->scale = {1, 1};
        obj->position = local;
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
  if (cellIdx >= 0 && size_t(cellIdx) < cellObjects_.size() && cellObjects_[size_t(cellIdx)] == obj)
    cellObjects_[size_t(cellIdx)] = nullptr;
}

// ---- Set and get ----

int Factory::GetcellKind(int cellIdx) { return LstClsCellInfo.at(size_t(cellIdx)).CellKind; }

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

void Factory::SetCellInfo3(int CellIdx, int CellKind, int outitemidx) {
  try {
    ClsCell& c = Record(CellIdx);
    c.OutPutitem = outitemidx;
    c.CellKind = CellKind;
  } catch (const std::exception& e) {
    LogError("SetCellInfo3", e);
  }
}

int Factory::GetCellKind6OutItem() {
  const ClsCell& c = LstClsCellInfo.at(size_t(ClsData::G_CurrCellIdx));
  return c.CellKind == kProduct1 ? c.OutPutitem : 0;
}

// ---- Lookups: the first index whose window holds the coordinate ----

int Factory::GetRowReal(float y) {
  for (int r = 0; r < CellRows; ++r) {
    const float centre = CellStartY - CellHeight * float(r);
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
    w.Int("CellIdx", c.CellIdx);
    w.String("name", c.name);
    w.Int("CellRow", c.CellRow);
    w.Int("CellCol", c.CellCol);
    w.Int("CellKind", c.CellKind);
    w.Int("CellArrow1", c.CellArrow1);
    w.Int("CellArrow2", c.CellArrow2);
    w.Int("CellArrow2Item", c.CellArrow2Item);
    w.Int("CellArrow3", c.CellArrow3);
    w.Int("CellArrow3Item", c.CellArrow3Item);
    w.Int("InPutitem", c.InPutitem);
    w.Int("OutPutitem", c.OutPutitem);
    w.Int("Pitem01", c.Pitem01);
    w.Int("Pitem01Count", c.Pitem01Count);
    w.Int("Pitem02", c.Pitem02);
    w.Int("Pitem02Count", c.Pitem02Count);
    w.Int("Pitem03", c.Pitem03);
    w.Int("Pitem03Count", c.Pitem03Count);
    w.Int("Pitem04", c.Pitem04);
    w.Int("Pitem04Count", c.Pitem04Count);
    w.Int("Sitem01", c.Sitem01);
    w.Int("Sitem01Count", c.Sitem01Count);
    w.Int("Sitem02", c.Sitem02);
    w.Int("Sitem02Count", c.Sitem02Count);
    w.Int("Sitem03", c.Sitem03);
    w.Int("Sitem03Count", c.Sitem03Count);
    w.Int("Sitem04", c.Sitem04);
    w.Int("Sitem04Count", c.Sitem04Count);
    w.Int("Sitem05", c.Sitem05);
    w.Int("Sitem05Count", c.Sitem05Count);
    w.EndObject();
  }
  w.EndArray();
  w.Int("ItemsOnFloor", static_cast<long long>(items_.size()));
  w.BeginObject("ItemsByIndex");
  for (const auto& [idx, count] : items_.CountByIndex()) w.Int(std::to_string(idx), count);
  w.EndObject();
}

}  // namespace mk
