#include "game/floor/FloorPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/catalog/ItemPictures.h"
#include "game/defs/FactoryDefs.h"

namespace mk {
namespace {

constexpr float kS = float(kCellPictureSize);
constexpr float kMid = kS / 2;

constexpr Color kOutline{22, 24, 30, 255};

// ---- Helpers ------------------------------------------------------------------------------

// A polygon with a border of `width` pixels centred on its edges.
void OutlinedPolygon(Raster& r, const std::vector<Vec2>& pts, Color fill, Color outline, float width) {
  for (size_t k = 0; k < pts.size(); ++k) r.Line(pts[k], pts[(k + 1) % pts.size()], 2 * width, outline);
  r.FillPolygon(pts, fill);
}

// An arrow from tail to tip: a shaft and a triangular head.
std::vector<Vec2> ArrowShape(Vec2 tail, Vec2 tip, float shaftWidth, float headWidth, float headLength) {
  Vec2 d = tip - tail;
  float len = d.Length();
  Vec2 u = d * (1 / len), n{-u.y, u.x};
  Vec2 neck = tip - u * headLength;
  float s = shaftWidth / 2, h = headWidth / 2;
  return {tail + n * s, neck + n * s, neck + n * h, tip, neck - n * h, neck - n * s, tail - n * s};
}

// A chevron pointing down, its tip at (cx, tipY).
std::vector<Vec2> Chevron(float cx, float tipY, float halfWidth, float height, float thickness) {
  float top = tipY - height;
  return {{cx - halfWidth, top},
          {cx, tipY - thickness},
          {cx + halfWidth, top},
          {cx + halfWidth, top + thickness},
          {cx, tipY},
          {cx - halfWidth, top + thickness}};
}

void Gear(Raster& r, Vec2 c, int teeth, float outer, float root, float hole, float phase) {
  std::vector<Vec2> g = GearShape(c, teeth, outer, root, phase);
  OutlinedPolygon(r, g, {214, 219, 227, 255}, kOutline, 2);
  r.FillCircle(c.x, c.y, root * 0.62f, {172, 179, 190, 255});
  r.FillCircle(c.x, c.y, hole, kOutline);
}

// ---- The floor tile under every work cell --------------------------------------------------

constexpr Color kFloor{178, 184, 193, 255};

void FloorTile(Raster& r) {
  r.Clear({128, 135, 145, 255});                       // the seam between tiles
  r.FillRect(2, 2, kS - 4, kS - 4, kFloor);
  r.FillRect(2, 2, kS - 4, 2, {201, 206, 213, 255});   // light from the top left
  r.FillRect(2, 2, 2, kS - 4, {201, 206, 213, 255});
  r.FillRect(2, kS - 4, kS - 4, 2, {152, 159, 169, 255});
  r.FillRect(kS - 4, 2, 2, kS - 4, {152, 159, 169, 255});
  // Four plates per tile, faintly.
  r.FillRect(kMid - 1, 4, 1, kS - 8, {160, 166, 176, 255});
  r.FillRect(kMid, 4, 1, kS - 8, {194, 199, 206, 255});
  r.FillRect(4, kMid - 1, kS - 8, 1, {160, 166, 176, 255});
  r.FillRect(4, kMid, kS - 8, 1, {194, 199, 206, 255});
  for (float x : {11.f, kS - 11}) {
    for (float y : {11.f, kS - 11}) {
      r.FillCircle(x, y, 2.8f, {138, 145, 155, 255});
      r.FillCircle(x - 0.6f, y - 0.6f, 1.3f, {210, 214, 220, 255});
    }
  }
}

// ---- Cell kinds ---------------------------------------------------------------------------

// No floor: dark and hatched.
Picture NullCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  // Diagonal stripes 7 pixels wide every 22 pixels, anti-aliased by their distance.
  const Color ground{50, 54, 62, 255}, stripe{70, 76, 86, 255};
  const float period = 22, half = 3.5f, slant = 0.70710678f;
  for (int y = 0; y < kCellPictureSize; ++y)
    for (int x = 0; x < kCellPictureSize; ++x) {
      float u = float(x - y) * slant;  // across the stripes
      float p = period * slant;
      float d = std::fabs(u - p * std::round(u / p));
      float cov = std::clamp(half - d + 0.5f, 0.f, 1.f);
      auto ch = [cov](uint8_t a, uint8_t b) { return uint8_t(float(a) + (float(b) - float(a)) * cov + 0.5f); };
      pic.pixels[size_t(y) * size_t(kCellPictureSize) + size_t(x)] =
          PackRgba({ch(ground.r, stripe.r), ch(ground.g, stripe.g), ch(ground.b, stripe.b), 255});
    }
  r.StrokeRoundRect(0, 0, kS, kS, 0, 3, {30, 33, 39, 255});
  return pic;
}

Picture EmptyCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  FloorTile(r);
  return pic;
}

