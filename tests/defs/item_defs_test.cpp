// The item rows against what is built from them: names, recipes, research and icons. These are
// the facts a new row has to get right.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalog/ItemPictures.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/ItemDefs.h"
#include "game/state/LangTables.h"
#include "platform/picture.h"

namespace mk::test {
namespace {

using defs::ItemDef;
using defs::kItems;

struct Language {
  int index;
  const char* name;
  const lang::ItemTable& table;  // what the game reads the names from
};
const Language kLanguages[] = {{0, "English", lang::LangItem_E},
                               {1, "Korean", lang::LangItem_K},
                               {2, "Japanese", lang::LangItem_J},
                               {3, "Chinese", lang::LangItem_C}};

TEST(ItemDefs, EveryItemHasANameInEachLanguage) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.name);
    ASSERT_EQ(l.table.size(), std::size(kItems));
    for (const ItemDef& d : kItems) {
      const std::string_view name = d.names[size_t(l.index)];
      EXPECT_FALSE(name.empty()) << "item " << d.number;
      // A name is shown as it stands: no placeholder of the interface texts, no stray blank.
      EXPECT_EQ(name.find("@@@"), std::string_view::npos) << "item " << d.number;
      EXPECT_EQ(name.find("###"), std::string_view::npos) << "item " << d.number;
      if (!name.empty()) {
        EXPECT_NE(name.front(), ' ') << "item " << d.number;
        EXPECT_NE(name.back(), ' ') << "item " << d.number;
      }
      EXPECT_EQ(l.table[size_t(d.number)], name) << "item " << d.number;
    }
  }
}

// What each kind of row must look like: whether it has a recipe, and which items may be of it.
TEST(ItemDefs, EveryRecipeFitsItsKind) {
  struct KindRule {
    int kind;
    bool hasRecipe;
  };
  const KindRule rules[] = {{defs::kNoItem, false}, {defs::kRaw, false}, {defs::kGrade1, true},
                            {defs::kGrade2, true},  {defs::kGrade3, true}};
  for (const ItemDef& d : kItems) {
    SCOPED_TRACE("item " + std::to_string(d.number));
    const KindRule* rule = nullptr;
    for (const KindRule& r : rules)
      if (r.kind == d.kind) rule = &r;
    ASSERT_NE(rule, nullptr) << "kind " << d.kind << " is not a kind of item";
    EXPECT_EQ(d.kind == defs::kNoItem, d.number == 0) << "only item 0 is the empty slot";
    EXPECT_EQ(d.recipe[0].item != 0, rule->hasRecipe);
    // Ingredients fill the recipe from the front and are other items.
    for (size_t k = 0; k < d.recipe.size(); ++k) {
      if (k > 0 && d.recipe[k - 1].item == 0) {
        EXPECT_EQ(d.recipe[k].item, 0) << "a gap before ingredient " << k + 1;
      }
      if (d.recipe[k].item != 0) {
        EXPECT_NE(d.recipe[k].item, d.number);
        EXPECT_NE(kItems[size_t(d.recipe[k].item)].kind, defs::kNoItem);
      }
    }
    // The icon's colour is the raw material found by following first ingredients.
    int family = d.number;
    for (int depth = 0; depth < 16 && kItems[size_t(family)].kind != defs::kRaw; ++depth)
      family = kItems[size_t(family)].recipe[0].item;
    if (d.kind != defs::kNoItem) {
      EXPECT_EQ(kItems[size_t(family)].kind, defs::kRaw) << "no raw material at the root";
    }
  }
}

TEST(ItemDefs, ResearchedItemsAreProductsInResearchOrder) {
  std::set<int> researched;
  for (const ItemDef& d : kItems) {
    if (d.research.order < 0) continue;
    SCOPED_TRACE("item " + std::to_string(d.number));
    researched.insert(d.number);
    EXPECT_GE(d.kind, defs::kGrade1);
    EXPECT_LE(d.kind, defs::kGrade3);
    EXPECT_GT(d.research.price, 0);
    EXPECT_GT(d.research.seconds, 0.f);
    EXPECT_TRUE(d.research.firstState == 1 || d.research.firstState == 2) << d.research.firstState;
  }
  // The list holds each researched item once, ordered by research number.
  ASSERT_EQ(defs::kResearchList.size(), researched.size());
  for (size_t k = 0; k < defs::kResearchList.size(); ++k) {
    const defs::ResearchEntry& e = defs::kResearchList[k];
    EXPECT_EQ(researched.count(e.item), 1u) << e.item;
    EXPECT_EQ(kItems[size_t(e.item)].research.order, e.rndidx);
    if (k > 0) {
      EXPECT_LT(defs::kResearchList[k - 1].rndidx, e.rndidx);
    }
  }
  EXPECT_EQ(defs::kHighestResearch, defs::kResearchList.back().rndidx);
}

// ---- Icons ----

class ItemIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registry_ = new PictureRegistry;
    RegisterItemPictures(*registry_);
  }
  static void TearDownTestSuite() {
    delete registry_;
    registry_ = nullptr;
  }
  static const Picture* Icon(int item) { return registry_->Get("item." + std::to_string(item)); }
  // The alpha channel: the outline with its shadow, whatever the colours.
  static std::string Mask(const Picture& p) {
    std::string m;
    for (uint32_t px : p.pixels) m.push_back(char(px & 0xFF));
    return m;
  }
  static bool HasGoldRim(const Picture& p) {
    for (uint32_t px : p.pixels) {
      const Color c = UnpackRgba(px);
      if (c.a == 255 && c.r == 232 && c.g == 176 && c.b == 20) return true;
    }
    return false;
  }
  static PictureRegistry* registry_;
};
PictureRegistry* ItemIcons::registry_ = nullptr;

TEST_F(ItemIcons, EveryItemHasAnIconShapedByItsKind) {
  // Products of one kind share an outline whatever their colour and label; raw materials each
  // have their own nugget; no two kinds share one.
  std::map<int, std::string> productOutline;
  std::map<std::string, int> kindOfOutline;
  for (const ItemDef& d : kItems) {
    SCOPED_TRACE("item " + std::to_string(d.number));
    const Picture* p = Icon(d.number);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->width, kItemPictureSize);
    const std::string mask = Mask(*p);
    EXPECT_EQ(ItemPictureLabel(d.number), d.label);
    if (d.kind >= defs::kGrade1 && d.kind <= defs::kGrade3) {
      auto [it, first] = productOutline.emplace(d.kind, mask);
      if (!first) {
        EXPECT_TRUE(it->second == mask) << "its outline is not that of kind " << d.kind;
      }
    }
    auto [it, fresh] = kindOfOutline.emplace(mask, d.kind);
    if (!fresh) {
      EXPECT_EQ(it->second, d.kind) << "its outline is that of kind " << it->second;
    }
    if (d.kind == defs::kRaw) {
      EXPECT_TRUE(fresh) << "a raw material shares its nugget";
    }
  }
  EXPECT_EQ(productOutline.size(), 3u);
}

TEST_F(ItemIcons, OnlyFinalProductsWearTheGoldRim) {
  for (const ItemDef& d : kItems) {
    SCOPED_TRACE("item " + std::to_string(d.number));
    const bool final = defs::FactoryOfFinalProduct(d.number) >= 0;
    if (final) {
      EXPECT_EQ(d.kind, defs::kGrade3) << "only the rosette has a rim to gild";
    }
    EXPECT_EQ(HasGoldRim(*Icon(d.number)), final);
  }
}

}  // namespace
}  // namespace mk::test
