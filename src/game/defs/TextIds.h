#pragma once
// The entries of the interface text tables (state/LangTables.h), named by what they say. Entry
// n means the same in every language; "@@@" and "###" are filled in by the caller.

namespace mk::text {

enum Id : int {
  kFactory = 0,  // Factory
  kBoostShortensResearch = 1,  // Click on the boost will shorten your research time
  kTapCellToTurn = 2,  // You can rotate the work cell by clicking the cell
  kTapCellToDelete = 3,  // Click cell to delete the work cell
  kResearchDone = 4,  // The study is complete. Click for next study.
  kCannotBuildFactory = 5,  // can not build a factory.
  kFactoryBuildStarts = 6,  // Start building the factory
  kFactoryUnderConstruction = 7,  // The factory is under construction.
  kFactoryBuilt = 8,  // Factory construction completed
  kBoostBuildsFactory = 9,  // Click the booster to build the factory quickly
  kAdDoublesIncomeFor3Hours = 10,  // When you watch your ad, your earnings will double for 3 hours.
  kAdPaysAmount = 11,  // You can get @@@ when you watch the advertisement.
  kIdleIncome = 12,  // During the break, Your income increased by @@@.
  kAdDoublesIncome = 13,  // When you watch your ad, your earnings will double.
  kLayout = 14,  // Layout
  kBlueprint = 15,  // Blueprint
  kInputDesc = 16,  // This is where basic materials are entered.
  kOutputDesc = 17,  // Materials, and goods. I get income when materials and products arri...
  kBeltDesc = 18,  // Move the material.
  kSeparatorDesc = 19,  // Moves a specific material left and right.
  kAssemblerDesc = 20,  // We combine materials to produce products.
  kNoMoreResearch = 21,  // No more items to study.
  kRestartQuestion = 22,  // Restart the game.  If you restart, you will not be able to recover ...
  kDaysUnit = 23,  // D
  kHoursUnit = 24,  // H
  kMinutesUnit = 25,  // M
  kSecondsUnit = 26,  // S
  kQuitQuestion = 27,  // Are you sure you want to quit the game?
  kSelectEmptyCell = 28,  // Select an empty cell to install the working cell.
  kPurchaseCost = 29,  // Purchase Cost
  kGuideAssembly = 30,  // Produce the product by arranging necessary facilities in the assemb...
  kGuideIncomePerMinute = 31,  // It is income earned in one minute at the factory.
  kGuideHelpButton = 32,  // You can see game methods and product design.
  kGuideDoubleBoost = 33,  // It is a booster that doubles the income of the factory
  kGuideAdMoney = 34,  // You can watch your ads and earn money.
  kGuideFloor = 35,  // It is a facility where facilities are placed in the factory.
  kGuideBuildButton = 36,  // It is the button to place the equipment in the factory.
  kGuideTurnButton = 37,  // This button is used to rotate the equipment.
  kGuideDeleteButton = 38,  // This button is used to remove equipment.
  kGuideSettingsButton = 39,  // Game setting, leaderboard, etc.
  kGuideResearchButton = 40,  // It is a button to research and develop to produce products.
  kGuideFactoryButton = 41,  // This button is used to move to another factory.
  kBuildStepsTitle = 42,  // It is a method of arranging the necessary equipment in Mekanova.
  kBuildStepCreate = 43,  // Click Create Button.
  kBuildStepPickCell = 44,  // Click on the equipment to be created
  kBuildStepCellShown = 45,  // The selected equipment is displayed
  kBuildStepPickPlace = 46,  // Select the cell to install.
  kBuildStepOk = 47,  // Click OK Button
  kBuildStepDone = 48,  // Creation is complete
  kProduceStepsTitle = 49,  // It is a method of producing products at Mekanova.
  kProduceStepPickMaterial = 50,  // Select the Item to be worn (OK Button Click after selecting Item)
  kProduceStepTurn = 51,  // Rotate the equipment to select the direction of movement of the item
  kProduceStepBranch = 52,  // You can also branch the flow of items.
  kProduceStepPickProduct = 53,  // Select the product to be produced (OK Button Click after selecting ...
  kProduceStepSell = 54,  // You move your goods to the factory and earn income.
  kNewVersionRequired = 55,  // A new version has been released. Proceed after UpGrade.
  kNewVersionQuestion = 56,  // A new version has been released.Do you want to Upgrade?
  kNotEnoughMoney = 57,  // You do not have enough money.
  kBuildFactoryFirst = 58,  // Build the factory first and proceed.
  kComplex = 59,  // complex
  kResearchItemFirst = 60,  // To produce @@@, research and develop first.
  kProduceItemToBuildFactory = 61,  // @@@ To build a factory, produce ### first.
  kNothing = 62,  // 
  kNotAProduct = 63,  // @@@ is not a product
  kComplexMakesEverything = 64,  // The complex factory can produce all products.
  kIncomeWhileAway = 65,  // Even if the game ends, money comes in.
  kLeaderboardTip = 66,  // Sell a lot of products, earn money and raise your leaderboard rank
  kSoldFor = 67,  // You sold @@@ and earned ###.
  kNotAProductOfFactory = 68,  // @@@ is not a product by ### factory
  kProductStepsTitle = 69,  // The order of selecting the products to be produced.
  kProductStepPickCell = 70,  // Select production cell.
  kProductStepTapPicture = 71,  // Click on the image to select (change) the item.
  kProductStepPickProduct = 72,  // Select the product to be produced.
  kProductStepShown = 73,  // Products to be produced are displayed.
  kProductStepOk = 74,  // Click the OK button to complete product selection.
  kAdDoublesSpeedFor3Hours = 75,  // When you watch your ad, the speed doubles for 3 hours.
  kItemMisrouted = 76,  // Item has been moved to the wrong place.(@@@)
  kCurrentGold = 77,  // Current Gold
  kIdleGold = 78,  // Idle Gold
  kPerMinuteGold = 79,  // Per Minute Gold
  kTotalGameTime = 80,  // Total game time
  kFactoryUptime = 81,  // Factory uptime
  kUpgradeIdleTitle = 82,  // Union strengthening
  kUpgradeSalesTitle = 83,  // Strengthen brand
  kUpgradeIdleDesc = 84,  // Increase the amount of gold you can earn when you stop playing.
  kUpgradeSalesDesc = 85,  // Increase revenue when selling products.
  kPreviousResearchFirst = 86,  // Complete the previous Research.
  kNotYetAvailable = 87,  // Not yet available.
  kAdsUnavailable = 88,  // You can not watch ads right now.
  kCount
};

}  // namespace mk::text
