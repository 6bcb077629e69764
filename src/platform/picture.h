#pragma once
// Pictures drawn in code: cell kinds, item icons, buttons. The game paints them once with a
// Raster, registers them by name, and sprites and images name them.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"

namespace mk {

// Pixels are RGBA8888 with straight alpha, row-major, top row first; one uint32_t holds
// R in the high byte and A in the low byte (0xRRGGBBAA).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  int version = 0;  // set by the registry; a renderer refreshes its copy when it changes
};

constexpr uint32_t PackRgba(Color c) {
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | uint32_t(c.a);
}
constexpr Color UnpackRgba(uint32_t p) { return {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }

// A picture of that size filled with one colour (transparent by default).
Picture MakePicture(int width, int height, Color fill = {0, 0, 0, 0});
// The pixel at (x, y); transparent black outside the picture.
Color PixelAt(const Picture& p, int x, int y);

// The outline of a gear centred on c: `teeth` trapezoid teeth between the root and the outer
// radius, the first centred at angle `phase`.
std::vector<Vec2> GearShape(Vec2 c, int teeth, float outer, float root, float phase);

// Paints on a picture in pixel units (x right, y down, pixel (i, j) covers [i, i+1) x [j, j+1)).
// Edges are anti-aliased by the share of each pixel a shape covers; shapes blend source-over.
// Anything outside the picture is cut off.
class Raster {
 public:
  explicit Raster(Picture& target) : pic_(target) {}

  void Clear(Color c);
  void FillRect(float x, float y, float w, float h, Color c);
  void FillRoundRect(float x, float y, float w, float h, float radius, Color c);
  // A border of `width` pixels lying inside the rectangle.
  void StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Color c);
  void FillCircle(float cx, float cy, float r, Color c);
  // A ring of `width` pixels centred on the circle of radius r.
  void StrokeCircle(float cx, float cy, float r, float width, Color c);
  // Any simple polygon (convex or not), points in order; self-overlaps fill by the non-zero rule.
  void FillPolygon(std::span<const Vec2> points, Color c);
  // A segment `width` pixels wide; round caps reach width/2 past the ends, flat caps stop at them.
  void Line(Vec2 a, Vec2 b, float width, Color c, bool roundCaps = true);
  // A vertical gradient, `top` at the rectangle's top edge to `bottom` at its bottom edge.
  void Gradient(float x, float y, float w, float h, Color top, Color bottom, float radius = 0);

 private:
  // Blends colour c at coverage 0..1 into pixel (x, y), which the caller has bounds-checked.
  void Blend(int x, int y, Color c, float coverage);
  Picture& pic_;
};

class PictureRegistry {
 public:
  // Adds or replaces a picture. Each Put gives it a new version, so drawn copies refresh.
  void Put(const std::string& name, Picture picture);
  const Picture* Get(const std::string& name) const;
  bool Has(const std::string& name) const { return Get(name) != nullptr; }
  size_t size() const { return pictures_.size(); }
  // Changes with every Put: a drawing cached before shows an old picture when it differs.
  int generation() const { return nextVersion_; }

 private:
  std::unordered_map<std::string, Picture> pictures_;
  int nextVersion_ = 1;
};

}  // namespace mk
