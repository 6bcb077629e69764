#pragma once
// The kinds of boost a watched advertisement grants (ClsData::G_RewardAdKind, the first
// argument of PopupManager::AdCheck). The boost timers are saved, not the kind, but the
// numbers stay as they are.

namespace mk::defs {

enum BoostKind : int {
  kBoostFreeMoney = 1,     // an amount of gold at once
  kBoostDoubleIncome = 2,  // double income for three hours
  kBoostIdleBonus = 3,     // the income of the time away, once more
  kBoostConstruction = 4,  // half an hour off a factory's construction
  kBoostResearch = 5,      // half an hour off a research
  kBoostDoubleSpeed = 6,   // double speed for three hours
};

}  // namespace mk::defs
