#pragma once
// Texts of the build direction, the notices, the statistics tab and the keyboard page: a
// table of their own beside the language tables, one column per language (English, Korean,
// Japanese, Simplified Chinese). "@@@" stands for a name the caller puts in.

#include <string>
#include <string_view>

namespace mk::lang {

enum class Extra {
  Direction,          // the direction chooser's caption
  ResearchDone,       // notice title
  FactoryOpen,        // notice title
  BuildDone,          // notice title
  StatsTab,           // the information panel's tab
  StatsHour,          // chart title
  StatsDay,           // chart title
  StatsFactories,     // chart title
  StatsSold,          // chart title
  StatsEmpty,         // shown while no minute has been recorded
  StatsNoSales,       // shown while nothing was sold in the last hour
  MinutesAgo,         // axis caption
  HoursAgo,           // axis caption
  KeysTitle,          // help page
  KeysBody,           // help page
  Count
};

inline constexpr int kExtraCount = int(Extra::Count);
inline constexpr int kLanguages = 4;

// The text in language 0..3; a language out of range reads as English.
std::string_view ExtraText(Extra id, int language);
// In the language the game shows.
std::string ExtraText(Extra id);

}  // namespace mk::lang
