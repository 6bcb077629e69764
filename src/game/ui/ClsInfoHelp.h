#pragma once
// The information panel's tabs, blueprints and help pages, and the back key that closes the
// open panel or popup step by step.

#include <array>

#include "game/state/Engine.h"

namespace mk {

class ClsInfoHelp : public SingletonBehaviour<ClsInfoHelp> {
 public:
  static constexpr int kBlueprints = 5;
  static constexpr int kHelpPages = 4;
  static constexpr float kPageWidth = 830;  // one help page of the strip
  static constexpr Vec2 kOffScreen{-2000, 465};

  // --- Tabs of the information panel ---
  void Btn0202Info01Click();
  void Btn0202Info02Click();
  void Btn0202Info03Click();
  // Ignored while a cell is selected.
  void Btn0202Info04Click();
  // The statistics: its charts are built now, from the history as it stands.
  void Btn0202Info05Click();

  // --- Blueprints ---
  void Btn0202InfoSub201Click() { Btn0202InfoSub2Click(0); }
  void Btn0202InfoSub202Click() { Btn0202InfoSub2Click(1); }
  void Btn0202InfoSub203Click() { Btn0202InfoSub2Click(2); }
  void Btn0202InfoSub204Click() { Btn0202InfoSub2Click(3); }
  void Btn0202InfoSub205Click() { Btn0202InfoSub2Click(4); }
  // Shows blueprint Fidx (0 to 4; any other shows none) and remembers it.
  void Btn0202InfoSub2Click(int Fidx);
  // The open factory's blueprint; in the complex factory (5), the one shown last.
  void Btn0202InfoSub2Click();
  // Non-zero shows all five blueprints, zero hides them.
  void BluePrintStart(int flag);

  // --- Help pages ---
  void Pan0202InfoSub4Btn1Click() { Pan0202InfoSub4Click(1); }
  void Pan0202InfoSub4Btn2Click() { Pan0202InfoSub4Click(2); }
  void Pan0202InfoSub4Btn3Click() { Pan0202InfoSub4Click(3); }
  void Pan0202InfoSub4Btn4Click() { Pan0202InfoSub4Click(4); }
  void Pan0202InfoSub4Click(int idx);
  // The help pages live in one place at a time: the information panel's fourth tab, or the
  // help-page panel opened from the bottom menu.
  void PlaceHelpBookInInfo();
  void PlaceHelpBookInHelpPage();

  void Pan0202InfoClose();

  // One step of the back key.
  void EscRun();

  // Which tab of the information panel is up (1 to 5).
  int currentTab() const { return currentTab_; }

 private:
  Node* Find(Node*& cache, const char* name);
  // Like Find, but a missing widget is a failure of the calling operation.
  Node* Need(Node*& cache, const char* name);
  void SelectTab(int tab);
  void HideSub1And3();
  void ShowBook(bool on);
  void ShowBlueprint(int idx);

  int currentTab_ = 2;
  int lastShownBlueprint_ = -1;
  std::array<Vec2, kBlueprints> pageSizes_{};  // (0, 0) until laid out

  // Widgets, found by name when first needed.
  Node* pan0202Info_ = nullptr;
  Node* sub1_ = nullptr;
  Node* sub2_ = nullptr;
  Node* sub3_ = nullptr;
  Node* sub5_ = nullptr;
  Node* sub1Icon_ = nullptr;
  Node* book_ = nullptr;
  Node* infoBookSlot_ = nullptr;
  Node* content4_ = nullptr;
  Node* rect_ = nullptr;
  std::array<Node*, kBlueprints> blueprints_{};
  std::array<Node*, kHelpPages> pageCaptions_{};
  std::array<Node*, 5> tabs_{};
  std::array<Node*, kBlueprints> factoryButtons_{};
  Node* pan020400_ = nullptr;
  Node* pan0204Line_ = nullptr;
  Node* pan020401_ = nullptr;
  Node* pan020402_ = nullptr;
  Node* pan020403_ = nullptr;
  Node* panPopup01_ = nullptr;
  Node* panPopup02_ = nullptr;
  Node* panPopup03_ = nullptr;
  Node* panPopup04_ = nullptr;
  Node* pan02040001_ = nullptr;
  Node* pan02040004_ = nullptr;
  Node* pan0202Set_ = nullptr;
  Node* pan0202Money_ = nullptr;
};

// Handlers of the information panel's buttons; each forwards to ClsInfoHelp and logs its own
// failure.
struct ClsInfoClick {
  static void Btn0202Info01Click();
  static void Btn0202Info02Click();
  static void Btn0202Info03Click();
  static void Btn0202Info04Click();
  static void Btn0202Info05Click();
  static void Btn0202InfoSub201Click();
  static void Btn0202InfoSub202Click();
  static void Btn0202InfoSub203Click();
  static void Btn0202InfoSub204Click();
  static void Btn0202InfoSub205Click();
  static void Btn0202InfoSub4Btn1Click();
  static void Btn0202InfoSub4Btn2Click();
  static void Btn0202InfoSub4Btn3Click();
};

// The common popups' buttons.
struct ClsClick {
  static void PopupMessageClick();
  static void PopupBoostClick();
  // By the popup's type: 1 quits the game, 2 and 3 start the upgrade, anything else closes.
  static void PopupCom01OKClick();
};

}  // namespace mk
