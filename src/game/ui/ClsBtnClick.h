#pragma once
// Handlers of the screen's buttons.

#include <functional>

#include "game/state/Engine.h"

namespace mk {

class ClsBtnClick : public Behaviour {
 public:
  static inline ClsBtnClick* main = nullptr;  // the scene's one handler object
  void Awake() override { main = this; }
  ~ClsBtnClick() override {
    if (main == this) main = nullptr;
  }

  // The start panel's tap: loads the rest of the game and opens the floor.
  void PanStartClick();
  // Reads the ad-timer file and pays the idle income of the time away.
  void FileADLoad();

  // Bottom menu (ClsBtnClickMenu.cpp).
  void Popuppan02040001Click();
  void Popuppan02040001CancelClick();
  void Popuppan02040002Click();
  void Popuppan02040002CancelClick();
  void Popuppan02040003Click();
  void Popuppan02040003OKClick();
  void Popuppan02040003CancelClick();
  void Popuppan02040004Click();
  void Popuppan02040004CancelClick();

  // Build menu, material and product selection (ClsBtnClickCells.cpp).
  void PopupBaseCellList();
  void PopupBaseCellOK();
  void PopupBaseCellCancel();
  void PopupItemList();
  void PopupItemList3();
  void PopupItemOK();
  void PopupItemCancel();
  void PopupProductList();
  void PopupProduct01();
  void PopupProduct02();
  void PopupProduct03();
  void PopupProductOK();
  void PopupProductCancel();

  // Sale popup of the assembler bar (ClsBtnClickSale.cpp).
  void PopupPan020403SellClick01();
  void PopupPan020403SellClick02();
  void PopupPan020403SellClick03();
  void PopupPan020403SellClick04();
  void PopupPan020403SellClick05();
  void PopupPan020403SellClickRun(int SaveIdx);
  void PopupPan020403SellOKClick();
  void PopupPan020403SellCancelClick();

  // Upgrade panel and the closing of the boost and upgrade panels (ClsBtnClickMoney.cpp).
  void BtnUP1Click();
  void BtnUP2Click();
  void BtnMoneyCancel();
  void BtnMoneyCancel01();

  // Boost panel (ClsBtnClickBoost.cpp): open it on one page, confirm the boost shown.
  void BtnAdClick();
  void BtnAdDoubleClick();
  void BtnAdSpeedDoubleClick();
  void BtnAdRunClick();
  void BtnDoubleAdRunClick();
  void BtnDoubleSpeedAdRunClick();

  // Help, information and settings panels (ClsBtnClickHelp.cpp).
  void Btn0202InfoClick();
  void Btn02040006Click();
  void Btn0202SetClick();
};

// A button's tap that calls one handler of the scene's handler object (made before it exists).
std::function<void()> Handler(void (ClsBtnClick::*handler)());

}  // namespace mk
