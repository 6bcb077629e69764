/*
 * Turns the build's settings into named compile-time strings and lines the achievements up in one
 * array. Code that knows which achievement it means can use the named constant, while code that
 * holds an achievement kind indexes the array. Each macro has to be defined as a string constant
 * wherever this header is included, or that source does not compile.
 */
#pragma once
// The games service's identifiers of the 17 achievements and the money leaderboard. Their
// values are settings of the build (CMake cache variables MEKANOVA_GPGS_<NAME>).

#include <array>

namespace mk {

struct GPGSIds {
  static constexpr const char* achievement_drill_production = MEKANOVA_GPGS_ACHIEVEMENT_DRILL_PRODUCTION;
  static constexpr const char* achievement_earn_10000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_10000000;
  static constexpr const char* achievement_bicycle_factory = MEKANOVA_GPGS_ACHIEVEMENT_BICYCLE_FACTORY;
  static constexpr const char* achievement_earn_100000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_100000000;
  static constexpr const char* achievement_bicycle_production = MEKANOVA_GPGS_ACHIEVEMENT_BICYCLE_PRODUCTION;
  static constexpr const char* achievement_earn_1000000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_1000000000;
  static constexpr const char* achievement_air_conditioner_factory = MEKANOVA_GPGS_ACHIEVEMENT_AIR_CONDITIONER_FACTORY;
  static constexpr const char* achievement_earn_10000000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_10000000000;
  static constexpr const char* achievement_air_conditioner_production =
      MEKANOVA_GPGS_ACHIEVEMENT_AIR_CONDITIONER_PRODUCTION;
  static constexpr const char* achievement_earn_100000000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_100000000000;
  static constexpr const char* achievement_computer_factory = MEKANOVA_GPGS_ACHIEVEMENT_COMPUTER_FACTORY;
  static constexpr const char* achievement_earn_1000000000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_1000000000000;
  static constexpr const char* achievement_computer_production = MEKANOVA_GPGS_ACHIEVEMENT_COMPUTER_PRODUCTION;
  static constexpr const char* achievement_earn_10000000000000 = MEKANOVA_GPGS_ACHIEVEMENT_EARN_10000000000000;
  static constexpr const char* achievement_automobile_factory = MEKANOVA_GPGS_ACHIEVEMENT_AUTOMOBILE_FACTORY;
  static constexpr const char* achievement_automobile_production = MEKANOVA_GPGS_ACHIEVEMENT_AUTOMOBILE_PRODUCTION;
  // The macro and the array entry below share this spelling, so a rename has to cover them and the
  // build setting together.
  static constexpr const char* achievement_comlpex_factory = MEKANOVA_GPGS_ACHIEVEMENT_COMLPEX_FACTORY;
  // Not part of kAchievements and not counted in kAchievementCount.
  static constexpr const char* leaderboard_get_money = MEKANOVA_GPGS_LEADERBOARD_GET_MONEY;

  // By achievement kind (the index into G_Achievemant01).
  static constexpr int kAchievementCount = 17;
  // The position is the achievement kind, so the order must not change. It agrees with the factory
  // table: the bicycle factory's builtAchievement 2 is achievement_bicycle_factory and its
  // openAchievement 4 is achievement_bicycle_production. A surplus entry fails to compile, but a
  // missing one leaves a null pointer at the end without an error.
  static constexpr std::array<const char*, kAchievementCount> kAchievements = {
      achievement_drill_production,        achievement_earn_10000000,
      achievement_bicycle_factory,         achievement_earn_100000000,
      achievement_bicycle_production,      achievement_earn_1000000000,
      achievement_air_conditioner_factory, achievement_earn_10000000000,
      achievement_air_conditioner_production, achievement_earn_100000000000,
      achievement_computer_factory,        achievement_earn_1000000000000,
      achievement_computer_production,     achievement_earn_10000000000000,
      achievement_automobile_factory,      achievement_automobile_production,
      achievement_comlpex_factory,
  };
};

}  // namespace mk
