/*
 * Peels seconds, minutes, hours and days off a time by successive remainders and joins them to
 * unit words, which come from the caller or from the loaded language table.
 */
#include "game/state/Duration.h"

#include <cmath>

#include "game/state/ClsData.h"

namespace mk {

std::string DurationText(double time, const DurationUnits& u) {
  if (!std::isfinite(time)) return "";
  const double s = std::fmod(time, 60.0);
  // s is taken off first, so the rounding only clears floating-point error: 7500 gives s 0 and m
  // 125, then h 2 and mm 5, "2H 5M".
  const long long m = std::llround((time - s) / 60.0);
  const auto whole = [](double v) { return std::to_string(std::llround(v)); };
  if (m > 59) {
    const long long mm = m % 60, h = (m - mm) / 60;
    if (h > 23) {
      const long long hh = h % 24, d = (h - hh) / 24;
      if (d > 0) return std::to_string(d) + u.day + " " + std::to_string(hh) + u.hour;
    }
    if (h > 0) return std::to_string(h) + u.hour + " " + std::to_string(mm) + u.minute;
    return "";
  }
  if (m > 0) return std::to_string(m) + u.minute + " " + whole(s) + u.second;
  if (s > 0) return whole(s) + u.second;
  return "";
}

DurationUnits LanguageUnits() {
  DurationUnits u;
  const auto& t = ClsData::G_Lang_S;
  if (t.size() > 26) u = {t[23], t[24], t[25], t[26]};
  return u;
}

}  // namespace mk
