#pragma once
// The six factories of the chain, one row each: everything the game knows of a factory before
// it is played. Adding a factory is a row here (and its pictures).

#include <array>
#include <cstddef>
#include <cstdint>

namespace mk::defs {

struct FactoryDef {
  int rows, cols;       // the floor's grid
  int initialState;     // 0 locked, 3 built (the first factory is built from the start)
  float buildSeconds;   // construction time
  std::int64_t price;   // construction price
  int finalProduct;     // producing it opens the next factory; -1 for the last
  int openAchievement;  // unlocked by that first production; -1 for none
  int builtAchievement; // unlocked when the construction ends; -1 for none
  float backgroundScaleX, backgroundScaleY;
  std::uint32_t themeRgb;             // the floor's colour: its background and what lies around it
  float panXMin, panXMax, panYMin, panYMax;  // where the camera may go on this floor
  // While this floor is open, its idle income is at least minimumIdle a minute once factory
  // minimumIdleAfter has been started (-1: never).
  int minimumIdleAfter;
  std::int64_t minimumIdle;
  std::array<const char*, 4> names;  // English, Korean, Japanese, Chinese
};

inline constexpr int kFactoryCount = 6;

// clang-format off
inline constexpr std::array<FactoryDef, kFactoryCount> kFactories{{
    // rows cols state  time    price          final open built  background     theme     camera limits        minimum idle    names
    {8,  10, 3,      0, 0,              88,  0,  -1, 4.71f,  4.84f, 0x7A7266, -7,  7,  -2,  7,  1, 6000,     {"DRILL", "드릴", "ドリル", "演练"}},
    {14, 11, 0,   3600, 1000000,        89,  4,   2, 6.18f,  6.07f, 0x627460, -8,  8,  -12, 13, 2, 48000,    {"BICYCLE", "자전거", "自転車", "自行车"}},
    {15, 16, 0,   7200, 20000000,      105,  8,   6, 6.f,    6.04f, 0x5E7084, -15, 15, -13, 15, 3, 240000,   {"COOLER", "에어컨", "クーラー", "散热器"}},
    {14, 25, 0,  25200, 150000000,     127, 12,  10, 8.8f,   9.1f,  0x527476, -27, 27, -11, 12, 4, 2800000,  {"COMPUTER", "컴퓨터", "コンピュータ", "计算机"}},
    {15, 33, 0,  54000, 2000000000,    154, 15,  14, 11.16f, 9.08f, 0x7C6056, -40, 40, -13, 14, -1, 0,       {"CAR", "자동차", "自動車", "汽车"}},
    {20, 33, 0,  86400, 20000000000,    -1, -1,  16, 11.6f,  8.9f,  0x64607C, -40, 40, -18, 20, 5, 10000000, {"COMPLEX", "COMPLEX", "COMPLEX", "COMPLEX"}},
}};
// clang-format on

// The factory's row, or null for an index outside the chain.
constexpr const FactoryDef* Factory(int idx) {
  return idx >= 0 && idx < kFactoryCount ? &kFactories[static_cast<std::size_t>(idx)] : nullptr;
}

// Its name in a language (0 English, 1 Korean, 2 Japanese, 3 Chinese; another reads as
// English); "" outside the chain.
constexpr const char* FactoryName(int idx, int language) {
  const FactoryDef* f = Factory(idx);
  if (!f) return "";
  return f->names[static_cast<std::size_t>(language >= 0 && language < 4 ? language : 0)];
}

// The last factory, the complex, makes every item of the others.
constexpr bool MakesEverything(int idx) { return idx == kFactoryCount - 1; }

// The factory whose final product the item is, or -1.
constexpr int FactoryOfFinalProduct(int item) {
  for (int i = 0; i < kFactoryCount; ++i)
    if (kFactories[static_cast<std::size_t>(i)].finalProduct == item && item > 0) return i;
  return -1;
}

}  // namespace mk::defs
