/*
 * Keeps two rolling records in static state: income points per factory, and sale counts in
 * one-minute buckets. NoteSale counts into the newest bucket; RecordMinute adds a point per
 * factory, opens the next bucket, trims both records and writes the points to disk. Load rebuilds
 * the points from that file, while the sales start empty. Since the state is shared, Load replaces
 * whatever was there.
 */
#include "game/state/IncomeHistory.h"

#include <algorithm>
#include <exception>

#include "game/state/StateDump.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {

// One point per line: the factory, its place in the factory's history (0 oldest), the income.
constexpr size_t kFactoryW = 2, kIndexW = 4, kIncomeW = 29;
// These number the fields in the order Layout lists them; reorder both together.
enum : size_t { kFactoryField, kIndexField, kIncomeField };

// Save formats with the same three widths in the same order, 2 + 4 + 29 for a line of 35. Changing
// a width changes how files already saved are read.
const RecordLayout& Layout() {
  static const RecordLayout layout{
      {{"Factory", 0, kFactoryW, FieldType::Int, 0, IncomeHistory::kFactories - 1},
       {"Index", kFactoryW, kIndexW, FieldType::Int, 0, static_cast<long long>(IncomeHistory::kMaxPoints) - 1},
       {"Income", kFactoryW + kIndexW, kIncomeW, FieldType::Decimal}},
      kFactoryW + kIndexW + kIncomeW,
      kFactoryW + kIndexW + kIncomeW,
      IncomeHistory::kFactories * IncomeHistory::kMaxPoints};
  return layout;
}

}  // namespace

void IncomeHistory::NoteSale(int item, const Decimal& amount, int cell) {
  // A sale may come before the first minute tick or right after Clear, when back() would have no
  // bucket to refer to.
  if (sales.empty()) sales.emplace_back();
  sales.back()[item] += 1;
  if (onSale) onSale(item, amount, cell);
}

void IncomeHistory::RecordMinute(const std::vector<Decimal>& incomes) {
  for (size_t i = 0; i < incomes.size() && i < points.size(); ++i) {
    points[i].push_back(incomes[i]);
    while (points[i].size() > kMaxPoints) points[i].pop_front();
  }
  // The new bucket is the one being counted; the limit is 61 so that 60 finished minutes stay
  // beside it.
  sales.emplace_back();
  while (sales.size() > kSaleMinutes + 1) sales.pop_front();
  ++minutesRecorded;
  Save();
}

std::vector<std::pair<int, long long>> IncomeHistory::SoldLastHour() {
  std::map<int, long long> total;
  for (const auto& minute : sales)
    for (const auto& [item, n] : minute) total[item] += n;
  std::vector<std::pair<int, long long>> out(total.begin(), total.end());
  // The map hands the items over in ascending order, and the stable sort keeps that order among
  // equal counts.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

std::string IncomeHistory::Path() { return ClsData::G_RootPAthpersistentDataPath + savefile::kIncomeHistory; }

void IncomeHistory::Save() {
  try {
    std::vector<std::string> lines;
    for (size_t f = 0; f < points.size(); ++f)
      for (size_t i = 0; i < points[f].size(); ++i)
        lines.push_back(FmtInt(int(f), int(kFactoryW)) + FmtInt(int(i), int(kIndexW)) +
                        FmtDecimal(points[f][i], int(kIncomeW)));
    SaveFile::Write(Path(), lines, "IncomeHistory::Save error=");
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("IncomeHistory::Save error=") + e.what(), true, 1);
  }
}

void IncomeHistory::Load() {
  Clear();
  try {
    SaveReader file(Path(), Layout());
    if (!file.exists()) return;
    // Points go to their place; a lost one leaves no gap, the others keep their order.
    std::array<std::map<int, Decimal>, kFactories> placed;
    for (Record& r : file.records()) {
      if (!r.readable || !r.Valid(kFactoryField) || !r.Valid(kIndexField) || !r.Valid(kIncomeField)) continue;
      auto& slot = placed.at(size_t(r.Int(kFactoryField, 0)));
      const int idx = r.Int(kIndexField, 0);
      // The first point read for an index wins.
      if (slot.contains(idx)) {
        file.Note(r.line, "is a second point " + std::to_string(idx) + " and is left out");
        continue;
      }
      slot.emplace(idx, r.Dec(kIncomeField, Decimal(0)));
    }
    // The map walks its indices in ascending order, so indices 0, 2 and 5 become places 0, 1 and
    // 2, whatever the order of the lines.
    for (size_t f = 0; f < placed.size(); ++f)
      for (const auto& [idx, income] : placed[f]) points[f].push_back(income);
    file.Finish("IncomeHistory::Load=", "points without a good record are left out");
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("IncomeHistory::Load=") + e.what(), true, 1);
  }
}

void IncomeHistory::Clear() {
  for (auto& p : points) p.clear();
  sales.clear();
}

void IncomeHistory::Dump(JsonWriter& w) {
  w.BeginArray("IncomeHistory");
  for (size_t f = 0; f < points.size(); ++f) {
    w.BeginObject();
    w.Int("Factory", static_cast<long long>(f));
    w.BeginArray("PerMinute");
    for (const Decimal& d : points[f]) w.String("", d.ToString());
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace mk
