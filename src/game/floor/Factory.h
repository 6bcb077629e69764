#pragma once
// The floor controller: the grid of the open factory, its cell records and cell file, the
// items that ride over it, assembler storage, and the factory list.

#include <string>
#include <vector>

#include "game/defs/CellKindDefs.h"
#include "game/state/Engine.h"
#include "game/defs/FactoryDefs.h"
#include "game/floor/ItemSystem.h"
#include "platform/decimal.h"

namespace mk {

class JsonWriter;

class Factory : public SingletonBehaviour<Factory> {
 public:
  // One grid cell of the open factory, as the cell file stores it.
  struct ClsCell {
    std::string name;  // a label; nothing reads it
#define MK_CELL_FIELD(member, initial, highest) int member = initial;
#include "game/floor/ClsCellFields.def"
#undef MK_CELL_FIELD

    ClsCell() = default;
    ClsCell(int cellIdx, std::string label, int row, int col, int kind);
    ClsCell(int cellIdx, std::string label, int row, int col, int kind, int arrow1, int arrow2, int arrow2Item,
            int arrow3, int arrow3Item, int inPutitem, int outPutitem, int p1, int p1c, int p2, int p2c, int p3,
            int p3c, int p4, int p4c, int s1, int s1c, int s2, int s2c, int s3, int s3c, int s4, int s4c, int s5,
            int s5c);

    // Storage slot n (1..5): item and quantity. Throws std::out_of_range for another n.
    int& SlotItem(int n);
    int& SlotCount(int n);
  };

  // One factory of the chain.
  struct ClsFactory {
    std::string name;  // from the language of this launch, never stored
#define MK_FACTORY_FIELD(member, type, form, width, highest) type member{};
#include "game/floor/ClsFactoryFields.def"
#undef MK_FACTORY_FIELD

    ClsFactory() = default;
    ClsFactory(int idx, std::string name, int rows, int cols, int state, float rTime, float restTime, Decimal rPrice,
               Decimal idleIncome, Decimal idleIncome2, float playTime, int LevelUP01, int LevelUP02);
  };

  // Cell kinds (Cell::CellState values) the floor tells apart.
  enum Kind {
    kNullCell = defs::kCellNone,
    kEmptyCell = defs::kCellEmpty,
    kInput = defs::kCellInput,
    kOutput = defs::kCellOutput,
    kBelt = defs::kCellBelt,
    kSeparator = defs::kCellSeparator,
    kProduct1 = defs::kCellProduct1,
    kProduct2 = defs::kCellProduct2,
    kProduct3 = defs::kCellProduct3,
  };
  // Routing answers besides the four directions.
  enum Route { kRouteKeep = 0, kRouteEnd = 8, kRouteStored = 9, kRouteSold = 99, kRouteFailed = -1 };

  static constexpr int kBuiltInLines = 80;
  // The first factory's layout, 80 cell-file lines without the cipher.
  static const char* const kBuiltInLayout[kBuiltInLines];

  ~Factory() override;
  void OnAwake() override;
  void FixedUpdate(float dt) override;
  void Update(float dt) override;

  // --- Grid ---
  float CellStartX = -12.15f, CellStartY = 12.15f;
  float CellWidth = 2.7f, CellHeight = 2.7f;
  int CellRows = 12, CellCols = 20;
  std::vector<ClsCell> LstClsCellInfo;
  std::vector<ClsFactory> LstFactoryInfo;
  Node* m_Cell00 = nullptr;     // template of every cell object
  Node* m_CellBase = nullptr;   // parent of the cell objects
  Node* m_Items = nullptr;      // draws the items on the floor (a sprite batch)
  Node* TrnsCellBG = nullptr;   // background behind the grid
  Node* TrnsCellBGSurround = nullptr;  // the floor's colour around it, as far as the camera can see
  std::vector<std::string> TrnsCellBGidx;  // its picture per factory
  bool bFileFactorySaveFlag = false;

  // Size of the background sprite before the per-factory scale: with the scale table it
  // covers every factory's grid.
  static constexpr Vec2 kBackgroundSize{8.2f, 7.0f};

