#pragma once
// Seconds as the two largest units, each number followed by its unit ("1D 3H", "2H 5M",
// "5M 7S", "7S"). The game clock uses fixed letters; the factory panel and the research rows
// use the language's unit words.

#include <string>

namespace mk {

struct DurationUnits {
  std::string day = "D", hour = "H", minute = "M", second = "S";
};

// Empty for 0 and for negative times. Seconds print to the nearest whole second, so 59.6
// shows as "60S"; days, hours and minutes are whole.
std::string DurationText(double seconds, const DurationUnits& units = {});

// The unit words of the current language (text entries 23 to 26); letters when the table
// is not loaded.
DurationUnits LanguageUnits();

}  // namespace mk
