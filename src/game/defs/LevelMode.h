#pragma once
// The codes of ClsData::G_LevelMode: which panel is open. The back key and the tap handlers
// read them; every close and cancel sets kNone.

namespace mk::level {

enum Code : int {
  kNone = 100,            // no panel: the floor has the touches
  kCellPicked = 110,      // a work cell is picked in the build menu
  kBuildList = 111,       // the build menu's list
  kMaterialChoice = 120,  // material choice of a selected input or separator
  kMaterialList = 121,    // the material list
  kProductChoice = 130,   // product choice of a selected assembler
  kProductList = 131,     // the product list
  kBuildPanel = 200,      // the floor menu's four tool panels
  kTurnPanel = 300,
  kDeletePanel = 400,
  kResearchPanel = 500,
  kHelp = 600,            // the help panel
  kInfo = 601,            // the information page opened from the floor menu
  kSettings = 700,
  kBoostMoney = 800,      // the three boost panels
  kBoostDouble = 801,
  kBoostSpeed = 802,
  kUpgrade1 = 901,        // the two upgrade-line panels
  kUpgrade2 = 902,
};

}  // namespace mk::level
