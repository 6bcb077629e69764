// The cell-kind rows against the pictures and texts drawn from them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/defs/CellKindDefs.h"
#include "game/floor/FloorPictures.h"
#include "game/state/LangTables.h"
#include "platform/picture.h"

namespace mk::test {
namespace {

// A negative description marks a kind without a text, which is skipped. For the rest the number
// has to be below kTextCount before it may index the four tables.
TEST(CellKindDefs, EverySoldKindIsDescribedInEachLanguage) {
  const lang::TextTable* tables[] = {&lang::Lang_E, &lang::Lang_K, &lang::Lang_J, &lang::Lang_C};
  for (const defs::CellKindDef& d : defs::kCellKinds) {
    SCOPED_TRACE("kind " + std::to_string(d.kind));
    if (d.description < 0) continue;
    ASSERT_LT(d.description, lang::kTextCount);
    for (const lang::TextTable* t : tables) EXPECT_FALSE((*t)[size_t(d.description)].empty());
  }
}

TEST(CellKindDefs, EveryKindHasThePictureOfItsLook) {
  PictureRegistry registry;
  RegisterFloorPictures(registry);
  // Kinds of one look share their picture; two looks never do.
  std::map<defs::CellLook, const Picture*> byLook;
  for (const defs::CellKindDef& d : defs::kCellKinds) {
    SCOPED_TRACE("kind " + std::to_string(d.kind));
    const Picture* p = registry.Get("cell." + std::to_string(d.kind));
    ASSERT_NE(p, nullptr);
    // emplace keeps the first picture met for a look, and later kinds of that look are compared
    // with it. The pixels count, not the pointers, since equal pictures may be separate objects.
    auto [it, first] = byLook.emplace(d.look, p);
    if (!first) {
      EXPECT_EQ(it->second->pixels, p->pixels) << "not drawn as the other kinds of its look";
    }
    // byLook holds the looks met so far, so two looks are compared as soon as the later one comes
    // up.
    for (const auto& [look, other] : byLook) {
      if (look != d.look) {
        EXPECT_NE(other->pixels, p->pixels) << "drawn as another look";
      }
    }
  }
  EXPECT_EQ(registry.Get("cell." + std::to_string(defs::kCellKindCount)), nullptr);
}

}  // namespace
}  // namespace mk::test