// A green hopper that releases items downwards.
Picture InputCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  FloorTile(r);
  r.FillRoundRect(11, 11, 106, 106, 15, {24, 84, 40, 255});
  r.Gradient(15, 15, 98, 98, {104, 201, 116, 255}, {46, 150, 66, 255}, 12);
  // The hopper's mouth.
  r.FillPolygon(std::vector<Vec2>{{22, 22}, {106, 22}, {88, 60}, {40, 60}}, {30, 98, 48, 255});
  r.FillPolygon(std::vector<Vec2>{{29, 27}, {99, 27}, {84, 55}, {44, 55}}, {18, 64, 30, 255});
  r.FillRect(29, 27, 70, 3, {12, 44, 20, 255});
  OutlinedPolygon(r, ArrowShape({kMid, 56}, {kMid, 118}, 18, 46, 26), kCellArrowColor, kOutline, 3);
  return pic;
}

// A polyline along a circular arc, angles in radians (y down, so growing angles turn clockwise).
void Arc(Raster& r, Vec2 c, float radius, float from, float to, float width, Color colour) {
  const int steps = std::max(2, int(std::fabs(to - from) / (kPi / 24)));
  Vec2 prev{c.x + radius * std::cos(from), c.y + radius * std::sin(from)};
  for (int k = 1; k <= steps; ++k) {
    float a = from + (to - from) * float(k) / float(steps);
    Vec2 p{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    r.Line(prev, p, width, colour);
    prev = p;
  }
}

// A gold sale point with a coin.
Picture OutputCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  FloorTile(r);
  r.FillRoundRect(11, 11, 106, 106, 15, {130, 88, 6, 255});
  r.Gradient(15, 15, 98, 98, {255, 222, 110, 255}, {222, 160, 36, 255}, 12);
  r.StrokeRoundRect(21, 21, 86, 86, 8, 2, {255, 241, 186, 150});
  r.FillCircle(kMid, kMid, 35, {150, 100, 6, 255});
  r.FillCircle(kMid, kMid, 31, {255, 228, 120, 255});
  r.StrokeCircle(kMid, kMid, 25, 2, {214, 160, 30, 255});
  // "$": two bowls of an S and a bar through them.
  const Color ink{112, 70, 0, 255};
  const Vec2 upper{kMid, kMid - 9.5f}, lower{kMid, kMid + 9.5f};
  Arc(r, upper, 9.5f, -kPi / 6, -3 * kPi / 2, 7, ink);
  Arc(r, lower, 9.5f, -kPi / 2, 5 * kPi / 6, 7, ink);
  r.Line({kMid, kMid - 26}, {kMid, kMid + 26}, 5, ink);
  return pic;
}

