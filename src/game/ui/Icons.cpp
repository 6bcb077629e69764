/*
 * Paints the game's icons in code and serves each one by enum value or by name. A painter makes a
 * blank square picture, draws on it through a Raster and returns it; an icon with several looks
 * has one painter that takes a constexpr struct of sizes and colours. The kIcons table ties each
 * Icon value to a name and a painter, and its rows must follow the enum, because lookups index it
 * directly. IconPicture runs a painter on the first request and keeps the result in statics;
 * RegisterIcons walks the same table and hands those pictures to a registry.
 */
#include "game/ui/Icons.h"

#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "game/ui/Style.h"

namespace mk {

namespace {

constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kIconLight = Color::Rgb(0xF3F5F8);
constexpr int kGlyph = 96;
constexpr int kMenu = 128;

// ---- Shared shapes ------------------------------------------------------------------------------

void Polyline(Raster& r, const std::vector<Vec2>& pts, float w, Color c) {
  // Starts at the second point, so a list of none or one draws nothing.
  for (size_t i = 1; i < pts.size(); ++i) r.Line(pts[i - 1], pts[i], w, c);
}

// Returns steps + 1 points with both ends included. Angles are in radians, and the sine is
// subtracted because y grows downwards, so a rising angle runs counter-clockwise on screen.
// `steps` is a divisor and must be at least 1.
std::vector<Vec2> Arc(float cx, float cy, float radius, float a0, float a1, int steps) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + (a1 - a0) * float(i) / float(steps);
    pts.push_back({cx + std::cos(a) * radius, cy - std::sin(a) * radius});
  }
  return pts;
}

// Each tooth takes an equal slice of the circle and adds four corners: inner, outer, outer, inner.
// With 8 teeth a slice is 45 degrees, so the corners fall at 0, 6.75, 22.5 and 29.25 degrees, and
// the rest of the slice is the gap before the next tooth. The 32 points go out as one polygon.
void Gear(Raster& r, float cx, float cy, float outer, float inner, int teeth, Color c) {
  std::vector<Vec2> pts;
  for (int i = 0; i < teeth; ++i) {
    float a0 = 2 * kPi * float(i) / float(teeth), step = 2 * kPi / float(teeth);
    const float shape[4][2] = {{0.0f, inner}, {0.15f, outer}, {0.5f, outer}, {0.65f, inner}};
    for (auto& s : shape) pts.push_back({cx + std::cos(a0 + s[0] * step) * s[1], cy + std::sin(a0 + s[0] * step) * s[1]});
  }
  r.FillPolygon(pts, c);
}

