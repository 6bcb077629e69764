#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/BoostKinds.h"
#include "game/defs/LevelMode.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/floor/ClsDelegateData.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/LangText.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsBtnClickParts.h"
#include "game/ui/ClsMssage.h"

namespace mk {

namespace {

constexpr float kDoubleCap = 108000;  // a double boost may be stacked while less than 30 hours remain

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// Opens the boost panel on page `kind` (one of the three money pages) with panel state `level`; the same button
// again closes it. Every page's button refreshes the free money's text with what it pays now.
static void OpenBoostPage(ClsBtnClick& self, int level, int kind) {
  clicks::OpenMoneyPanel(self, level, [kind](PopupManager& p) {
    if (ClsMssage::instance)
      ClsMssage::instance->WriteAdBoosterdesc(Replace(Lang(text::kAdPaysAmount), "@@@", p.GetADMoney().FormatN0()));
    p.pan02Setposition(defs::kPanMoney, true);
    p.pan02Setposition(kind, true);
  });
}

void ClsBtnClick::BtnAdClick() {
  try {
    OpenBoostPage(*this, level::kBoostMoney, defs::kPanMoneyPage1);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::BtnAdClick=") + e.what(), true, 1);
  }
}

void ClsBtnClick::BtnAdDoubleClick() {
  try {
    OpenBoostPage(*this, level::kBoostDouble, defs::kPanMoneyPage2);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::BtnAdDoubleClick=") + e.what(), true, 1);
  }
}

void ClsBtnClick::BtnAdSpeedDoubleClick() {
  try {
    OpenBoostPage(*this, level::kBoostSpeed, defs::kPanMoneyPage3);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::BtnAdDoubleClick=") + e.what(), true, 1);
  }
}

void ClsBtnClick::BtnAdRunClick() {
  try {
    if (ClsData::G_AD01WaitTimeRest <= 0) clicks::Panels().AdCheck(defs::kBoostFreeMoney, -1);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::BtnAdClick=") + e.what(), true, 1);
  }
}

// Both double boosts: granted while less than 30 hours are stacked, else the message bar says no.
static void RunDouble(float rest, int kind) {
  if (rest < kDoubleCap) {
    clicks::Panels().AdCheck(kind, -1);
  } else if (ClsMssage::instance) {
    ClsMssage::instance->ReveiveMsg(1, Lang(text::kAdsUnavailable));
  }
}

void ClsBtnClick::BtnDoubleAdRunClick() {
  try {
    RunDouble(ClsData::G_DoubleAD01TimeRest, defs::kBoostDoubleIncome);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::BtnDoubleAdRunClick=") + e.what(), true, 1);
  }
}

void ClsBtnClick::BtnDoubleSpeedAdRunClick() {
  try {
    RunDouble(ClsData::G_DoubleAD02TimeRest, defs::kBoostDoubleSpeed);
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::BtnDoubleAdRunClick=") + e.what(), true, 1);
  }
}

}  // namespace mk
