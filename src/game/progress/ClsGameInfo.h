#pragma once
// The game clock: a routine five times a second that, once the game has started, takes the
// back key, counts the boost, research and construction countdowns down, refreshes the
// information texts and raises the one-second, ten-second and one-minute ticks. It also writes
// the game-info and ad-timer files and saves the game when the app pauses or quits.

#include <optional>
#include <string>

#include "game/state/Engine.h"

namespace mk {

class ClsGameInfo : public Behaviour {
 public:
  static inline ClsGameInfo* main = nullptr;  // the scene's one clock
  void Awake() override { main = this; }
  ~ClsGameInfo() override {
    if (main == this) main = nullptr;
  }
  void Start() override;

  // Looks the widgets up by name (done when the clock starts); a widget the screen lacks stays null.
  void FindWidgets();

  // Steps of the routine, in the order it runs them.
  // The back button: the screen walks back one level.
  void EscMode();
  // Counts the countdowns down by the game time since the last run.
  void CalCheckAD();
  // Money and the other information texts into their widgets.
  void SetText();
  // Play clocks and the one-second, ten-second and one-minute ticks.
  void CalSaveTime();
  // The boost texts and the free-money boost's fill bar.
  void SetAdboost();
  void CheckPopupCommon() {}

  // Material counters of the selected assembler (one-second tick).
  void RunSaveTime01();
  // A random hint on the message line (ten-second tick).
  void RunMsgTime01();
  // The hint for a draw of 0..199; nullopt for the draws that show none.
  static std::optional<std::string> HintText(int draw);

  // Seconds as the two largest units with the fixed letters D, H, M, S ("1D 3H", "5M 7S").
  static std::string Timedisplay(float time);

  void FileGameInfoSave();
  void FileADSave();

  // Lifecycle, registered with the runtime when the clock starts.
  void OnApplicationPause(bool pause);
  void OnApplicationQuit();

  // Widgets; null when the screen has none.
  Node* Txt0202DoubleTime = nullptr;
  Node* TxDRest2 = nullptr;
  Node* Txt0202DoubleSpeedTime = nullptr;
  Node* TxDRestSpeed2 = nullptr;
  Node* AdBoosterObjSub = nullptr;
  Node* AdBoosterTime = nullptr;
  Node* AdBoosterTimeMenu = nullptr;
  Node* TxtMoney = nullptr;
  Node* TxtFactoryName = nullptr;
  Node* TxtIdleMoney = nullptr;
  Node* TxtIdleMoney2 = nullptr;
  Node* TxtIdleMoneyTop = nullptr;  // the same rate in the top bar
  Node* TxtUserID = nullptr;
  Node* TxtTotPlayTime = nullptr;
  Node* TxtCurrPlayTime = nullptr;
  Node* TxtFactoryPlayTime = nullptr;
  Node* TxtLevelUP1 = nullptr;
  Node* TxtLevelUP2 = nullptr;
  Node* CellSub1Qty = nullptr;
  Node* CellSub2Qty = nullptr;
  Node* CellSub3Qty = nullptr;

  bool isDie = false;

 private:
  Routine IfnoCheck();

  // Game-time marks in double: a float would lose the fractions of a frame after a few hours.
  double AdTime1 = -1, AdTime2 = -1;
  double Savet1 = -1, Savet2 = -1;
  float Savetime01 = 0, Savetime10 = 0, Savetime60 = 0;
  int SaveGold = 0;
  LocalDateTime pauset1, pauset2;
};

}  // namespace mk