// Turns p about c. As y grows downwards, a positive angle turns clockwise on screen: an offset of
// (1, 0) turned by 90 degrees becomes (0, 1), below the centre.
Vec2 Rot(Vec2 p, Vec2 c, float deg) {
  const float r = deg * kPi / 180.f, cs = std::cos(r), sn = std::sin(r);
  const Vec2 d = p - c;
  return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// The corners are listed around the edge, so the polygon does not cross itself. They turn about
// their own centre, so c stays the centre at any angle.
std::vector<Vec2> RotatedRect(Vec2 c, float w, float h, float deg) {
  std::vector<Vec2> pts = {{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2},
                           {c.x - w / 2, c.y + h / 2}};
  for (Vec2& p : pts) p = Rot(p, c, deg);
  return pts;
}

// ---- Icons that come in more than one look: one painter, a look each ---------------------------

// Close: two crossed strokes from (lo, lo) to (hi, hi).
struct CrossLook {
  int size;
  // Used for x and y alike, so the cross is centred when lo + hi equals the size: 22 + 74 = 96 and
  // 34 + 94 = 128.
  float lo, hi, width;
  Color ink;
};
constexpr CrossLook kCloseGlyph{kGlyph, 22, 74, 12, kWhite};
constexpr CrossLook kCloseMenu{kMenu, 34, 94, 18, kIconLight};

Picture Cross(const CrossLook& l) {
  Picture p = MakePicture(l.size, l.size);
  Raster r(p);
  r.Line({l.lo, l.lo}, {l.hi, l.hi}, l.width, l.ink);
  r.Line({l.hi, l.lo}, {l.lo, l.hi}, l.width, l.ink);
  return p;
}

// Information: an "i" in a ring (ringWidth > 0) or on a disc.
struct InfoLook {
  int size;
  // `centre` serves as x and y of the round and as x of the dot. The bar has its own x and must be
  // lined up by hand: in the 96 px look 42 + 12 / 2 = 48.
  float centre, radius, ringWidth;
  Color round;
  float dotY, dotRadius;
  PadlockLook::Box bar;
  Color mark;
};
constexpr InfoLook kInfoGlyph{kGlyph, 48, 40, 8, kWhite, 28, 7, {42, 42, 12, 32, 4}, kWhite};
// With a ring width of 0 the round is a filled disc, so `mark` needs a colour that differs from
// `round` or the "i" would vanish. The ring look can use white for both.
constexpr InfoLook kInfoMenu{kMenu, 64, 52, 0, Color::Rgb(0x7CC4FF), 38, 9, {56, 54, 16, 44, 6}, style::kChrome};
constexpr InfoLook kInfoDark{kMenu, 64, 52, 0, kIconLight, 38, 9, {56, 54, 16, 44, 6}, style::kAccent};

Picture InfoMark(const InfoLook& l) {
  Picture p = MakePicture(l.size, l.size);
  Raster r(p);
  if (l.ringWidth > 0) r.StrokeCircle(l.centre, l.centre, l.radius, l.ringWidth, l.round);
  else r.FillCircle(l.centre, l.centre, l.radius, l.round);
  r.FillCircle(l.centre, l.dotY, l.dotRadius, l.mark);
  r.FillRoundRect(l.bar.x, l.bar.y, l.bar.w, l.bar.h, l.bar.radius, l.mark);
  return p;
}

// A clock face at ten past twelve.
struct ClockLook {
  int size;
  float centre, radius, ringWidth;
  // Points on the picture, not offsets from the centre: {48, 24} with the centre at 48 is a hand
  // 24 px straight up.
  Vec2 hourEnd, minuteEnd;
  float handWidth;
  Color ink;
};
constexpr ClockLook kClockGlyph{kGlyph, 48, 38, 8, {48, 24}, {66, 58}, 7, kWhite};
constexpr ClockLook kClockMuted{kGlyph, 48, 38, 9, {48, 24}, {66, 58}, 8, style::kTextMuted};
// Looks hold plain pixels and do not scale with `size`, so this 64 px clock repeats the shape at
// about two thirds: centre 48 becomes 32, radius 38 becomes 25.
constexpr ClockLook kClockInk{64, 32, 25, 6, {32, 17}, {43, 38}, 5, style::kTextMuted};

Picture ClockFace(const ClockLook& l) {
  Picture p = MakePicture(l.size, l.size);
  Raster r(p);
  r.StrokeCircle(l.centre, l.centre, l.radius, l.ringWidth, l.ink);
  r.Line({l.centre, l.centre}, l.hourEnd, l.handWidth, l.ink);
  r.Line({l.centre, l.centre}, l.minuteEnd, l.handWidth, l.ink);
  return p;
}

// A PadlockLook has coordinates but no canvas size, so the size is kept beside it.
struct PadlockIcon {
  int size;
  PadlockLook look;
};
// Gold with a dark rim and a grey shackle: reads on the light and the dark blueprint tiles.
constexpr PadlockIcon kLockGold{kGlyph,
                                {.ring = {48, 40},
                                 .ringRadius = 22,
                                 .ringWidth = 6,
                                 .shackle = Color::Rgb(0xB7C3CF),
                                 .body = {21, 45, 54, 40, 6},
                                 .bodyColor = style::kGold,
                                 .hole = {48, 62},
                                 .holeRadius = 6,
                                 .holeColor = Color::Rgb(0x3A2A00),
                                 .rim = Color::Rgb(0x3A2A00),
                                 .rimRingWidth = 10,
                                 .rimBody = {18, 42, 60, 46, 8}}};
// One colour with the keyhole cut in another.
constexpr PadlockLook PlainLock(Color metal, Color keyhole) {
  // The rim fields stay at their defaults, whose alpha of 0 makes PaintPadlock leave the outline
  // out. The slot starts at the keyhole's centre, y 60, so the two join, and its x of 45 with a
  // width of 6 centres it on 48.
  return {.ring = {48, 40},
          .ringRadius = 19,
          .ringWidth = 9,
          .shackle = metal,
          .body = {20, 42, 56, 44, 9},
          .bodyColor = metal,
          .hole = {48, 60},
          .holeRadius = 7,
          .holeColor = keyhole,
          .slot = {45, 60, 6, 14, 3}};
}
constexpr PadlockIcon kLockSteel{kGlyph, PlainLock(style::kTextMuted, kIconLight)};
constexpr PadlockIcon kLockLight{kGlyph, PlainLock(Color::Rgb(0xE6EBF0), style::kChrome)};
// A slot radius of 0 gives this keyhole a square-cornered slot. It starts at y 80, inside the hole
// that reaches from 70 to 86.
constexpr PadlockIcon kLockBadge{kMenu,
                                 {.ring = {64, 50},
                                  .ringRadius = 24,
                                  .ringWidth = 12,
                                  .shackle = kIconLight,
                                  .body = {28, 56, 72, 56, 10},
                                  .bodyColor = kIconLight,
                                  .hole = {64, 78},
                                  .holeRadius = 8,
                                  .holeColor = style::kTextMuted,
                                  .slot = {60, 80, 8, 18, 0}}};

// Adds just the canvas; the drawing is in PaintPadlock, which can also paint on a picture that
// holds other things.
Picture Padlock(const PadlockIcon& icon) {
  Picture p = MakePicture(icon.size, icon.size);
  Raster r(p);
  PaintPadlock(r, icon.look);
  return p;
}

// ---- White glyphs -------------------------------------------------------------------------------

Picture Glyph() { return MakePicture(kGlyph, kGlyph); }

Picture SettingsGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // The gear goes down solid first, since the loop below cuts the hole out of what is already
  // there.
  Gear(r, 48, 48, 44, 33, 8, kWhite);
  // The hole in the middle: clear the pixels, as painting transparency over them would not.
  for (int y = 0; y < kGlyph; ++y)
    for (int x = 0; x < kGlyph; ++x) {
      // Measures from the middle of the pixel, hence the half. Pixel (60, 48) is 12.5 px across
      // from the centre and is cleared; (61, 48) is 13.5 px across and stays.
      float dx = float(x) + 0.5f - 48, dy = float(y) + 0.5f - 48;
      if (dx * dx + dy * dy < 13.f * 13.f) p.pixels[size_t(y * kGlyph + x)] = 0;
    }
  return p;
}

