// The screen objects that one part of the game builds and another finds by a shared name:
// each name the finders use must be built, once, and hang where the finder looks for it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Checks the finished scene of a running game against the shared name constants. Count tells
// whether a name is missing or doubled, which a single Find cannot, and the test then climbs from
// the found node to see where it hangs.
class SharedNames : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    Frames(2);
  }
  // How many objects carry `name`, anywhere in the scene.
  int Count(const std::string& name) {
    int n = 0;
    // Held in a std::function because the lambda calls itself. Hidden objects are counted too, as
    // the walk does not look at whether a node is active.
    std::function<void(const Node&)> walk = [&](const Node& node) {
      if (node.name == name) ++n;
      for (const auto& c : node.children()) walk(*c);
    };
    walk(runtime->scene().canvas());
    return n;
  }
};

// The name of a button's caption is the button's own name plus the shared suffix. The std::string
// comes first because + cannot join two C strings.
std::string Caption(const char* button) { return std::string(button) + defs::node::kCaptionSuffix; }

TEST_F(SharedNames, EveryNameTheFindersUseIsBuiltOnceWhereTheyLook) {
  namespace n = defs::node;
  struct Case {
    std::string name;
    std::string parent;  // the object it must hang under; empty: anywhere
  };
  std::vector<Case> cases = {
      {n::kInfoFactoryLayer, n::kInfoSheet},
      {n::kInfoBlueprintLayer, n::kInfoSheet},
      {n::kInfoLayoutLayer, n::kInfoSheet},
      {n::kInfoStatsLayer, n::kInfoSheet},
      {n::kInfoBookSlot, n::kInfoSheet},
      {std::string(n::kInfoFactoryLayer) + n::kViewSuffix, n::kInfoFactoryLayer},
      {std::string(n::kInfoLayoutLayer) + n::kViewSuffix, n::kInfoLayoutLayer},
      {n::kInfoBlueprintView, n::kInfoBlueprintLayer},
      {n::kBlueprintRect, n::kInfoBlueprintView},
      {n::kInfoFactoryIcon, ""},
      // The book moves between the information panel's slot and the help sheet.
      {n::kHelpBook, ""},
      {n::kHelpBookView, n::kHelpBook},
      {n::kHelpBookPages, n::kHelpBookView},
      {n::kHelpKeysTitle, ""},
      {n::kHelpKeysText, ""},
      {std::string(n::kHelpSheet) + n::kContentSuffix, ""},
      {n::kMessageBar, ""},
      {n::kMessageText, n::kMessageBar},
      {n::kBoostRow, ""},
      {n::kBuildList, ""},
      {n::kBuildRowTemplate, ""},
      {n::kItemButtonTemplate, ""},
      {n::kBuildBarPicture, ""},
      {n::kBuildBarName, ""},
      {n::kBuildBarPrice, ""},
      {n::kProductPicture, ""},
      {n::kProductName, ""},
      {n::kProductNumber, ""},
      {n::kCommonPopup1Cancel, n::kCommonPopup1},
      {n::kMoneyPageDesc, ""},
      {n::kDoublePageDesc, ""},
      {n::kSpeedPageDesc, ""},
      {n::kMenuBuild, n::kMenuBar},
      {n::kMenuTurn, n::kMenuBar},
      {n::kMenuDelete, n::kMenuBar},
      {n::kMenuFactories, n::kMenuBar},
      {n::kMenuResearch, n::kMenuBar},
      {n::kMenuHelp, n::kMenuBar},
  };
  // The loops take their entries from the shared arrays, so a name added there is checked without
  // a change here.
  for (const char* tab : n::kInfoTabs) cases.push_back({Caption(tab), tab});
  for (const char* button : n::kBlueprintButtons) cases.push_back({Caption(button), button});
  for (const char* page : n::kBlueprintPages) cases.push_back({page, n::kBlueprintRect});
  for (const char* button : n::kHelpPageButtons) cases.push_back({Caption(button), button});
  // Pages are numbered from 1 and there must be one for each page button: with three buttons, the
  // prefix followed by 1, 2 and 3.
  for (int p = 1; p <= static_cast<int>(n::kHelpPageButtons.size()); ++p)
    cases.push_back({n::kHelpPagePrefix + std::to_string(p), n::kHelpBookPages});
  // Each of the three ingredient places needs its own picture, name and number.
  for (int k = 1; k <= 3; ++k) {
    cases.push_back({n::kProductIngredientPicturePrefix + std::to_string(k), ""});
    cases.push_back({n::kProductIngredientNamePrefix + std::to_string(k), ""});
    cases.push_back({n::kProductIngredientNumberPrefix + std::to_string(k), ""});
  }
  for (const char* popup : n::kCommonPopups) cases.push_back({popup, ""});
  for (const char* sheet : {n::kFactorySheet, n::kResearchSheet, n::kHelpSheet, n::kSettingsSheet, n::kMoneyCard,
                            n::kUpgradeCard})
    cases.push_back({std::string(sheet) + n::kHeaderSuffix, ""});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT lets the loop go on, so one run reports every bad name.
    EXPECT_EQ(Count(c.name), 1);
    Node* node = runtime->scene().Find(c.name);
    // A missing node has already failed the count above; skipping it here avoids following a null
    // pointer.
    if (!node || c.parent.empty()) continue;
    bool under = false;
    // Any ancestor will do, not just the direct parent, so a wrapper in between is allowed. The
    // climb starts above the node itself and ends at the first match or past the root.
    for (Node* p = node->parent(); p && !under; p = p->parent()) under = p->name == c.parent;
    EXPECT_TRUE(under) << "not under " << c.parent;
  }
}

}  // namespace
}  // namespace mk::test