// The dark bed of a belt with steel rails, running through the tile's edges.
void BeltBed(Raster& r, float x0, float x1) {
  r.FillRect(x0 - 5, 0, 9, kS, {141, 148, 158, 255});
  r.FillRect(x1 - 4, 0, 9, kS, {141, 148, 158, 255});
  r.FillRect(x0 - 4, 0, 2, kS, {196, 201, 208, 255});
  r.FillRect(x1 - 3, 0, 2, kS, {196, 201, 208, 255});
  r.FillRect(x0 + 4, 0, x1 - x0 - 8, kS, {48, 52, 59, 255});
  for (float y = 4; y < kS; y += 16) {
    r.FillRect(x0 + 4, y, x1 - x0 - 8, 2, {36, 39, 45, 255});
    r.FillRect(x0 + 4, y + 2, x1 - x0 - 8, 1, {64, 69, 77, 255});
  }
}

// A belt carrying items down, shown by three chevrons.
Picture BeltCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  FloorTile(r);
  BeltBed(r, 20, 108);
  for (float tip : {40.f, 79.f, 118.f})
    OutlinedPolygon(r, Chevron(kMid, tip, 30, 28, 12), kCellArrowColor, kOutline, 2.5f);
  return pic;
}

// A splitter on a crossing of belts: the main route down, and the two side routes that
// chosen items take.
Picture SeparatorCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  FloorTile(r);
  BeltBed(r, 20, 108);
  // The side arms, as wide as a belt, with their rails.
  const Color rail{141, 148, 158, 255}, bed{48, 52, 59, 255};
  r.FillRect(0, 15, 24, 9, rail);
  r.FillRect(kS - 24, 15, 24, 9, rail);
  r.FillRect(0, 104, 24, 9, rail);
  r.FillRect(kS - 24, 104, 24, 9, rail);
  r.FillRect(0, 24, kS, 80, bed);
  OutlinedPolygon(r, ArrowShape({kMid, kMid}, {5, kMid}, 13, 32, 18), kCellSideArrowColor, kOutline, 2.5f);
  OutlinedPolygon(r, ArrowShape({kMid, kMid}, {kS - 5, kMid}, 13, 32, 18), kCellSideArrowColor, kOutline, 2.5f);
  // The hub that sorts.
  r.FillCircle(kMid, kMid, 27, kOutline);
  r.FillCircle(kMid, kMid, 24, {60, 123, 218, 255});
  r.FillCircle(kMid - 5, kMid - 6, 12, {104, 160, 238, 255});
  OutlinedPolygon(r, ArrowShape({kMid, kMid - 10}, {kMid, kS - 5}, 17, 40, 22), kCellArrowColor, kOutline, 3);
  return pic;
}

// An assembler: a machine with gears that puts its product out at the bottom.
Picture AssemblerCell() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  FloorTile(r);
  r.FillRoundRect(10, 10, 108, 108, 15, {44, 28, 84, 255});
  r.Gradient(14, 14, 100, 100, {146, 110, 214, 255}, {92, 62, 164, 255}, 12);
  r.FillRoundRect(20, 20, 88, 60, 9, {66, 44, 124, 255});
  Gear(r, {50, 50}, 10, 25, 19, 5, 0.1f);
  Gear(r, {86, 55}, 8, 17, 12.5f, 3.5f, 0.35f);
  // The output chute.
  r.FillRoundRect(36, 86, 56, 30, 6, {38, 24, 72, 255});
  OutlinedPolygon(r, ArrowShape({kMid, 78}, {kMid, 121}, 15, 36, 20), kCellArrowColor, kOutline, 3);
  return pic;
}