Picture FactoryGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // One closed outline from the lower left: three sloping roofs, the last of which runs into the
  // chimney at x 74 to 88. The point order makes the shape, so a new tooth has to go in at its
  // place.
  const Vec2 roof[] = {{8, 86}, {8, 46}, {30, 32}, {30, 46}, {52, 32}, {52, 46}, {74, 32}, {74, 10}, {88, 10}, {88, 86}};
  r.FillPolygon(roof, kWhite);
  return p;
}

Picture BlueprintGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // One box above two, joined by lines. The stem leaves the upper box at its lower edge, 6 + 24 =
  // 30, and the side lines end at 60, where the lower boxes begin.
  r.FillRoundRect(32, 6, 32, 24, 5, kWhite);
  r.Line({48, 30}, {48, 46}, 5, kWhite);
  r.Line({18, 46}, {78, 46}, 5, kWhite);
  r.Line({18, 46}, {18, 60}, 5, kWhite);
  r.Line({78, 46}, {78, 60}, 5, kWhite);
  r.FillRoundRect(4, 60, 30, 24, 5, kWhite);
  r.FillRoundRect(62, 60, 30, 24, 5, kWhite);
  return p;
}

Picture LayoutGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // Tiles of 34 px at a pitch of 40 leave gaps of 6 px.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) r.FillRoundRect(10.f + float(i) * 40, 10.f + float(j) * 40, 34, 34, 6, kWhite);
  return p;
}

Picture UserGlyph() {
  Picture p = Glyph();
  Raster r(p);
  r.FillCircle(48, 30, 18, kWhite);
  // The corner radius is half the height of 36, which gives the shoulders fully round ends.
  r.FillRoundRect(14, 54, 68, 36, 18, kWhite);
  return p;
}

Picture CoinGlyph() {
  Picture p = Glyph();
  Raster r(p);
  r.StrokeCircle(48, 48, 36, 8, kWhite);
  r.StrokeCircle(48, 48, 20, 6, kWhite);
  return p;
}