  void FactoryStart();
  void InitFactoryListData();
  void FactorySet(int Factoryidx);
  void FactorySetRestart(int Factoryidx);
  void FactoryReset();
  void InitCellData();
  void InitCell();
  void CameraInit();

  // --- Factory list, construction and idle income (FactoryList.cpp) ---
  // Picture of the open factory in the top bar.
  void TopFimage(int fidx);
  // Factory buttons and the next-factory panel.
  void FactoryListScript();
  // Which factory the next-factory panel shows.
  void FactoryListScriptCommon();
  void setFactoryListBtn();
  void SettingCommon(int Fidx, int Fstate, bool settingFlag);
  void btnClickStart();
  void CalCheckTime();
  int GetFactoryState(int idx);
  // Duration in the language's units ("1D 3H").
  std::string Timedisplay(float time);
  // The next factory's condition for the random hint; a single space when there is none.
  std::string FMsg();
  void NextFactoryListsetting(int FLidx, int state);
  void FileFactoryListSave();
  bool FileFactoryListLoad();
  // Pays the idle income of a time away.
  void CalGameStartidleIncome(float TotalSeconds);
  int GetLevelUP01();
  int GetLevelUP02();
  void SetLevelUP01(int lvlValue);
  void SetLevelUP02(int lvlValue);

  // Next-factory panel state and widgets (found by name when the panel exists; null otherwise).
  int FactoryBtnCommonIdx = -1;
  int FactoryBtnState = 0;
  bool RndFlag = false;  // the construction timer runs
  bool bFileFactoryListSaveFlag = false;
  Node* FactoryBtnImageSub[defs::kFactoryCount] = {};
  Node* FactorySelName = nullptr;
  Node* FactorySelImage = nullptr;
  Node* FactorySelTimeText = nullptr;
  Node* FactorySelCondText = nullptr;
  Node* FactorySelMessageText = nullptr;
  Node* FactorySelImageTop = nullptr;
  Node* BoosterObj = nullptr;
  Node* BoosterObjSub = nullptr;
  Node* BoosterText = nullptr;
  Node* StartObj = nullptr;

  // --- Factory list: helpers of the panel, timer and dump (FactoryList.cpp) ---
  static constexpr int kFactoryCount = defs::kFactoryCount;
  // Name of factory `idx` in the current language; empty outside 0..5.
  static std::string FactoryName(int idx);
  // The construction display's one-second timer; one copy runs at a time (FLTimerId).
  Routine FLTimer();
  RoutineId FLTimerId = 0;
  // The name of the open factory beside its picture in the top bar.
  Node* FactorySelNameTop = nullptr;
  // Looks the panel's widgets up by name where they are still unknown.
  void FindFactoryWidgets();
  // One factory-list record as its 150-digit line; throws RecordError when a value does not fit.
  static std::string FactoryLine(const ClsFactory& f);
  static std::string FactoryListPath();
  void DumpFactoryList(JsonWriter& w) const;

  int GetcellKind(int cellIdx);
  void SetCellInfoInit(int CellIdx);
  void SetCellInfo2(int CellIdx, int CellKind, int outitemidx, int arrow1, int arrow2, int arrow3, int arrow2item,
                    int arrow3item);
  void SetCellInfoArrow3(int CellIdx, int arrow1, int arrow2, int arrow3);
  void SetCellInfo3(int CellIdx, int CellKind, int outitemidx);
  int GetCellKind6OutItem();

  int GetRowReal(float y);
  int GetColReal(float x);
  int GetRowCore(float y, int ArrowCurr);
  int GetColCore(float x, int ArrowCurr);

  // Grid origin and background scale by grid size and factory index.
  static float GridStartY(int rows);
  static float GridStartX(int cols);
  static Vec2 BackgroundScale(int factoryIdx);
  // World centre of cell (row, col) of the current origin.
  Vec2 CellCenter(int row, int col) const;
  // The 23-digit cell name string of record k laid out as cell index `index`.
  static std::string CellNameString(int factoryIdx, const ClsCell& rec, int index);

