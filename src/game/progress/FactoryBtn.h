#pragma once
// Handlers of the factory list panel: the six factory buttons, the construction start and
// boost buttons, and the restart of the whole game.

#include "game/state/Engine.h"

namespace mk {

class FactoryBtn : public Behaviour {
 public:
  static inline FactoryBtn* main = nullptr;  // the panel's one handler object
  void Awake() override { main = this; }
  ~FactoryBtn() override;

  void btnClickStart();
  void btnClickBooster();
  void btnClickFactory0() { FClickRun(0); }
  void btnClickFactory1() { FClickRun(1); }
  void btnClickFactory2() { FClickRun(2); }
  void btnClickFactory3() { FClickRun(3); }
  void btnClickFactory4() { FClickRun(4); }
  void btnClickFactory5() { FClickRun(5); }

  // Enters factory idx; its floor is built one second later (FClickRunSub).
  void FClickRun(int idx);
  void FClickRunSub();
  // Deletes the progress files and starts over in factory 0 (FClickRunSubRestart a second later).
  void GameRestartClick();
  void FClickRunSubRestart();

  // True from a factory switch or restart until its floor is built.
  bool Switching() const { return switching_; }

 private:
  // Clears the floor and the selection lists, rebuilds the lists for the open factory and
  // uncovers the floor; the floor itself is laid out by `layout`.
  void RebuildFloor(bool restart);
  bool switching_ = false;
};

}  // namespace mk