Picture DoubleGlyph() {
  Picture p = Glyph();
  Raster r(p);
  r.StrokeCircle(36, 52, 26, 7, kWhite);
  r.StrokeCircle(60, 44, 26, 7, kWhite);
  // The plus is centred on (60, 44), the centre of the second ring, so it has to move with that
  // ring.
  r.Line({60, 32}, {60, 56}, 6, kWhite);
  r.Line({48, 44}, {72, 44}, 6, kWhite);
  return p;
}

Picture AdGlyph() {
  Picture p = Glyph();
  Raster r(p);
  r.StrokeRoundRect(8, 18, 80, 60, 12, 7, kWhite);
  const Vec2 play[] = {{40, 34}, {40, 62}, {64, 48}};
  r.FillPolygon(play, kWhite);
  return p;
}

Picture GridGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // Squares of 24 px at a pitch of 28 span 8 to 88, which leaves an equal margin of 8 px on all
  // sides.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.FillRoundRect(8.f + float(i) * 28, 8.f + float(j) * 28, 24, 24, 4, kWhite);
  return p;
}

Picture BuildGlyph() {
  Picture p = Glyph();
  Raster r(p);
  r.FillRoundRect(40, 12, 16, 72, 5, kWhite);
  r.FillRoundRect(12, 40, 72, 16, 5, kWhite);
  return p;
}

Picture RotateGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // The arc runs from 27 to 315 degrees in 24 steps of 12 degrees and leaves a gap of 72 degrees
  // at the right for the arrow head.
  Polyline(r, Arc(48, 50, 32, kPi * 0.15f, kPi * 1.75f, 24), 9, kWhite);
  // Repeats Arc's formula for its first point, with the same centre, radius and start angle.
  // Change them together, or the head comes off the stroke.
  Vec2 tip{48 + std::cos(kPi * 0.15f) * 32, 50 - std::sin(kPi * 0.15f) * 32};
  const Vec2 head[] = {{tip.x - 16, tip.y - 10}, {tip.x + 14, tip.y - 14}, {tip.x + 4, tip.y + 16}};
  r.FillPolygon(head, kWhite);
  return p;
}

Picture DeleteGlyph() {
  Picture p = Glyph();
  Raster r(p);
  r.FillRoundRect(16, 18, 64, 10, 3, kWhite);
  r.FillRoundRect(38, 10, 20, 10, 3, kWhite);
  // Starts 4 px below the lid, which ends at y 28: in a single colour the gap is what separates
  // lid and can.
  const Vec2 can[] = {{22, 32}, {74, 32}, {68, 88}, {28, 88}};
  r.FillPolygon(can, kWhite);
  return p;
}

Picture ResearchGlyph() {
  Picture p = Glyph();
  Raster r(p);
  const Vec2 flask[] = {{38, 8}, {58, 8}, {58, 38}, {84, 84}, {12, 84}, {38, 38}};
  r.FillPolygon(flask, kWhite);
  return p;
}

Picture MoveGlyph() {
  Picture p = Glyph();
  Raster r(p);
  // The shaft ends at x 64, inside the head that begins at x 56, so the overlap leaves no seam.
  r.Line({12, 48}, {64, 48}, 14, kWhite);
  const Vec2 head[] = {{56, 22}, {88, 48}, {56, 74}};
  r.FillPolygon(head, kWhite);
  return p;
}

Picture ChartGlyph() {
  Picture p = Glyph();
  Raster r(p);
  const float bars[][2] = {{14, 40}, {40, 64}, {66, 28}};  // left edge, height
  for (const auto& b : bars) {
    // The box grows upwards from y 84, so a height of 64 covers y 20 to 84.
    const Vec2 box[] = {{b[0], 84}, {b[0] + 18, 84}, {b[0] + 18, 84 - b[1]}, {b[0], 84 - b[1]}};
    r.FillPolygon(box, kWhite);
  }
  r.Line({8, 88}, {90, 88}, 6, kWhite);
  return p;
}

// ---- Coloured pictures --------------------------------------------------------------------------

Picture Menu() { return MakePicture(kMenu, kMenu); }

