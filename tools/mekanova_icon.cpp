// Paints the application icon with the game's own picture code and writes it as a PNG:
//   mekanova_icon SIZE FILE.png
// The build runs it once per size the desktop wants, so no picture is kept in the sources.
// The icon is drawn as shapes in a 256-unit square scaled to SIZE, so every size is sharp.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/catalog/ItemPictures.h"
#include "game/floor/FloorPictures.h"
#include "platform/picture.h"

namespace {

using mk::Color;
using mk::GearShape;
using mk::kPi;
using mk::Picture;
using mk::Raster;
using mk::Vec2;

// The colours of the floor's cells: the assembler's violet body, steel gears, the belt.
constexpr Color kOutline{22, 24, 30, 255};
constexpr Color kMachineTop{146, 110, 214, 255};
constexpr Color kMachineBottom{92, 62, 164, 255};
constexpr Color kMachineRim{44, 28, 84, 255};
constexpr Color kMachineWindow{66, 44, 124, 255};
constexpr Color kSteel{214, 219, 227, 255};
constexpr Color kSteelHub{172, 179, 190, 255};
constexpr Color kRail{141, 148, 158, 255};
constexpr Color kRailLight{196, 201, 208, 255};
constexpr Color kBeltBed{48, 52, 59, 255};
constexpr Color kBeltSlat{36, 39, 45, 255};

// The tile: a rounded square inside the 256-unit canvas, with room for its shadow.
constexpr float kTileX = 14, kTileY = 12, kTileSize = 228, kTileRadius = 46;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float RoundBoxDistance(Vec2 p, Vec2 c, float half, float r) {
  float qx = std::fabs(p.x - c.x) - (half - r), qy = std::fabs(p.y - c.y) - (half - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Source-over of a straight-alpha colour at coverage 0..1 onto a straight-alpha pixel.
void BlendOver(uint32_t& px, Color c, float coverage) {
  float sa = float(c.a) / 255.f * Clamp01(coverage);
  if (!(sa > 0)) return;
  Color d = mk::UnpackRgba(px);
  float da = float(d.a) / 255.f;
  float oa = sa + da * (1 - sa);
  auto mix = [&](uint8_t s, uint8_t t) {
    return uint8_t(std::lround(std::clamp((float(s) * sa + float(t) * da * (1 - sa)) / oa, 0.f, 255.f)));
  };
  px = mk::PackRgba({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(std::lround(oa * 255.f))});
}

void OutlinedPolygon(Raster& r, const std::vector<Vec2>& pts, Color fill, Color outline, float width) {
  for (size_t k = 0; k < pts.size(); ++k) r.Line(pts[k], pts[(k + 1) % pts.size()], 2 * width, outline);
  r.FillPolygon(pts, fill);
}

// Draws in 256-unit coordinates onto a picture of any size.
struct Canvas {
  Raster& r;
  float s;
  int width;  // of the picture, in pixels
  Vec2 P(float x, float y) const { return {x * s, y * s}; }

  void Gear(Vec2 c, int teeth, float outer, float root, float phase, int windows) {
    const Vec2 m = P(c.x, c.y);
    OutlinedPolygon(r, GearShape(m, teeth, outer * s, root * s, phase), kSteel, kOutline, 2.2f * s);
    // A bright ring inside the teeth, so the gear reads as turned metal, not a flat cut-out.
    r.StrokeCircle(m.x, m.y, root * 0.86f * s, 3 * s, {236, 239, 244, 255});
    for (int k = 0; k < windows; ++k) {
      const float a = phase + 2 * kPi * (float(k) + 0.5f) / float(windows), d = root * 0.58f * s;
      const Vec2 w = m + Vec2(std::cos(a), std::sin(a)) * d;
      r.FillCircle(w.x, w.y, root * 0.2f * s, kOutline);
      r.FillCircle(w.x, w.y, (root * 0.2f - 1.6f) * s, kMachineWindow);
    }
    r.FillCircle(m.x, m.y, root * 0.36f * s, kOutline);
    r.FillCircle(m.x, m.y, (root * 0.36f - 2) * s, kSteelHub);
    r.FillCircle(m.x, m.y, root * 0.14f * s, kOutline);
  }

  // A belt running left to right across the whole picture, between y0 and y1.
  void Belt(float y0, float y1) {
    const float w = float(width) / s;
    r.FillRect(0, y0 * s, w * s, 10 * s, kRail);
    r.FillRect(0, (y0 + 1.5f) * s, w * s, 3 * s, kRailLight);
    r.FillRect(0, (y1 - 10) * s, w * s, 10 * s, kRail);
    r.FillRect(0, (y1 - 8.5f) * s, w * s, 3 * s, kRailLight);
    r.FillRect(0, (y0 + 10) * s, w * s, (y1 - y0 - 20) * s, kBeltBed);
    for (float x = 6; x < w; x += 22) r.FillRect(x * s, (y0 + 10) * s, 3 * s, (y1 - y0 - 20) * s, kBeltSlat);
  }

  // A chevron pointing right, its tip at (tipX, cy), in the yellow of the floor's arrows.
  void Chevron(float tipX, float cy, float halfHeight, float depth, float thickness) {
    const float back = tipX - depth;
    std::vector<Vec2> pts{P(back, cy - halfHeight),
                          P(tipX - thickness, cy),
                          P(back, cy + halfHeight),
                          P(back + thickness, cy + halfHeight),
                          P(tipX, cy),
                          P(back + thickness, cy - halfHeight)};
    OutlinedPolygon(r, pts, mk::kCellArrowColor, kOutline, 2.4f * s);
  }
};

// Draws an item's picture scaled into the square of `size` units centred on c, sampling it
// bilinearly at 4 x 4 points per pixel so it shrinks without jaggies.
void PlaceItem(Picture& target, const Picture& item, Vec2 c, float size, float s) {
  const float x0 = (c.x - size / 2) * s, y0 = (c.y - size / 2) * s, side = size * s;
  const float toSrc = float(item.width) / side;
  auto texel = [&](int x, int y) {
    Color t = mk::PixelAt(item, std::clamp(x, 0, item.width - 1), std::clamp(y, 0, item.height - 1));
    float a = float(t.a) / 255.f;
    return std::array<float, 4>{float(t.r) * a, float(t.g) * a, float(t.b) * a, a};
  };
  for (int y = std::max(0, int(std::floor(y0))); y < std::min(target.height, int(std::ceil(y0 + side))); ++y)
    for (int x = std::max(0, int(std::floor(x0))); x < std::min(target.width, int(std::ceil(x0 + side))); ++x) {
      std::array<float, 4> sum{};
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          float u = (float(x) + (float(i) + 0.5f) / 4 - x0) * toSrc - 0.5f;
          float v = (float(y) + (float(j) + 0.5f) / 4 - y0) * toSrc - 0.5f;
          if (u < -0.5f || v < -0.5f || u > float(item.width) - 0.5f || v > float(item.height) - 0.5f) continue;
          int iu = int(std::floor(u)), iv = int(std::floor(v));
          float fu = u - float(iu), fv = v - float(iv);
          auto a = texel(iu, iv), b = texel(iu + 1, iv), cc = texel(iu, iv + 1), d = texel(iu + 1, iv + 1);
          for (int k = 0; k < 4; ++k)
            sum[size_t(k)] += (a[size_t(k)] * (1 - fu) + b[size_t(k)] * fu) * (1 - fv) +
                              (cc[size_t(k)] * (1 - fu) + d[size_t(k)] * fu) * fv;
        }
      const float alpha = sum[3] / 16;
      if (!(alpha > 0)) continue;
      Color col{uint8_t(std::lround(std::clamp(sum[0] / sum[3], 0.f, 255.f))),
                uint8_t(std::lround(std::clamp(sum[1] / sum[3], 0.f, 255.f))),
                uint8_t(std::lround(std::clamp(sum[2] / sum[3], 0.f, 255.f))), 255};
      BlendOver(target.pixels[size_t(y) * size_t(target.width) + size_t(x)], col, alpha);
    }
}

Picture PaintIcon(int size, const mk::PictureRegistry& items) {
  const float s = float(size) / 256.f;
  const Vec2 tileCentre{kTileX + kTileSize / 2, kTileY + kTileSize / 2};

  // The machine's face, painted edge to edge and then cut to the tile.
  Picture face = mk::MakePicture(size, size);
  Raster fr(face);
  Canvas c{fr, s, size};
  fr.Gradient(0, 0, float(size), float(size), kMachineTop, kMachineBottom);
  fr.FillRoundRect(28 * s, 26 * s, 200 * s, 128 * s, 22 * s, kMachineWindow);
  // Two gears in mesh: the same tooth size (pitch radius per tooth), a tooth of the large one
  // pointing into a gap of the small one along the line between their centres.
  const Vec2 big{160, 90};
  const int bigTeeth = 14, smallTeeth = 9;
  const float toothDepth = 12, pitchPerTooth = 54.f / float(bigTeeth);
  const float bigPitch = pitchPerTooth * float(bigTeeth), smallPitch = pitchPerTooth * float(smallTeeth);
  const float towards = 195 * kPi / 180;  // from the large gear to the small one
  const Vec2 small = big + Vec2(std::cos(towards), std::sin(towards)) * (bigPitch + smallPitch);
  c.Gear(big, bigTeeth, bigPitch + toothDepth / 2, bigPitch - toothDepth / 2, towards, 6);
  c.Gear(small, smallTeeth, smallPitch + toothDepth / 2, smallPitch - toothDepth / 2,
         towards - kPi - kPi / float(smallTeeth), 0);
  c.Belt(160, 232);
  PlaceItem(face, *items.Get("item.2"), {64, 196}, 66, s);
  c.Chevron(134, 196, 20, 20, 9);
  c.Chevron(156, 196, 20, 20, 9);
  PlaceItem(face, *items.Get("item.89"), {204, 196}, 66, s);

  Picture icon = mk::MakePicture(size, size);
  // A soft shadow under the tile.
  Raster ir(icon);
  for (int k = 0; k < 4; ++k) {
    float grow = float(k) * 2;
    ir.FillRoundRect((kTileX - grow) * s, (kTileY + 5 - grow) * s, (kTileSize + 2 * grow) * s,
                     (kTileSize + 2 * grow) * s, (kTileRadius + grow) * s, {0, 0, 0, 30});
  }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vec2 p{(float(x) + 0.5f) / s, (float(y) + 0.5f) / s};
      const float sd = RoundBoxDistance(p, tileCentre, kTileSize / 2, kTileRadius) * s;
      Color f = mk::UnpackRgba(face.pixels[size_t(y) * size_t(size) + size_t(x)]);
      BlendOver(icon.pixels[size_t(y) * size_t(size) + size_t(x)], f, Clamp01(0.5f - sd));
    }
  ir.StrokeRoundRect(kTileX * s, kTileY * s, kTileSize * s, kTileSize * s, kTileRadius * s, 5 * s, kMachineRim);
  ir.StrokeRoundRect((kTileX + 5) * s, (kTileY + 5) * s, (kTileSize - 10) * s, (kTileSize - 10) * s,
                     (kTileRadius - 5) * s, 2 * s, {190, 160, 240, 160});
  mk::BleedEdges(icon);
  return icon;
}

bool SavePng(const Picture& pic, const std::string& path) {
  // Picture pixels are 0xRRGGBBAA words, which is SDL's packed RGBA8888.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pic.pixels.data()), pic.width,
                                                            pic.height, 32, pic.width * 4, SDL_PIXELFORMAT_RGBA8888);
  if (!surface) {
    std::fprintf(stderr, "mekanova_icon: %s\n", SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "mekanova_icon: cannot write %s: %s\n", path.c_str(), IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mekanova_icon SIZE FILE.png\n");
    return 2;
  }
  char* end = nullptr;
  long size = std::strtol(argv[1], &end, 10);
  if (!end || *end != '\0' || size < 16 || size > 1024) {
    std::fprintf(stderr, "mekanova_icon: SIZE must be a whole number of pixels from 16 to 1024, not '%s'\n", argv[1]);
    return 2;
  }
  mk::PictureRegistry items;
  mk::RegisterItemPictures(items);
  return SavePng(PaintIcon(int(size), items), argv[2]) ? 0 : 1;
}
