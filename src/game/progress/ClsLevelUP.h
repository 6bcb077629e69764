#pragma once
// The two upgrade lines of a factory, bought one level at a time from 0 to 100. Line 1 raises
// the idle income, line 2 the sale revenue; each level adds one percentage point. The levels
// live in the factory's record; the lines show and sell the next level of the open factory.

#include <string>

#include "game/state/Engine.h"
#include "game/state/Com01.h"
#include "platform/decimal.h"

namespace mk {

// What the two lines share: the same fields, the level arithmetic and the texts. Each line
// differs only in its cost table, its record field and the rate it drives.
class LevelUpLine : public Behaviour {
 public:
  static constexpr int kMaxLevel = 100;
  static constexpr int kMaxPictureFrom = 99;  // the buy button shows maxspr from this level on

  Node* txtLevel = nullptr;   // "Lvl.3"
  Node* txtCond = nullptr;    // "4,000(3% -> 4%)"
  Node* btn = nullptr;        // the buy button's picture (an Image)
  std::string maxspr;         // picture names
  std::string upspr;
  Com01 Com01_;
  bool isWork = false;
  int NLevel = 0;
  Decimal Initcond;
  Decimal Initeffect;
  Decimal Addcond;
  Decimal Addeffect;
  Decimal CurrCond;
  Decimal CurrEffect;
  Decimal CurrEffect2;

  // The cost table of the open factory (G_CurrFactoryIdx).
  void initSet();
  // CurrCond, CurrEffect and CurrEffect2 for level NLevel.
  void GetCurrLevelValue();
  // One level on: the next price and the effect reached.
  void GetOnelevel();
  void GetEffect2();
  // Writes txtLevel and txtCond.
  void SetValue();

 protected:
  explicit LevelUpLine(int line) : line_(line) {}
  // Loads the line for the open factory, refreshes it and sets its rate.
  void Setting();
  // Buys one level.
  void Click();

 private:
  const char* ClassName() const { return line_ == 1 ? "ClsLevelUP01" : "ClsLevelUP02"; }
  const char* ClickName() const { return line_ == 1 ? "LevelUP01Click" : "LevelUP02Click"; }
  void SetButtonPicture(bool max);
  int line_;
};

class ClsLevelUP01 : public LevelUpLine {
 public:
  ClsLevelUP01() : LevelUpLine(1) {}
  ~ClsLevelUP01() override;
  void Awake() override;
  void LevelUP01Setting() { Setting(); }
  void LevelUP01Click() { Click(); }
};

class ClsLevelUP02 : public LevelUpLine {
 public:
  ClsLevelUP02() : LevelUpLine(2) {}
  ~ClsLevelUP02() override;
  void Awake() override;
  void LevelUP02Setting() { Setting(); }
  void LevelUP02Click() { Click(); }
};

}  // namespace mk