Picture Hammer() {
  Picture p = Menu();
  Raster r(p);
  r.Line({30, 106}, {78, 58}, 16, Color::Rgb(0xC98B4F));
  // Starts where the handle does and is 2 px wider, so it must come after the handle to cover its
  // lower end as a grip.
  r.Line({30, 106}, {44, 92}, 18, Color::Rgb(0x8A5A2E));
  // Painted after the handle to hide the handle's upper end, which lies within the head.
  r.FillPolygon(RotatedRect({84, 46}, 70, 30, 45), style::kGold);
  // Sits 21 px left of and 21 px above the head's centre, about 30 px along its 45 degree axis, so
  // it covers the head's end, 35 px out, with a darker band.
  r.FillPolygon(RotatedRect({63, 25}, 14, 30, 45), Color::Rgb(0xB8841F));
  return p;
}

Picture RotateArrow() {
  Picture p = Menu();
  Raster r(p);
  const Vec2 c{64, 66};
  const float rad = 38, from = -40, to = 230;  // degrees, clockwise on screen
  Vec2 prev = {c.x + rad * std::cos(from * kPi / 180), c.y + rad * std::sin(from * kPi / 180)};
  // The span of 270 degrees is 45 steps of 6, so the last chord ends exactly at `to`. A step that
  // does not divide the span would stop short of it.
  for (float a = from + 6; a <= to; a += 6) {
    const Vec2 q{c.x + rad * std::cos(a * kPi / 180), c.y + rad * std::sin(a * kPi / 180)};
    r.Line(prev, q, 13, Color::Rgb(0x7CC4FF));
    prev = q;
  }
  // The head at the arc's start, pointing along the turn.
  const float a0 = from * kPi / 180;
  const Vec2 tip{c.x + rad * std::cos(a0), c.y + rad * std::sin(a0)};
  // `normal` points out from the centre and `tangent` is a quarter turn back from it, against the
  // growing angle. At -40 degrees the tangent is about (-0.64, -0.77), up and left, so the head
  // points away from the stroke that starts here.
  const Vec2 tangent{std::sin(a0), -std::cos(a0)}, normal{std::cos(a0), std::sin(a0)};
  r.FillPolygon(std::vector<Vec2>{tip + tangent * 22, tip + normal * 20, tip - normal * 20}, Color::Rgb(0x7CC4FF));
  return p;
}

Picture TrashCan() {
  Picture p = Menu();
  Raster r(p);
  const Color red = Color::Rgb(0xF07167), dark = Color::Rgb(0xB8453C);
  r.FillRoundRect(50, 14, 28, 14, 5, red);
  r.FillRoundRect(24, 24, 80, 14, 6, red);
  // Begins 6 px below the lid and narrows from 64 px to 50 px. The dark ribs come after it, or it
  // would cover them.
  r.FillPolygon(std::vector<Vec2>{{32, 44}, {96, 44}, {89, 114}, {39, 114}}, red);
  for (float x : {48.f, 64.f, 80.f}) r.Line({x, 56}, {x, 102}, 7, dark);
  return p;
}

Picture FactoryPicture() {
  Picture p = Menu();
  Raster r(p);
  const Color wall = Color::Rgb(0xC9D6E3), roof = Color::Rgb(0x9FB3C8);
  // The chimney goes down before the wall, which covers it from y 40 on, so its top 24 px keep the
  // roof colour.
  r.FillRect(90, 16, 16, 40, roof);
  r.FillPolygon(std::vector<Vec2>{{12, 114}, {12, 58}, {38, 76}, {38, 58}, {64, 76}, {64, 58}, {90, 76}, {90, 40},
                                  {106, 40}, {106, 114}},
                wall);
  // The windows keep the 26 px pitch of the roof teeth and sit 10 px in from the start of each.
  for (float x : {22.f, 48.f, 74.f}) r.FillRoundRect(x, 86, 16, 14, 3, style::kGold);
  return p;
}

// The factory with its light walls turned grey, for light backgrounds.
Picture FactoryDarkPicture() {
  // Paints a fresh factory and recolours that copy, so a change to the light picture's shape shows
  // up here as well.
  Picture p = FactoryPicture();
  for (uint32_t& px : p.pixels) {
    Color c = UnpackRgba(px);
    if (c.a == 0) continue;
    // A pixel turns grey when all three channels exceed 150, which takes in the wall (201, 214,
    // 227) and the chimney (159, 179, 200). A colour with one channel at 150 or below is kept.
    // Alpha is carried over, so partly transparent pixels stay so. A new light colour in
    // FactoryPicture would be turned grey too.
    if (c.r > 150 && c.g > 150 && c.b > 150) c = {0x67, 0x78, 0x8A, c.a};
    px = PackRgba(c);
  }
  return p;
}

