#pragma once
// One cell of the factory grid: shows its kind and direction, answers taps by the floor mode,
// takes the build and selection commands of the hub, and, as an input or an assembler,
// releases items every few seconds.

#include <cstdint>
#include <string>

#include "game/defs/CellKindDefs.h"
#include "game/state/Engine.h"

namespace mk {

class Cell : public Behaviour {
 public:
  // The cell kinds under the names the cell code uses.
  enum class CellState {
    nullcell = defs::kCellNone,
    emptycell = defs::kCellEmpty,
    input = defs::kCellInput,
    output = defs::kCellOutput,
    movingbelt = defs::kCellBelt,
    Separator = defs::kCellSeparator,
    product1 = defs::kCellProduct1,
    product2 = defs::kCellProduct2,
    product3 = defs::kCellProduct3,
  };
  struct Vec3 {
    float x = 0, y = 0, z = 0;
  };

  Sprite* cellImage = nullptr;
  Node* imgsub2 = nullptr;  // turn marker
  Node* itemImage01 = nullptr;
  Node* itemImage02 = nullptr;
  Node* itemImage03 = nullptr;
  int CellIdx = -1;
  int CellKind = 0;
  int CellArrow1 = 0, CellArrow2 = 0, CellArrow3 = 0;
  int OutPutitem = 0;
  int Arrow2item = 0;
  int Arrow3item = 0;
  CellState cellState = CellState::nullcell;
  float productDelay = 3.0f;
  // The production timer in whole microseconds of game time: 0.2 s gains then add up to
  // exactly 3.0 s after fifteen of them, where float sums land just above or below.
  std::int64_t productTimerUs = 0;
  bool turnmode = false, deletemode = false, buildmode = false;
  bool deleteflag = false, buildflag = false;
  double Savet1 = -1, Savet2 = -1;
  bool sflag = false;
  bool mousedownflag = false;
  Vec3 downMousePos, upMousePos, WorldPos;
  bool ShowItemMode = false;

  static constexpr float kTapSlop = 100.f;  // pixels a finger may move and still tap
  static constexpr float kLongPress = 0.5f;  // seconds held: turn mode turns the other way

  // Turns a new cell gets when built, as that many taps of turn mode would give it (0 down,
  // 1 left, 2 up, 3 right); chosen in the build list and kept until the game closes.
  static inline int BuildTurns = 0;
  // The turns this cell gets when the marked build is confirmed.
  int pendingTurns = 0;
  double downTime = 0;

  ~Cell() override;
  void Awake() override;
  void Start() override;  // set-up from the cell name string

  // Touch on the cell's collider; positions from the runtime's touches.
  void OnMouseDown();
  void OnMouseUp();

  // Hub commands.
  void CellTurnModeSetting(bool ModeFlag);
  void CellClearsetting();
  void CellInPutSetting(int itemidx, int itemidx3);
  void CellProductSetting(int itemidx);
  void CellDeleteModeSetting(int ModeFlag);
  void CellFirstsetting(int Kind);

  void Item_Product();
  void CalSaveTime();
  float productTimer() const { return float(productTimerUs) / 1e6f; }
  bool ProductionRunning() const;

  static int NextArrow(int arrow);
  // The arrow one turn the other way.
  static int PrevArrow(int arrow);
  // Arrow after `turns` taps of turn mode from a new cell's arrow (down), for 0..3 turns.
  static int ArrowAfterTurns(int arrow, int turns);
  // Whether the floor answers taps now (no panel, no moment of the game that holds it).
  static bool FloorTakesTaps();
  // Free floor that a build may be marked on.
  bool Free() const { return CellKind <= defs::kCellEmpty; }
  // A line laid in one stroke marks this cell as a tap in build mode would, with its own
  // turns; a cell already marked keeps its mark (and its price) and takes the new turns.
  // False when the cell cannot be marked (not free, or no price to be had).
  bool StrokeMark(int turns);
  // "RRGGBBAA" to a colour; white for text that is not eight hex digits.
  static Color hexToColor(const std::string& hex);

 private:
  void Tap(bool alternate = false);
  void Select();
  void Turn(bool back = false);
  void DeleteMark();
  void BuildMark();
  void ClearCell();
  void PopupReset();
  void SetIcons();
  void ItemShowCheck();
  void SetColor(const char* hex);
  void SetRotationForArrow(int arrow);
  void SetShortName();
  void StartProduction();
  void StopProduction();
  bool IsAssembler() const;
  Routine ProductLoop();

  RoutineId production_ = 0;
};

}  // namespace mk
