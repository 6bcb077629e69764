// The blueprint as an assembler's product list: it opens at its top as it does from the top
// bar, and going back leaves the assembler bar where it was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/ScriptNodes.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

class AssemblerBlueprintTest : public GameFixture {
 protected:
  void SetUp() override {
    Launch("en");
    StartPlaying();
    Frames(2);
  }
  CanvasRect Rect(const std::string& name) {
    Node* n = runtime->scene().FindActive(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? RectOnCanvas(runtime->scene(), *n) : CanvasRect{};
  }
  static float Top(const CanvasRect& r) { return r.y + r.h / 2; }
};

struct OpenCase {
  const char* from;
  bool fromAssembler;  // else the top bar's information button and the blueprint tab
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.from; }

class BlueprintOpensAtItsTop : public AssemblerBlueprintTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BlueprintOpensAtItsTop, TheFinalProductsTileIsWhollyUnderTheFactoryButtons) {
  if (GetParam().fromAssembler) {
    ASSERT_GE(SelectAssembler(), 0);
    ClsBtnClick::main->PopupProductList();
    ASSERT_EQ(ClsData::G_LevelMode, 131);
  } else {
    ClsBtnClick::main->Btn0202InfoClick();
    ClsInfoHelp::instance->Btn0202Info02Click();
    ASSERT_EQ(ClsData::G_LevelMode, 600);
  }
  Frames(5);  // the panel follows the bar beneath it
  ASSERT_EQ(ClsData::G_CurrBPidx, 0);
  const CanvasRect view = Rect("Pan0202InfoSub2View");
  const CanvasRect tile = Rect("ItemBP.ItemBPClick.88");
  const CanvasRect buttons = Rect("ClsInfoClick.Btn0202InfoSub201Click");
  EXPECT_LE(Top(tile), Top(view)) << "the first tile starts inside the view";
  EXPECT_LE(Top(view) - Top(tile), 24.f) << "and right at its top, not scrolled down";
  EXPECT_LT(Top(tile), buttons.y - buttons.h / 2) << "clear of the factory buttons";
}

INSTANTIATE_TEST_SUITE_P(Ways, BlueprintOpensAtItsTop,
                         ::testing::Values(OpenCase{"topBar", false}, OpenCase{"assembler", true}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.from); });

TEST_F(AssemblerBlueprintTest, BackFromTheProductListLeavesTheAssemblerBarWhereItWas) {
  ASSERT_GE(SelectAssembler(), 0);
  Frames(2);
  const char* parts[] = {"pan020403.bg", "ClsBtnClick.PopupProductList", "ClsBtnClick.PopupProductOK"};
  CanvasRect before[std::size(parts)];
  for (size_t i = 0; i < std::size(parts); ++i) before[i] = Rect(parts[i]);
  ClsBtnClick::main->PopupProductList();
  Frames(2);
  runtime->Push({InputEvent::Kind::Back, 0, {}, 1});
  Frames(15);  // the clock takes the key within a fifth of a second
  ASSERT_EQ(ClsData::G_LevelMode, 130);
  for (size_t i = 0; i < std::size(parts); ++i) {
    SCOPED_TRACE(parts[i]);
    const CanvasRect after = Rect(parts[i]);
    EXPECT_FLOAT_EQ(after.x, before[i].x);
    EXPECT_FLOAT_EQ(after.y, before[i].y);
    EXPECT_FLOAT_EQ(after.h, before[i].h);
  }
}

}  // namespace
}  // namespace mk::test