Picture Flask() {
  Picture p = Menu();
  Raster r(p);
  const Color glass = Color::Rgb(0xE8F1F8), liquid = Color::Rgb(0x5BD38C);
  r.FillRoundRect(48, 10, 32, 10, 4, glass);
  // The glass is a full silhouette. The liquid goes over it, ending 6 px above its base so a rim
  // of glass shows, and the bubbles go over the liquid in the glass colour.
  r.FillPolygon(std::vector<Vec2>{{52, 18}, {76, 18}, {76, 50}, {110, 110}, {18, 110}, {52, 50}}, glass);
  r.FillPolygon(std::vector<Vec2>{{38, 76}, {90, 76}, {104, 104}, {24, 104}}, liquid);
  r.FillCircle(58, 92, 5, Color::Rgb(0xE8F1F8));
  r.FillCircle(74, 84, 4, Color::Rgb(0xE8F1F8));
  return p;
}

Picture Check() {
  Picture p = Menu();
  Raster r(p);
  r.Line({26, 68}, {52, 94}, 18, kIconLight);
  // Starts at the point where the first stroke ends, so the two join at the corner.
  r.Line({52, 94}, {102, 36}, 18, kIconLight);
  return p;
}

Picture Bolt() {
  Picture p = Menu();
  Raster r(p);
  r.FillPolygon(std::vector<Vec2>{{72, 8}, {28, 72}, {58, 72}, {48, 120}, {100, 50}, {68, 50}, {84, 8}},
                Color::Rgb(0xFFF1C9));
  return p;
}

// ---- The registry -------------------------------------------------------------------------------

struct IconDef {
  Icon icon;
  const char* name;
  // A plain function pointer, which a lambda without captures converts to. That keeps the table
  // constexpr.
  Picture (*paint)();
};

// A new icon needs an enum value before kCount and a row at the same position, or the asserts
// below stop the build. Names should differ: RegisterIcons skips a name the registry already
// holds, so a second row with the same name would not get in.
constexpr IconDef kIcons[] = {
    {Icon::InfoGlyph, "help.icon.info", [] { return InfoMark(kInfoGlyph); }},
    {Icon::SettingsGlyph, "help.icon.settings", SettingsGlyph},
    {Icon::CloseGlyph, "help.icon.close", [] { return Cross(kCloseGlyph); }},
    {Icon::FactoryGlyph, "help.icon.factory", FactoryGlyph},
    {Icon::BlueprintGlyph, "help.icon.blueprint", BlueprintGlyph},
    {Icon::LayoutGlyph, "help.icon.layout", LayoutGlyph},
    {Icon::ClockGlyph, "help.icon.clock", [] { return ClockFace(kClockGlyph); }},
    {Icon::UserGlyph, "help.icon.user", UserGlyph},
    {Icon::CoinGlyph, "help.icon.coin", CoinGlyph},
    {Icon::DoubleGlyph, "help.icon.double", DoubleGlyph},
    {Icon::AdGlyph, "help.icon.ad", AdGlyph},
    {Icon::GridGlyph, "help.icon.grid", GridGlyph},
    {Icon::BuildGlyph, "help.icon.build", BuildGlyph},
    {Icon::RotateGlyph, "help.icon.rotate", RotateGlyph},
    {Icon::DeleteGlyph, "help.icon.delete", DeleteGlyph},
    {Icon::ResearchGlyph, "help.icon.research", ResearchGlyph},
    {Icon::MoveGlyph, "help.icon.move", MoveGlyph},
    {Icon::ChartGlyph, "help.icon.chart", ChartGlyph},
    {Icon::Build, "ui.icon.build", Hammer},
    {Icon::Rotate, "ui.icon.rotate", RotateArrow},
    {Icon::Delete, "ui.icon.delete", TrashCan},
    {Icon::Factory, "ui.icon.factory", FactoryPicture},
    {Icon::FactoryDark, "ui.icon.factory.dark", FactoryDarkPicture},
    {Icon::Research, "ui.icon.research", Flask},
    {Icon::Info, "ui.icon.info", [] { return InfoMark(kInfoMenu); }},
    {Icon::InfoDark, "ui.icon.info.dark", [] { return InfoMark(kInfoDark); }},
    {Icon::Close, "ui.icon.close", [] { return Cross(kCloseMenu); }},
    {Icon::Ok, "ui.icon.ok", Check},
    {Icon::Boost, "ui.icon.boost", Bolt},
    {Icon::LockGold, "help.lock", [] { return Padlock(kLockGold); }},
    {Icon::LockSteel, "research.lock", [] { return Padlock(kLockSteel); }},
    {Icon::LockLight, "cellmenu.lock", [] { return Padlock(kLockLight); }},
    {Icon::LockBadge, "service.lock", [] { return Padlock(kLockBadge); }},
    {Icon::ClockMuted, "factory.icon.clock", [] { return ClockFace(kClockMuted); }},
    {Icon::ClockInk, "research.clock", [] { return ClockFace(kClockInk); }},
};
// kCount is the last enumerator and the values count up from 0, so its number is the number of
// icons.
constexpr size_t kIconCount = size_t(Icon::kCount);
static_assert(std::size(kIcons) == kIconCount, "every icon has a row");
// Checked at compile time. Together with the count above it proves that each icon has exactly one
// row.
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < std::size(kIcons); ++i)
    if (kIcons[i].icon != Icon(i)) return false;
  return true;
}
static_assert(RowsInOrder(), "the rows follow the enum, so an icon's row is its number");

}  // namespace