// A clockwise arrow around the cell's middle, drawn see-through over the cell.
Picture TurnMarker() {
  Picture pic = MakePicture(kCellPictureSize, kCellPictureSize);
  Raster r(pic);
  const Vec2 c{kMid, kMid};
  const float radius = 40, from = -kPi / 3, to = from + 1.5f * kPi;
  const Vec2 end{c.x + radius * std::cos(to), c.y + radius * std::sin(to)};
  const Vec2 along{-std::sin(to), std::cos(to)}, out{std::cos(to), std::sin(to)};
  const std::vector<Vec2> head{end + out * 20, end + along * 24, end - out * 20};
  Arc(r, c, radius, from, to, 17, kOutline);
  for (size_t k = 0; k < head.size(); ++k) r.Line(head[k], head[(k + 1) % head.size()], 7, kOutline);
  r.FillPolygon(head, kOutline);
  const Color white{255, 255, 255, 255};
  Arc(r, c, radius, from, to, 10, white);
  std::vector<Vec2> inner{end + out * 15, end + along * 18.5f, end - out * 15};
  r.FillPolygon(inner, white);
  for (uint32_t& px : pic.pixels) {
    Color p = UnpackRgba(px);
    p.a = uint8_t(std::lround(float(p.a) * 0.78f));
    px = PackRgba(p);
  }
  BleedEdges(pic);
  return pic;
}

// ---- Backgrounds --------------------------------------------------------------------------

// One muted theme per factory (its row of the factory definitions); the floor tiles are
// lighter, so the grid stays easy to see.
Color Theme(int factory) {
  const defs::FactoryDef* f = defs::Factory(factory);
  const std::uint32_t rgb = f ? f->themeRgb : defs::kFactories[0].themeRgb;
  return Color::Rgb(rgb);
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Concrete slabs of 128 pixels with a faint grain; the picture tiles seamlessly.
Picture Background(int factory) {
  const int n = kFloorBackgroundSize;
  Picture pic = MakePicture(n, n);
  const Color base = Theme(factory);
  const uint32_t seed = uint32_t(factory) + 1;
  // A slow wave across the slabs, split into a row and a column factor.
  std::vector<float> waveX(static_cast<size_t>(n)), waveY(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    waveX[size_t(i)] = 3.f * std::sin(float(i) * 2 * kPi / 256.f + float(factory));
    waveY[size_t(i)] = std::sin(float(i) * 2 * kPi / 512.f);
  }
  int slab[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) slab[j][i] = int(Hash(uint32_t(i), uint32_t(j), seed) % 13u) - 6;
  uint32_t grain = Hash(7, 11, seed) | 1u;
  auto channel = [](uint8_t v, int shade) { return uint8_t(std::clamp(int(v) + shade, 0, 255)); };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int sx = x % 128, sy = y % 128;
      grain ^= grain << 13, grain ^= grain >> 17, grain ^= grain << 5;  // xorshift
      float wave = waveX[size_t(x)] * waveY[size_t(y)];
      int shade = slab[(y / 128) % 4][(x / 128) % 4] + int(grain % 9u) - 4 + int(std::floor(wave + 0.5f));
      if (sx < 2 || sy < 2)
        shade -= 24;  // the joint
      else if (sx == 2 || sy == 2)
        shade += 10;
      pic.pixels[size_t(y) * size_t(n) + size_t(x)] =
          PackRgba({channel(base.r, shade), channel(base.g, shade), channel(base.b, shade), 255});
    }
  return pic;
}

}  // namespace

Color FloorThemeColor(int factory) {
  return Theme(factory);
}

void RegisterFloorPictures(PictureRegistry& registry) {
  for (const defs::CellKindDef& d : defs::kCellKinds) {
    Picture pic;
    switch (d.look) {
      case defs::CellLook::kNoFloor: pic = NullCell(); break;
      case defs::CellLook::kEmpty: pic = EmptyCell(); break;
      case defs::CellLook::kInput: pic = InputCell(); break;
      case defs::CellLook::kOutput: pic = OutputCell(); break;
      case defs::CellLook::kBelt: pic = BeltCell(); break;
      case defs::CellLook::kSeparator: pic = SeparatorCell(); break;
      case defs::CellLook::kAssembler: pic = AssemblerCell(); break;
    }
    registry.Put("cell." + std::to_string(d.kind), std::move(pic));
  }
  registry.Put("cell.turnmarker", TurnMarker());
  for (int f = 0; f < kFloorBackgroundCount; ++f) registry.Put("bg." + std::to_string(f), Background(f));
}

}  // namespace mk
