#pragma once
// Names of the save files; each is appended to the save folder path.

#include <string>

namespace mk::savefile {

inline constexpr const char* kGameInfo = "/wese54s67gg89vssdvbkz.icfg";
inline constexpr const char* kAdTimer = "/xf7zy0dv7dqx2shtyv4bf.ffsz";
inline constexpr const char* kSettings = "/csz4d17jugbmp0y7u8dazq.icfg";
inline constexpr const char* kFactoryList = "/qf4rt6nmk96xsad1xsd9g0vfx.icfg";
inline constexpr const char* kResearchList = "/cvb4rtlkizqw2ch70brdax2w.icfg";
inline constexpr const char* kIncomeHistory = "/h7kq2mzv9tx4wd0ncy3ls.icfg";
// The cell file of one factory: prefix, factory index in two digits, suffix.
std::string CellFile(int factoryIdx);

}  // namespace mk::savefile