// The order of the layers makes the shape: the body must follow the shackle to hide the ring's
// lower half, and the body's rim comes between them so that it also crosses the shackle. The rim
// shows because it is larger: in the gold lock rimBody is 60 by 46 around a body of 54 by 40, 3 px
// on each side.
void PaintPadlock(Raster& r, const PadlockLook& l) {
  if (l.rim.a > 0) r.StrokeCircle(l.ring.x, l.ring.y, l.ringRadius, l.rimRingWidth, l.rim);
  r.StrokeCircle(l.ring.x, l.ring.y, l.ringRadius, l.ringWidth, l.shackle);
  if (l.rim.a > 0) r.FillRoundRect(l.rimBody.x, l.rimBody.y, l.rimBody.w, l.rimBody.h, l.rimBody.radius, l.rim);
  r.FillRoundRect(l.body.x, l.body.y, l.body.w, l.body.h, l.body.radius, l.bodyColor);
  r.FillCircle(l.hole.x, l.hole.y, l.holeRadius, l.holeColor);
  // A look without a slot, such as the gold lock, ends here.
  if (l.slot.h <= 0) return;
  if (l.slot.radius > 0) r.FillRoundRect(l.slot.x, l.slot.y, l.slot.w, l.slot.h, l.slot.radius, l.holeColor);
  else r.FillRect(l.slot.x, l.slot.y, l.slot.w, l.slot.h, l.holeColor);
}

// A value out of range, kCount included, gives an empty string. The others point at string
// literals, which last for the whole run and need no freeing.
const char* IconName(Icon icon) {
  const size_t i = size_t(icon);
  return i < kIconCount ? kIcons[i].name : "";
}

// There is one flag and one slot per icon, so threads that want the same icon wait for a single
// painting, while different icons do not hold each other up. If a painter throws, call_once leaves
// the flag unset and the next call tries again. The reference stays valid because the array is
// static; a value out of range gets the empty kNone.
const Picture& IconPicture(Icon icon) {
  static std::array<std::once_flag, kIconCount> painted;
  static std::array<Picture, kIconCount> pictures;
  static const Picture kNone;
  const size_t i = size_t(icon);
  if (i >= kIconCount) return kNone;
  std::call_once(painted[i], [i] { pictures[i] = kIcons[i].paint(); });
  return pictures[i];
}

// A picture already stored under an icon's name wins, and that icon is then not painted here at
// all.
void RegisterIcons(PictureRegistry& pictures) {
  for (const IconDef& d : kIcons)
    if (!pictures.Has(d.name)) pictures.Put(d.name, IconPicture(d.icon));
}

}  // namespace mk
