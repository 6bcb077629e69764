/*
 * Paints the factory pictures and builds the factory list, whose buttons pass their taps to
 * FactoryBtn. RegisterFactoryPictures stores the pictures under keys such as factory.0,
 * factory.cover and factory.frame, and BuildFactoryPanel creates widgets that refer to those keys
 * by name. The number in a key or widget name is the factory's index, so pictures, buttons and
 * FClickRun must agree on the order. The texts and buttons of the next-factory card start out
 * empty or hidden; nothing here updates them afterwards.
 */
#include "game/ui/FactoryPanel.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "game/state/StateDump.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/Factory.h"
#include "game/progress/FactoryBtn.h"
#include "game/ui/Screen.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

// ---- Pictures -----------------------------------------------------------------------------------
// Each factory is shown by what it makes, drawn light on a tile of its own colour.

constexpr int kTile = 192;
constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kLight = Color::Rgb(0xEDF0F4);
constexpr Color kDark = Color::Rgb(0x1F2933);
constexpr Color kSteel = Color::Rgb(0xB4C6DA);
constexpr Color kGlass = Color::Rgb(0x7CC4FF);

// The corners go round the rectangle in order, as a polygon outline needs, and each is turned
// about the centre c. At 90 degrees a corner offset of (7, 25) becomes (-25, 7).
std::vector<Vec2> RotatedRect(Vec2 c, float w, float h, float deg) {
  const float r = deg * kPi / 180.f, cs = std::cos(r), sn = std::sin(r);
  std::vector<Vec2> pts;
  for (Vec2 d : {Vec2{-w / 2, -h / 2}, Vec2{w / 2, -h / 2}, Vec2{w / 2, h / 2}, Vec2{-w / 2, h / 2}})
    pts.push_back({c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs});
  return pts;
}

Picture Tile(uint32_t top, uint32_t bottom) {
  Picture p = MakePicture(kTile, kTile);
  Raster(p).Gradient(0, 0, kTile, kTile, Color::Rgb(top), Color::Rgb(bottom), 30);
  return p;
}

// As in the other painters, shapes go on in order and a later one covers what lies under it, so
// the housing comes before its vents.
Picture Drill() {
  Picture p = Tile(0xF6B24E, 0xD9822B);
  Raster r(p);
  r.FillRoundRect(36, 54, 100, 44, 14, kLight);            // motor housing
  r.FillRoundRect(36, 54, 26, 44, 12, Color::Rgb(0xC9D6E3));
  r.FillRect(136, 64, 20, 24, Color::Rgb(0x3B4652));       // chuck
  r.Line({156, 76}, {180, 76}, 8, kSteel, false);          // bit
  for (float x : {162.f, 170.f}) r.Line({x, 70}, {x + 5, 82}, 3, Color::Rgb(0x67788A));
  r.FillPolygon(std::vector<Vec2>{{64, 96}, {100, 96}, {92, 150}, {56, 150}}, kDark);  // grip
  r.FillRoundRect(96, 100, 12, 20, 4, Color::Rgb(0xC7443B));                            // trigger
  r.FillRoundRect(42, 146, 70, 22, 6, Color::Rgb(0x2F80C8));                            // battery
  for (float x : {74.f, 90.f, 106.f}) r.FillRect(x, 66, 6, 20, Color::Rgb(0x9FB3C8));  // vents
  return p;
}

Picture Bicycle() {
  Picture p = Tile(0x5CCB88, 0x2E9E5B);
  Raster r(p);
  const Vec2 rear{52, 124}, front{140, 124}, pedal{92, 124}, seat{80, 74}, head{128, 72};
  for (Vec2 w : {rear, front}) {
    r.StrokeCircle(w.x, w.y, 32, 9, kDark);
    r.FillCircle(w.x, w.y, 6, kLight);
  }
  for (auto [a, b] : {std::pair{rear, pedal}, {pedal, head}, {head, seat}, {seat, rear}, {pedal, seat}})
    r.Line(a, b, 8, kWhite);
  r.Line(head, front, 8, kWhite);
  r.Line(seat, {76, 60}, 7, kWhite);
  r.FillRoundRect(62, 52, 30, 12, 6, kDark);              // saddle
  r.Line(head, {124, 56}, 7, kWhite);
  r.Line({114, 54}, {142, 52}, 8, kDark);                 // handlebar
  r.FillCircle(pedal.x, pedal.y, 9, Color::Rgb(0xF2B233));
  return p;
}

