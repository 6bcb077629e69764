#include "game/ui/BuildDirection.h"

#include <string>

#include "game/state/Engine.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/Cell.h"
#include "game/state/FeatureTexts.h"
#include "game/ui/Style.h"

namespace mk {

namespace {

constexpr const char* kArrow = "builddir.arrow";
constexpr Color kOff = Color::Rgb(0x24384D);
constexpr Color kOn = Color::Rgb(0xF2B233);

// The arrow points down; a direction turns it as turn mode turns a cell (a quarter clockwise
// per turn, shown anticlockwise in node degrees).
float RotationFor(int turns) { return turns == 1 ? 270.f : turns == 2 ? 180.f : turns == 3 ? 90.f : 0.f; }

std::string ChooserName(int turns) { return "BuildDirection.Choose." + std::to_string(turns); }

void Show(Scene& scene) {
  for (int k = 0; k < 4; ++k)
    if (Node* b = scene.Find(ChooserName(k)))
      if (Image* img = b->Get<Image>()) img->color = k == Cell::BuildTurns ? kOn : kOff;
  if (Node* badge = scene.Find(defs::node::kBuildDirectionArrow)) badge->rotation = RotationFor(Cell::BuildTurns);
}

}  // namespace

void RegisterDirectionPictures(PictureRegistry& reg) {
  Picture p = MakePicture(64, 64);
  Raster r(p);
  const Color white = Color::Rgb(0xFFFFFF);
  r.Line({32, 8}, {32, 40}, 12, white);
  const Vec2 head[] = {{10, 34}, {54, 34}, {32, 58}};
  r.FillPolygon(head, white);
  reg.Put(kArrow, std::move(p));
}

void ChooseBuildDirection(int turns) {
  if (turns < 0 || turns > 3) return;
  Cell::BuildTurns = turns;
  if (Engine::runtime) Show(Engine::scene());
}

void BuildDirectionChooser(Scene& scene) {
  // Above the list's frame, below the boost row: the list covers the floor meanwhile anyway.
  if (Node* list = scene.canvas().FindChild(defs::node::kWorkCellList)) {
    Node* strip = style::Panel(list, "BuildDirection.strip", {0, 360}, {810, 100}, style::kChrome);
    Node* caption = style::Label(strip, "BuildDirection.caption", {-250, 0}, {280, 80},
                                 lang::ExtraText(lang::Extra::Direction), style::kFontBody, style::kTextOnDark,
                                 HAlign::Left);
    caption->Get<Text>()->bold = true;
    for (int k = 0; k < 4; ++k) {
      Node* b = style::Button(strip, ChooserName(k), {-10 + 110.f * float(k), 0}, {96, 84}, kOff, "",
                              [k] { ChooseBuildDirection(k); });
      Node* arrow = style::Picture(b, ChooserName(k) + ".arrow", {0, 0}, {60, 60}, kArrow);
      arrow->rotation = RotationFor(k);
    }
  }
  // The same arrow on the kind button of the build bar, so the choice is in sight while marking.
  if (Node* kind = scene.canvas().FindChild(defs::node::kBuildBarCellButton)) {
    Node* badge = style::Panel(kind, "BuildDirection.badge", {-100, 36}, {44, 44}, kOn, 22);
    badge->Get<Image>()->raycastTarget = false;
    style::Picture(badge, defs::node::kBuildDirectionArrow, {0, 0}, {32, 32}, kArrow);
  }
  Show(scene);
}

}  // namespace mk