  // --- Cell file ---
  void FileFactorySave(int Fidx);
  bool FileFactoryLoad(int Fidx);
  bool FileFactoryLoadInit00();
  static std::string CellFilePath(int Fidx);
  // A record as its 145-character line (field 1 is `position`). Throws RecordError when a
  // value does not fit its five digits.
  static std::string CellLine(const ClsCell& rec, int position);
  // A line back into a record. Throws RecordError when a field is missing or not a number.
  static ClsCell ParseCellLine(const std::string& line);

  // --- Items ---
  void ItemCreate(int CellIdx, int itemlIdx, int kind, float x, float y);
  int GetItemArrow(float x, float y, int _itemidx, int ArrowCurr);
  int ItemDirectArrow5(int cidx, int itemidx);
  int ItemDirectArrow6(int cidx, int itemidx);
  // Hub command: every item on the floor leaves it, its slot idle again.
  void ItemClearsetting();
  // An item sold at an output: its price (with the sale bonus, doubled while double income
  // runs) to the money, and the plain price to the idle income.
  void SellItem(int itemidx);
  void CalIdleInCome(Decimal incomeAmt);
  ItemSystem& items() { return items_; }
  const ItemSystem& items() const { return items_; }

  // --- Assembler storage ---
  bool ProductsubItemCheck(int CellIdx, int itemlIdx);
  bool checkitemQty(int CellIdx, int sitem, int sitemCount);
  void checkitemQty_Minus(int CellIdx, int sitem, int sitemCount);
  bool ProductsubItem(int pItem, int sItem);
  bool ProductsaveItem(int Cidx, int sItem);
  bool ProductsaveNewItem(int Cidx, int sItem);
  bool GetProductSaveItem(int CellIdx, int SaveIdx);
  void GetProductSaveItemSell(int CellIdx, int SaveIdx);
  std::string GetCellItemQty(int CellIdx, int itemidx);
  void GetCellInfoSave(int CellIdx, int& item1, int& count1, int& item2, int& count2, int& item3, int& count3,
                       int& item4, int& count4, int& item5, int& count5);

  // --- Hot path of the item step (same answers as the scans above) ---
  // The windows of both axes, rebuilt when the grid size or origin changes: for each of the
  // three half-widths the lower and upper bound of every cell's window, computed as the scans
  // compute them, with two never-matching entries at each end.
  struct GridWindows {
    enum Half { kCore12 = 0, kCore07 = 1, kReal = 2 };
    static constexpr int kPad = 4;
    int rows = -1, cols = -1;
    unsigned generation = 0;  // counts rebuilds
    float startX = 0, startY = 0, pitchX = 0, pitchY = 0;
    float invPitchX = 0, invPitchY = 0;
    std::vector<float> rowCentre, colCentre;
    std::vector<float> rowLo[3], rowHi[3], colLo[3], colHi[3];
  };
  void EnsureGrid() {
    if (grid_.rows != CellRows || grid_.cols != CellCols || grid_.startX != CellStartX ||
        grid_.startY != CellStartY || grid_.pitchX != CellWidth || grid_.pitchY != CellHeight)
      RebuildGrid();
  }
  const GridWindows& grid() const { return grid_; }
  // Row or column whose window of half-width `half` holds the coordinate, lowest first; -1 if none.
  int RowFast(float y, float half) const;
  int ColFast(float x, float half) const;
  // GetItemArrow on a grid that EnsureGrid has brought up to date.
  int RouteFast(float x, float y, int item, int arrowCurr);
  // A separator's answer without the index check.
  static int SeparatorAnswer(const ClsCell& c, int item);

  // Cell objects report here so scripts can find them; null entries are cells that are gone.
  void RegisterCellObject(int cellIdx, Node* obj);
  void ForgetCellObject(int cellIdx, const Node* obj);

  void DumpState(JsonWriter& w) const;

 private:
  void RebuildGrid();
  void BuildSceneParts();
  ClsCell& Record(int idx) { return LstClsCellInfo.at(static_cast<size_t>(idx)); }

  GridWindows grid_;
  ItemSystem items_{*this};
  std::vector<Node*> cellObjects_;
};

// The floor's part of the scene, under `parent`: the floor controller on a node named
// "Mekanova", after a node named "ObjectPool" that scripts' node lists have always shown there.
Factory& BuildFloor(Node& parent);

}  // namespace mk