Picture Cooler() {
  Picture p = Tile(0x7DD0F5, 0x2F80C8);
  Raster r(p);
  r.FillRoundRect(24, 42, 144, 70, 16, kWhite);            // indoor unit
  r.FillRoundRect(38, 92, 116, 10, 5, kSteel);             // outlet
  r.FillCircle(146, 58, 5, Color::Rgb(0x5BD38C));          // power light
  r.FillRoundRect(36, 56, 60, 8, 4, Color::Rgb(0xDCE6F0));
  const Color air = Color::Rgb(0xE3F5FF);
  // The outer two streams lean away from the middle one, by 12 units each.
  for (auto [a, b] : {std::pair{Vec2{60, 126}, Vec2{48, 166}}, {Vec2{96, 126}, Vec2{96, 170}},
                      {Vec2{132, 126}, Vec2{144, 166}}})
    r.Line(a, b, 9, air);
  return p;
}

Picture Computer() {
  Picture p = Tile(0x9B8BE6, 0x5E4BB8);
  Raster r(p);
  r.FillRoundRect(30, 30, 132, 94, 12, kDark);             // monitor
  r.FillRoundRect(40, 40, 112, 72, 6, kGlass);             // screen
  r.FillRect(52, 54, 50, 8, kWhite);
  r.FillRect(52, 70, 72, 8, Color::Rgb(0xDFF1FF));
  r.FillRect(52, 86, 36, 8, Color::Rgb(0xDFF1FF));
  r.FillRect(88, 124, 16, 18, Color::Rgb(0xC9D6E3));        // stand
  r.FillRoundRect(62, 138, 68, 10, 4, Color::Rgb(0xC9D6E3));
  r.FillRoundRect(36, 154, 120, 20, 6, kLight);            // keyboard
  // Eight keys: x runs 46, 60 and so on to 144, and the last key ends at 152, inside the
  // keyboard's right edge at 156.
  for (float x = 46; x < 146; x += 14) r.FillRect(x, 160, 8, 8, Color::Rgb(0x9FB3C8));
  return p;
}

Picture Car() {
  Picture p = Tile(0xF58A80, 0xC7443B);
  Raster r(p);
  r.FillPolygon(std::vector<Vec2>{{20, 128}, {24, 104}, {54, 96}, {76, 68}, {126, 68}, {150, 96}, {170, 102},
                                  {174, 128}},
                kWhite);
  r.FillPolygon(std::vector<Vec2>{{84, 78}, {104, 78}, {104, 96}, {66, 96}}, kGlass);
  r.FillPolygon(std::vector<Vec2>{{112, 78}, {122, 78}, {138, 96}, {112, 96}}, kGlass);
  r.FillRoundRect(156, 106, 14, 8, 3, Color::Rgb(0xF2B233));  // lamp
  // The wheels go on last so that they cover the lower edge of the body.
  for (float x : {60.f, 136.f}) {
    r.FillCircle(x, 130, 20, kDark);
    r.FillCircle(x, 130, 8, kSteel);
  }
  return p;
}

Picture Complex() {
  Picture p = Tile(0x3A5573, 0x1B2A3A);
  Raster r(p);
  const Color wall = Color::Rgb(0xC9D6E3);
  r.FillRect(30, 58, 18, 40, Color::Rgb(0x9FB3C8));       // chimneys
  r.FillRect(58, 44, 18, 54, Color::Rgb(0x9FB3C8));
  r.FillPolygon(std::vector<Vec2>{{20, 170}, {20, 96}, {58, 96}, {58, 120}, {92, 98}, {92, 120}, {126, 98},
                                  {126, 120}, {172, 120}, {172, 170}},
                wall);
  for (float x : {32.f, 70.f, 104.f, 140.f}) r.FillRoundRect(x, 136, 20, 18, 4, style::kGold);
  // The gear: every product is made here.
  const Vec2 g{140, 62};
  // Each bar runs through the centre and has two ends, so eight bars in steps of 22.5 degrees
  // place an end every 22.5 degrees around the full circle. The ends lie 25 from the centre, 6
  // beyond the disc of radius 19.
  for (int k = 0; k < 8; ++k) r.FillPolygon(RotatedRect(g, 14, 50, float(k) * 22.5f), style::kGold);
  r.FillCircle(g.x, g.y, 19, style::kGold);
  // The hole is painted in the tile's lower colour, not cut out, so the two colours must change
  // together.
  r.FillCircle(g.x, g.y, 8, Color::Rgb(0x1B2A3A));
  return p;
}

