#pragma once
// One row of the research panel: a research's item, price and time, its start button, and
// while it runs its progress, its booster and the booster's cool-down.

#include <array>
#include <string>

#include "game/state/Engine.h"

namespace mk {

namespace research {

// One of the three research slots of the shared state.
struct Slot {
  int* item;       // item researched in the slot; 0 = free
  float* time;     // research time left
  float* wait;     // booster cool-down left
  float* waitLen;  // booster cool-down length
};
std::array<Slot, 3> Slots();
// The first slot (0-2) holding the item, or -1. Item 0 is never held: 0 means a free slot.
int SlotOf(int item);

}  // namespace research

class RND : public Behaviour {
 public:
  // Widgets of the row, found among its children by these names when the row is created.
  Node* RndNameText = nullptr;
  Node* RndImage = nullptr;
  Node* RndDescText = nullptr;  // the price
  Node* RndCondText = nullptr;  // the full time
  Node* RndBarImage = nullptr;
  Node* RndBarImageSub = nullptr;
  Node* RndBarText = nullptr;
  Node* LockObj = nullptr;
  Node* StartObj = nullptr;
  Node* BoosterObj = nullptr;
  Node* BoosterBarImageSub = nullptr;
  Node* BoosterBarText = nullptr;
  Node* RndMessageText = nullptr;
  Node* RndMessageText2 = nullptr;
  Node* NextObj = nullptr;        // the done row's tap area
  Node* BoosterCaption = nullptr;  // what the booster takes off, shown while it is ready

  int RndItemIdx = 0;
  int RndState = 0;
  bool RndFlag = false;  // the row timer runs
  int LstRNDInfoIdx = -1;
  // Kept with the row; nothing reads them.
  int RndIdx = 0;
  float RndBoostRestTime = 0;
  int RndCond = 0;
  float pauset1 = 0, pauset2 = 0;

  // Joins the manager's row list, reads research, item and state from the node's name and
  // binds the widgets and buttons.
  void Awake() override;
  // The first run: finds the entry, shows the item and draws the row.
  void Start() override;
  ~RND() override;

  void btnClickStart();
  void btnClickBooster();
  void btnClickBoosterSuccess();
  void NextRND();
  void ReSet(int idx, int itemidx, int state);
  void SettingRndState(int state);
  int GetRndItem() const { return RndItemIdx; }

  // Row names: research number in 3 digits, item in 5, state in 1 ("000000822").
  static std::string RowName(int rndidx, int itemidx, int state);
  // False when the name is not 9 digits.
  static bool ParseName(const std::string& name, int& rndidx, int& itemidx, int& state);
  // Seconds in the language's units: "30M 0S", "1H 0M", "1D 0H"; empty for 0.
  static std::string Timedisplay(float time);

 private:
  void SettingRnd();
  void CalCheckTime();
  Routine RndTimer();
  bool TimerTick();  // false when the timer is to end
  void ShowItem();
  void NameWidgets();
  void FindEntry();

  RoutineId timer_ = 0;
  int rndidx_ = 0;  // research number of the entry shown: the suffix of the widget names
};

}  // namespace mk
