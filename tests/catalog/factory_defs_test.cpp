// The factory rows against the catalog they lean on: what a new row must get right.

#include <string>
#include <vector>

#include "catalog/CatalogFixture.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/ItemDefs.h"

namespace mk::test {
namespace {

class FactoryDefsTest : public CatalogFixture {};

TEST_F(FactoryDefsTest, EveryFactoryRowFitsTheCatalog) {
  Build();
  for (int f = 0; f < defs::kFactoryCount; ++f) {
    SCOPED_TRACE(f);
    const defs::FactoryDef& d = defs::kFactories[size_t(f)];
    for (int lang = 0; lang < 4; ++lang) EXPECT_STRNE(defs::FactoryName(f, lang), "") << "language " << lang;
    EXPECT_GT(d.rows, 0);
    EXPECT_GT(d.cols, 0);
    EXPECT_GT(d.backgroundScaleX, 0.f);
    if (f + 1 == defs::kFactoryCount) {
      EXPECT_EQ(d.finalProduct, -1) << "the last factory opens nothing";
      continue;
    }
    // The final product is a product the factory makes, and it opens the next one.
    ASSERT_GT(d.finalProduct, 13);
    const PopupManager::ClsItem& item = pm.LstItemInfo.at(size_t(d.finalProduct));
    EXPECT_GE(item.kind, 1);
    EXPECT_LE(item.kind, 3);
    const bool flags[] = {item.p0, item.p1, item.p2, item.p3, item.p4, item.p5, item.p6, item.p7};
    EXPECT_TRUE(flags[f]) << "item " << d.finalProduct << " is not made in factory " << f;
    // The flag is the row's own: the recipe walk starts from the final product and marks only
    // what goes into it.
    EXPECT_TRUE(defs::kItems[size_t(d.finalProduct)].factories >> f & 1)
        << "item " << d.finalProduct << "'s row does not carry factory " << f;
    EXPECT_EQ(item.kind, defs::kGrade3);
    EXPECT_EQ(defs::FactoryOfFinalProduct(d.finalProduct), f);
    EXPECT_GE(d.openAchievement, 0);
  }
  EXPECT_EQ(defs::Factory(defs::kFactoryCount), nullptr);
  EXPECT_STREQ(defs::FactoryName(-1, 0), "");
}

// What each factory makes: everything its final product is made of, down to the raw
// materials; the complex makes what any other factory makes, and nothing else.
TEST_F(FactoryDefsTest, EachFactoryMakesItsFinalProductsWholeRecipeAndTheComplexMakesAll) {
  Build();
  std::vector<bool> madeSomewhere(pm.LstItemInfo.size(), false);
  for (int f = 0; f < defs::kFactoryCount; ++f) {
    SCOPED_TRACE("factory " + std::to_string(f));
    const int final = defs::kFactories[size_t(f)].finalProduct;
    if (final < 0) continue;
    std::vector<int> todo{final};
    while (!todo.empty()) {
      const int item = todo.back();
      todo.pop_back();
      const PopupManager::ClsItem& r = pm.LstItemInfo.at(size_t(item));
      EXPECT_TRUE(r.MadeIn(f)) << "item " << item;
      for (int s : {r.Subitem1idx, r.Subitem2idx, r.Subitem3idx})
        if (s != 0) todo.push_back(s);
    }
  }
  for (const PopupManager::ClsItem& r : pm.LstItemInfo)
    for (int f = 0; f + 1 < defs::kFactoryCount; ++f)
      if (r.MadeIn(f)) madeSomewhere[size_t(r.itemidx)] = true;
  const int complex = defs::kFactoryCount - 1;
  ASSERT_TRUE(defs::MakesEverything(complex));
  for (const PopupManager::ClsItem& r : pm.LstItemInfo) {
    EXPECT_EQ(r.MadeIn(complex), madeSomewhere[size_t(r.itemidx)]) << "item " << r.itemidx;
    for (int outside : {-1, defs::kFactoryCount}) EXPECT_FALSE(r.MadeIn(outside)) << "item " << r.itemidx;
  }
}

}  // namespace
}  // namespace mk::test