// The cover of a factory that is not built: a shade with a padlock.
constexpr int kButtonW = 240, kButtonH = 270;
Picture Cover() {
  Picture p = MakePicture(kButtonW, kButtonH);
  Raster r(p);
  // The shade has alpha 170 of 255, so the factory picture underneath still shows through.
  r.FillRoundRect(0, 0, kButtonW, kButtonH, 18, Color::Rgb(0x1B2A3A, 170));
  const Color lock = Color::Rgb(0xF3F5F8, 235);
  PaintPadlock(r, {.ring = {120, 88},
                   .ringRadius = 24,
                   .ringWidth = 10,
                   .shackle = lock,
                   .body = {86, 88, 68, 56, 10},
                   .bodyColor = lock,
                   .hole = {120, 110},
                   .holeRadius = 8,
                   .holeColor = style::kChrome,
                   .slot = {116, 112, 8, 18, 0}});
  return p;
}

// The gold frame around the open factory's button.
Picture Frame() {
  Picture p = MakePicture(kButtonW, kButtonH);
  Raster(p).StrokeRoundRect(0, 0, kButtonW, kButtonH, 18, 7, style::kGold);
  return p;
}

// ---- Widgets ------------------------------------------------------------------------------------

constexpr Color kBoostColor = Color::Rgb(0xD99A1E);

// The coin in front of a price.
void Coin(Node* parent, const std::string& name, Vec2 pos, float size) {
  // A corner radius of half the size makes a circle, and the sign scales with it: a coin of 50 has
  // a sign of 35.
  Node* coin = NoTouch(style::Panel(parent, name, pos, {size, size}, style::kGold, size / 2));
  Bold(style::Label(coin, name + ".sign", {0, 0}, {size, size}, "$", size * 0.7f, Color::Rgb(0x5A3B00)));
}

// The handler looks up FactoryBtn::main on each tap instead of keeping a pointer, so a tap does
// nothing while there is none.
std::function<void()> Call(void (FactoryBtn::*h)()) {
  return [h] {
    if (FactoryBtn::main) (FactoryBtn::main->*h)();
  };
}

// Later children are drawn over earlier ones, so the cover shades picture and name, and the frame
// lies on top of them all.
void FactoryButtons(Node* content) {
  const Vec2 size{float(kButtonW), float(kButtonH)};
  for (int i = 0; i < Factory::kFactoryCount; ++i) {
    const std::string id = std::to_string(i);
    // Three to a row, 265 apart across and 290 down: factory 4 is in column 1 of row 1, at (0,
    // 165).
    const Vec2 at{-265.f + 265.f * float(i % 3), 455.f - 290.f * float(i / 3)};
    Node* b = style::Button(content, "FactoryBtn.btnClickFactory" + id, at, size, Color::Rgb(0xFFFFFF), "",
                            [i] {
                              // The index is captured by value, as the tap comes long after the
                              // loop has ended.
                              if (FactoryBtn::main) FactoryBtn::main->FClickRun(i);
                            });
    style::Picture(b, "FactoryBtnImage" + id, {0, 28}, {176, 176}, "factory." + id);
    Bold(style::Label(b, defs::node::kFactoryButtonName + id, {0, -104}, {size.x - 20, 46}, Factory::FactoryName(i), 30,
                      style::kText));
    Node* cover = style::Picture(b, "FactoryBtnImageSub" + id, {0, 0}, size, "factory.cover");
    // Sets the direction in which a fillAmount below 1 cuts the cover; the amount itself is left
    // alone here.
    cover->Get<Image>()->fillMethod = FillMethod::Vertical;
    style::Picture(b, defs::node::kFactoryButtonFrame + id, {0, 0}, size, "factory.frame")->SetActive(false);
  }
}

