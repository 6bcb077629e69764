#pragma once
// What each factory earned a minute, recorded at the clock's minute tick: at most a day per
// factory, oldest first, kept in a save file of its own. Beside it, the products sold in the
// last hour (counted a minute at a time; not saved: an hour of play tells it again).

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/decimal.h"

namespace mk {

class JsonWriter;

struct IncomeHistory {
  static constexpr int kFactories = 6;
  static constexpr size_t kMaxPoints = 24 * 60;  // a day of minutes
  static constexpr size_t kSaleMinutes = 60;

  // Per factory, the recorded per-minute incomes, oldest first.
  static inline std::array<std::deque<Decimal>, kFactories> points;
  // Products sold, per minute (the newest last, the one being counted at the back).
  static inline std::deque<std::map<int, long long>> sales;

  // A sale at an output: the item, what it paid, the output's cell (-1 when unknown).
  // The floor calls it; the history counts the item and the screen may show the amount.
  static void NoteSale(int item, const Decimal& amount, int cell);
  static inline std::function<void(int item, const Decimal& amount, int cell)> onSale;
  static inline int saleCell = -1;  // the output the floor is selling at right now
  // Minute ticks recorded since start: an open statistics tab redraws when it moves on.
  static inline long long minutesRecorded = 0;

  // The minute tick: one point per factory given (index = factory), then the file is saved.
  static void RecordMinute(const std::vector<Decimal>& incomes);
  // Items sold in the last hour with their counts, most sold first (equal counts by item).
  static std::vector<std::pair<int, long long>> SoldLastHour();

  static std::string Path();
  static void Save();
  // Reads the file; no file (or none readable) is an empty history. A damaged line costs
  // only its point.
  static void Load();
  static void Clear();
  static void Dump(JsonWriter& w);
};

}  // namespace mk
