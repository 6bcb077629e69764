#pragma once
// The panels that PopupManager::pan02Setposition shows and hides, one row per kind: the
// screen object the kind moves and how. The screen builder names its objects with the same
// constants, so a renamed panel cannot lose its switch.

#include <array>
#include <cstddef>

namespace mk::defs {

// The kind numbers the callers pass.
enum PanelKind : int {
  kPanMenu = 0,            // the bottom menu and its gold line
  kPanFactoryList = 1,     // the factory sheet
  kPanTurnBar = 2,         // the turn-mode badge
  kPanDeleteBar = 3,       // the delete-mode badge
  kPanResearch = 4,        // the research sheet
  kPanBlank = 5,           // an empty sheet
  kPanHelp = 6,            // the help sheet
  kPanSettings = 7,
  kPanInfo = 8,            // the information sheet
  kPanMoney = 9,           // the boost card
  kPanBuildBar = 10,       // the build bar at the bottom
  kPanWorkCellList = 11,   // the list of work cells to build
  kPanInputBar = 12,       // the bar of a selected input or separator
  kPanMaterialList = 13,   // the material list
  kPanProductBar = 14,     // the bar of a selected assembler
  kPanProductPopup = 15,   // the product card
  kPanSalePopup = 16,      // the sale card of an output
  kPanSeparatorList = 17,  // the material list of a separator
  kPanUpgrade1 = 21,       // the upgrade card on its first line
  kPanUpgrade2 = 22,       // ... on its second line
  kPanUpgradePages = 23,   // both upgrade lines at once
  kPanMoneyPage1 = 24,     // the boost card's three pages, the one in front
  kPanMoneyPage2 = 25,
  kPanMoneyPage3 = 26,
  kPanCredits = 27,        // the licence credits
};
inline constexpr int kPanelKindCount = 28;  // 18, 19 and 20 have no panel

// Screen objects the switch moves.
namespace node {
inline constexpr char kMenuBar[] = "pan020400";
inline constexpr char kMenuLine[] = "Pan0204Line";
inline constexpr char kFactorySheet[] = "pan02040001";
inline constexpr char kTurnBadge[] = "pan02040002";
inline constexpr char kDeleteBadge[] = "pan02040003";
inline constexpr char kResearchSheet[] = "pan02040004";
inline constexpr char kBlankSheet[] = "pan02040005";
inline constexpr char kHelpSheet[] = "pan02040006";
inline constexpr char kSettingsSheet[] = "pan0202Set";
inline constexpr char kInfoSheet[] = "pan0202Info";
inline constexpr char kMoneyCard[] = "pan0202Money";
inline constexpr char kBuildBar[] = "pan020401";
inline constexpr char kWorkCellList[] = "panPopup01";
inline constexpr char kInputBar[] = "pan020402";
inline constexpr char kMaterialList[] = "panPopup02";
inline constexpr char kProductBar[] = "pan020403";
inline constexpr char kProductCard[] = "panPopup03";
inline constexpr char kSaleCard[] = "panPopup020403sell";
inline constexpr char kSeparatorList[] = "panPopup04";
inline constexpr char kUpgradeCard[] = "pan0202UP";
inline constexpr char kUpgradePage1[] = "pan0202UP01";
inline constexpr char kUpgradePage2[] = "pan0202UP02";
inline constexpr char kMoneyPage1[] = "PanMoney01";
inline constexpr char kMoneyPage2[] = "PanMoney02";
inline constexpr char kMoneyPage3[] = "PanMoney03";
inline constexpr char kCredits[] = "PanLisenceCredit";
}  // namespace node

enum class PanelShow {
  kNone,         // no panel
  kToggle,       // shown or hidden (with `second` too, when there is one)
  kSlideSheet,   // slid in or out at the height of the tall sheets
  kSlideCard,    // slid in or out at the height of the cards
  kUpgradeLine,  // the upgrade card slid; shown, it shows its line's page (`node` is the card)
  kShowBoth,     // `node` and `second` shown, whatever the flag
  kMoneyPage,    // the money page `page` brought to the front, whatever the flag
};

struct PanelDef {
  int kind;
  PanelShow how;
  const char* node;    // null for no panel
  const char* second;  // a second object the kind moves, or null
  int page;            // kMoneyPage: which page; kUpgradeLine: which line (1, 2)
};

// The money card's pages, front to back.
inline constexpr std::array<const char*, 3> kMoneyPages{node::kMoneyPage1, node::kMoneyPage2, node::kMoneyPage3};

// clang-format off
inline constexpr std::array<PanelDef, kPanelKindCount> kPanels{{
    {kPanMenu,          PanelShow::kToggle,      node::kMenuBar,        node::kMenuLine,     0},
    {kPanFactoryList,   PanelShow::kSlideSheet,  node::kFactorySheet,   nullptr,             0},
    {kPanTurnBar,       PanelShow::kToggle,      node::kTurnBadge,      nullptr,             0},
    {kPanDeleteBar,     PanelShow::kToggle,      node::kDeleteBadge,    nullptr,             0},
    {kPanResearch,      PanelShow::kSlideSheet,  node::kResearchSheet,  nullptr,             0},
    {kPanBlank,         PanelShow::kSlideSheet,  node::kBlankSheet,     nullptr,             0},
    {kPanHelp,          PanelShow::kSlideSheet,  node::kHelpSheet,      nullptr,             0},
    {kPanSettings,      PanelShow::kSlideSheet,  node::kSettingsSheet,  nullptr,             0},
    {kPanInfo,          PanelShow::kSlideSheet,  node::kInfoSheet,      nullptr,             0},
    {kPanMoney,         PanelShow::kSlideCard,   node::kMoneyCard,      nullptr,             0},
    {kPanBuildBar,      PanelShow::kToggle,      node::kBuildBar,       nullptr,             0},
    {kPanWorkCellList,  PanelShow::kToggle,      node::kWorkCellList,   nullptr,             0},
    {kPanInputBar,      PanelShow::kToggle,      node::kInputBar,       nullptr,             0},
    {kPanMaterialList,  PanelShow::kToggle,      node::kMaterialList,   nullptr,             0},
    {kPanProductBar,    PanelShow::kToggle,      node::kProductBar,     nullptr,             0},
    {kPanProductPopup,  PanelShow::kToggle,      node::kProductCard,    nullptr,             0},
    {kPanSalePopup,     PanelShow::kToggle,      node::kSaleCard,       nullptr,             0},
    {kPanSeparatorList, PanelShow::kToggle,      node::kSeparatorList,  nullptr,             0},
    {18,                PanelShow::kNone,        nullptr,               nullptr,             0},
    {19,                PanelShow::kNone,        nullptr,               nullptr,             0},
    {20,                PanelShow::kNone,        nullptr,               nullptr,             0},
    {kPanUpgrade1,      PanelShow::kUpgradeLine, node::kUpgradeCard,    nullptr,             1},
    {kPanUpgrade2,      PanelShow::kUpgradeLine, node::kUpgradeCard,    nullptr,             2},
    {kPanUpgradePages,  PanelShow::kShowBoth,    node::kUpgradePage1,   node::kUpgradePage2, 0},
    {kPanMoneyPage1,    PanelShow::kMoneyPage,   node::kMoneyPage1,     nullptr,             0},
    {kPanMoneyPage2,    PanelShow::kMoneyPage,   node::kMoneyPage2,     nullptr,             1},
    {kPanMoneyPage3,    PanelShow::kMoneyPage,   node::kMoneyPage3,     nullptr,             2},
    {kPanCredits,       PanelShow::kToggle,      node::kCredits,        nullptr,             0},
}};
// clang-format on

// The kind's row, or null outside 0-27.
constexpr const PanelDef* Panel(int kind) {
  return kind >= 0 && kind < kPanelKindCount ? &kPanels[static_cast<std::size_t>(kind)] : nullptr;
}

constexpr bool PanelRowsAreNumbered() {
  for (int k = 0; k < kPanelKindCount; ++k)
    if (kPanels[static_cast<std::size_t>(k)].kind != k) return false;
  return true;
}
static_assert(PanelRowsAreNumbered(), "kPanels must list kind k in row k");

}  // namespace mk::defs