// Builds the card with empty texts and both action groups hidden. StartObj and BoosterObj share
// one spot and one button size, so showing both at once would put one button over the other.
void NextFactoryCard(Node* content) {
  Node* card = NoTouch(style::Panel(content, "FactorySel", {0, -300}, {790, 600}, Color::Rgb(0xFFFFFF)));
  style::Picture(card, "FactorySelImage", {-252, 124}, {236, 236}, "factory.1");
  Bold(style::Label(card, "FactorySelName", {135, 200}, {490, 72}, "", style::kFontTitle, style::kText, HAlign::Left));

  // Time and price rows: the icon is a child of its text, so hiding the text hides both.
  Node* time = style::Label(card, "FactorySelTimeText", {160, 112}, {440, 64}, "", 36, style::kText, HAlign::Left);
  // The label is 440 wide, so -220 is its left edge and the icon's centre sits 36 further left.
  style::Picture(time, "FactorySelTimeIcon", {-220 - 36, 0}, {52, 52}, IconName(Icon::ClockMuted));
  Node* price =
      Bold(style::Label(card, "FactorySelCondText", {160, 34}, {440, 64}, "", 38, style::kPriceRed, HAlign::Left));
  Coin(price, "FactorySelCondCoin", {-220 - 36, 0}, 50);

  style::Label(card, "FactorySelMessageText", {0, -90}, {730, 96}, "", style::kFontBody, style::kTextMuted);

  const Vec2 buttonSize{460, 116};
  Node* start = card->AddChild("StartObj");
  start->position = {0, -214};
  Node* startBtn = style::Button(start, "FactoryBtn.btnClickStart", {0, 0}, buttonSize, style::kOk, "",
                                 Call(&FactoryBtn::btnClickStart));
  style::Picture(startBtn, "FactoryBtn.btnClickStart.icon", {-70, 0}, {64, 64}, IconName(Icon::Build));
  Bold(style::Label(startBtn, "FactoryBtn.btnClickStart.caption", {40, 0}, {140, 80}, "OK", style::kFontTitle,
                    style::kTextOnDark));
  start->SetActive(false);

  Node* boost = card->AddChild("BoosterObj");
  boost->position = {0, -214};
  Node* boostBtn = style::Button(boost, "FactoryBtn.btnClickBooster", {0, 0}, buttonSize, kBoostColor, "",
                                 Call(&FactoryBtn::btnClickBooster));
  // The wait still to run darkens the button from the left.
  Node* wait = style::Panel(boostBtn, "BoosterObjSub", {0, 0}, buttonSize, Color::Rgb(0x000000, 90));
  // Zero means that nothing is shaded until a wait is set. NoTouch leaves the taps to the button
  // under the shade.
  NoTouch(wait)->Get<Image>()->fillAmount = 0;
  style::Picture(boostBtn, "FactoryBtn.btnClickBooster.icon", {-160, 0}, {70, 70}, IconName(Icon::Boost));
  Bold(style::Label(boostBtn, "BoosterText", {40, 0}, {320, 80}, "", 36, style::kTextOnDark));
  boost->SetActive(false);
}

}  // namespace

void RegisterFactoryPictures(PictureRegistry& pictures) {
  // One key stands for the whole set: if factory.0 is there, nothing is painted again, not even a
  // picture that is absent.
  if (pictures.Has("factory.0")) return;
  // One painter per factory, in factory order.
  Picture (*const painters[])() = {Drill, Bicycle, Cooler, Computer, Car, Complex};
  // Stops the build when the two counts differ; with too few painters the loop below would read
  // past the end of the list.
  static_assert(std::size(painters) == size_t(defs::kFactoryCount), "a factory without a picture painter");
  for (int f = 0; f < defs::kFactoryCount; ++f) pictures.Put("factory." + std::to_string(f), painters[f]());
  pictures.Put("factory.cover", Cover());
  pictures.Put("factory.frame", Frame());
}

void BuildFactoryPanel(Scene& scene) {
  Node* panel = scene.canvas().FindChild(defs::node::kFactorySheet);
  Node* content = scene.canvas().FindChild(std::string(defs::node::kFactorySheet) + defs::node::kContentSuffix);
  // Both nodes must exist before this call; without either one nothing is built and no hook is
  // set.
  if (!panel || !content) return;
  panel->Add<FactoryBtn>();
  FactoryButtons(content);
  NextFactoryCard(content);
  // A later build replaces this hook, whereas the dump section below is appended and so needs its
  // guard.
  ScreenHooks::onRestart = [] {
    if (FactoryBtn::main) FactoryBtn::main->GameRestartClick();
  };
  static std::once_flag dumpRegistered;
  // The sections list keeps growing, so without the flag a second build would write the factory
  // list twice into the dump. The instance is looked up when the dump runs, not now.
  std::call_once(dumpRegistered, [] {
    StateDump::sections.push_back([](JsonWriter& w) {
      if (Factory::instance) Factory::instance->DumpFactoryList(w);
    });
  });
}

}  // namespace mk
