#include "game/catalog/ItemPictures.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/ItemDefs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace mk {
namespace {

// What an icon needs from the item's row: the grade (0 raw, 1-3 product grade, 9 "No Item"), the
// first ingredient (which gives a product its colour) and the label. Labels come from the
// English names: element symbols for the metals, the metal's letter and the form for pipes,
// wires and bars (CP = copper pipe), else the name's leading letters; the two Fans, Valves
// and Air blowers are told apart by a digit.
struct ItemLook {
  int kind;
  int first;
  std::string_view label;
};

constexpr ItemLook LookOf(const defs::ItemDef& d) { return {d.kind, d.recipe[0].item, d.label}; }

// Family colours of the raw materials, by item number 1..13.
constexpr uint32_t kFamilyRgb[14] = {
    0x9AA0A8,  // (none)
    0x8A949F,  // iron: grey
    0xD97636,  // copper: orange
    0xB4C6DA,  // aluminium: light blue-grey
    0x2A2A30,  // oil: black
    0x8F80B0,  // titanium: violet-grey
    0xF2C12E,  // gold: yellow
    0x58DDF0,  // diamond: cyan
    0xEDF0F4,  // silver: white
    0xEFE1BC,  // ceramic: cream
    0x2C4B94,  // silicon: dark blue
    0x8A5528,  // tree: brown
    0x8F7F6C,  // stone: grey-brown
    0x62D043,  // uranium: green
};

// ---- The stroke font ----------------------------------------------------------------------
// 5 x 7 dots per glyph. Neighbouring dots are joined by strokes (diagonals only where no
// corner dot already joins them), so it reads like a vector font at any size.

struct Glyph {
  char c;
  const char* rows[7];
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
};
// clang-format on



const Glyph* FindGlyph(char c) {
  char up = char(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs)
    if (g.c == up) return &g;
  return nullptr;
}

bool Dot(const Glyph& g, int col, int row) {
  return col >= 0 && col < 5 && row >= 0 && row < 7 && g.rows[row][col] == '#';
}

struct Segment {
  Vec2 a, b;
};

// The strokes of one glyph in dot units (dot centres at col + 0.5, row + 0.5): neighbouring
// dots are joined, diagonals only where no corner dot joins them already.
std::vector<Segment> BuildStrokes(const Glyph& g) {
  std::vector<Segment> out;
  auto diagonal = [&](int c0, int r0, int c1, int r1) {
    return Dot(g, c0, r0) && Dot(g, c1, r1) && !Dot(g, c1, r0) && !Dot(g, c0, r1);
  };
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col) {
      if (!Dot(g, col, row)) continue;
      Vec2 p{float(col) + 0.5f, float(row) + 0.5f};
      size_t before = out.size();
      if (Dot(g, col + 1, row)) out.push_back({p, p + Vec2(1, 0)});
      if (Dot(g, col, row + 1)) out.push_back({p, p + Vec2(0, 1)});
      if (diagonal(col, row, col + 1, row + 1)) out.push_back({p, p + Vec2(1, 1)});
      if (diagonal(col, row, col - 1, row + 1)) out.push_back({p, p + Vec2(-1, 1)});
      bool reached = Dot(g, col - 1, row) || Dot(g, col, row - 1) || diagonal(col - 1, row - 1, col, row) ||
                     diagonal(col + 1, row - 1, col, row);
      if (out.size() == before && !reached) out.push_back({p, p});  // a lone dot
    }
  return out;
}

const std::vector<Segment>& StrokesOf(const Glyph& g) {
  static const std::vector<std::vector<Segment>> all = [] {
    std::vector<std::vector<Segment>> v;
    for (const Glyph& glyph : kGlyphs) v.push_back(BuildStrokes(glyph));
    return v;
  }();
  return all[size_t(&g - kGlyphs)];
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
  return (ap - ab * t).Length();
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Coverage of a pixel whose centre lies `sd` pixels outside a shape's edge (negative inside).
float Cover(float sd) { return Clamp01(0.5f - sd); }

// Source-over of colour c at coverage 0..1 onto a straight-alpha pixel.
void BlendPixel(uint32_t& px, Color c, float cov) {
  float sa = float(c.a) / 255.f * Clamp01(cov);
  if (!(sa > 0)) return;
  if (sa >= 1) {
    px = PackRgba(c);
    return;
  }
  Color d = UnpackRgba(px);
  float da = float(d.a) / 255.f;
  float oa = sa + da * (1 - sa);
  auto mix = [&](uint8_t s, uint8_t t) {
    return uint8_t(std::min(255.f, (float(s) * sa + float(t) * da * (1 - sa)) / oa + 0.5f));
  };
  px = PackRgba({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(std::min(255.f, oa * 255.f + 0.5f))});
}

// ---- Colours ------------------------------------------------------------------------------

Color Mix(Color a, Color b, float t) {
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(float(x) + (float(y) - float(x)) * t + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

float Luma(Color c) { return 0.299f * float(c.r) + 0.587f * float(c.g) + 0.114f * float(c.b); }

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kInkDark{24, 27, 34, 255};
constexpr Color kShadow{0, 0, 0, 70};
constexpr Color kGoldRim{232, 176, 20, 255};

struct Palette {
  Color base, light, dark, outline, ink, halo;
};

Palette PaletteFor(Color base) {
  Palette p;
  p.base = base;
  p.light = Mix(base, kWhite, 0.45f);
  p.dark = Mix(base, kBlack, 0.4f);
  // A black or navy body gets a light rim, so it still stands out on a dark belt.
  p.outline = Luma(base) < 70 ? Mix(base, kWhite, 0.55f) : Mix(base, kBlack, 0.55f);
  if (Luma(base) > 120) {
    p.ink = kInkDark;
    p.halo = Mix(base, kWhite, 0.6f);
  } else {
    p.ink = kWhite;
    p.halo = Mix(base, kBlack, 0.55f);
  }
  return p;
}

int FamilyOf(int idx) {
  // The recipes have no cycles; the bound only keeps a bad table row from looping.
  for (int depth = 0; depth < 16 && idx > 13; ++depth) idx = defs::kItems[idx].recipe[0].item;
  return idx >= 1 && idx <= 13 ? idx : 0;
}

bool IsFinalProduct(int idx) {
  return defs::FactoryOfFinalProduct(idx) >= 0;  // they wear a gold rim
}

// ---- Frames: the shape and colour of an icon, without its label ---------------------------
// Drawn from signed distances (negative inside), one pass per picture.

constexpr float kC = kItemPictureSize / 2.f;  // the centre
constexpr float kShadowDrop = 3;

// Deterministic jitter in [-1, 1] for item idx, step k.
float Jitter(int idx, int k) {
  uint32_t h = uint32_t(idx) * 2654435761u ^ uint32_t(k + 1) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h % 2001u) / 1000.f - 1.f;
}

float RoundBox(Vec2 p, float half, float radius) {
  float qx = std::fabs(p.x) - (half - radius), qy = std::fabs(p.y) - (half - radius);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// A hexagon with flat top and bottom edges `apothem` from the centre.
float Hexagon(Vec2 p, float apothem) {
  const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
  p = {std::fabs(p.x), std::fabs(p.y)};
  float dot = std::min(kx * p.x + ky * p.y, 0.f);
  p = {p.x - 2 * dot * kx, p.y - 2 * dot * ky};
  p = {p.x - std::clamp(p.x, -kz * apothem, kz * apothem), p.y - apothem};
  return p.Length() * (p.y < 0 ? -1.f : 1.f);
}

// The outer edge of each shape, relative to the centre.
struct Shape {
  int kind = 1;
  float radii[13] = {};  // a nugget's outline at 13 angles
  float phase = 0;

  float Distance(Vec2 p) const {
    float d = p.Length();
    switch (kind) {
      case 0: {  // nugget: a smooth blob through the 13 radii
        float t = (std::atan2(p.y, p.x) - phase) / (2 * kPi) * 13;
        t -= 13 * std::floor(t / 13);
        int k = int(t) % 13;
        float f = t - std::floor(t);
        f = f * f * (3 - 2 * f);
        return d - (radii[k] + (radii[(k + 1) % 13] - radii[k]) * f);
      }
      case 1: return RoundBox(p, 41, 18);
      case 2: return Hexagon(p, 40.7f);
      default: {  // rosette of twelve points
        float t = (std::atan2(p.y, p.x) + kPi / 2) / (kPi / 6);
        float tri = std::fabs(2 * (t - std::floor(t)) - 1);
        return (d - (41 + 6.5f * (1 - tri))) * 0.88f;
      }
    }
  }
};

Picture DrawFrame(int kind, int idx, const Palette& pal, bool final) {
  Picture pic = MakePicture(kItemPictureSize, kItemPictureSize);
  Shape shape;
  shape.kind = kind;
  if (kind == 0) {
    shape.phase = Jitter(idx, 99) * kPi;
    for (int k = 0; k < 13; ++k) shape.radii[k] = 39.5f + 3.f * Jitter(idx, k);
  }
  const Color rim = kind == 3 && final ? kGoldRim : pal.outline;
  const Color upper = Mix(pal.base, pal.light, 0.7f), lower = Mix(pal.base, pal.dark, 0.3f);
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const Vec2 p{float(x) + 0.5f - kC, float(y) + 0.5f - kC};
      uint32_t& px = pic.pixels[size_t(y) * size_t(pic.width) + size_t(x)];
      const float sd = shape.Distance(p);
      // The shadow shows only in a band along the lower edge: the rim hides it inside, and the
      // distances grow about as fast as the pixels, so it cannot reach further out.
      if (sd > -0.5f && sd < kShadowDrop + 1.5f)
        BlendPixel(px, kShadow, Cover(shape.Distance({p.x, p.y - kShadowDrop})));
      if (sd > 0.5f) continue;
      const float body = sd + 3.5f;
      if (body > -0.5f) BlendPixel(px, rim, Cover(sd));
      switch (kind) {
        case 0: {  // lit from the top left
          float reach = 38.f;
          Vec2 u{p.x / reach, p.y / reach};
          float hl = Clamp01(1 - Vec2(u.x + 0.38f, u.y + 0.42f).Length() / 0.85f);
          float dk = Clamp01(u.x * 0.55f + u.y * 0.65f);
          Color c = Mix(Mix(pal.base, pal.light, hl * 0.95f), pal.dark, dk * 0.5f);
          BlendPixel(px, c, Cover(body));
          BlendPixel(px, {255, 255, 255, 150}, Cover(Vec2(p.x + 17, p.y + 19).Length() - 4.5f));
          break;
        }
        case 1:
          BlendPixel(px, Mix(upper, lower, Clamp01((p.y + 37.5f) / 75)), Cover(RoundBox(p, 37.5f, 15)));
          break;
        case 2: {  // a nut: upper facets lit, lower ones in shade, a flat top face
          float t = Clamp01(p.y / 4 + 0.5f);
          BlendPixel(px, Mix(Mix(pal.base, pal.light, 0.2f), Mix(pal.base, pal.dark, 0.35f), t), Cover(body));
          BlendPixel(px, Mix(pal.base, pal.light, 0.3f), Cover(Hexagon({p.x, p.y + 1.5f}, 31.5f)));
          break;
        }
        default: {
          float d = p.Length();
          BlendPixel(px, Mix(pal.base, pal.dark, 0.2f), Cover(body));
          BlendPixel(px, Mix(upper, Mix(pal.base, pal.light, 0.15f), Clamp01((p.y + 32) / 64)), Cover(d - 32));
          BlendPixel(px, rim, Cover(std::fabs(d - 32) - (final ? 2.5f : 1.3f)));
          break;
        }
      }
    }
  BleedEdges(pic);
  return pic;
}

// Item 0: a dashed ring around a faint slot.
Picture DrawEmptySlot() {
  Picture pic = MakePicture(kItemPictureSize, kItemPictureSize);
  const Color line{140, 147, 156, 220};
  const float radius = 34, period = 2 * kPi * radius / 16, dash = 0.55f * period;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const Vec2 p{float(x) + 0.5f - kC, float(y) + 0.5f - kC};
      uint32_t& px = pic.pixels[size_t(y) * size_t(pic.width) + size_t(x)];
      float d = p.Length();
      BlendPixel(px, {255, 255, 255, 28}, Cover(d - radius + 1));
      float s = (std::atan2(p.y, p.x) + kPi) * radius;
      float local = s - period * std::floor(s / period);
      float along = std::max(-local, local - dash);  // distance past the dash's ends
      float across = std::fabs(d - radius);
      float sd = (along > 0 ? std::sqrt(along * along + across * across) : across) - 2.25f;
      BlendPixel(px, line, Cover(sd));
    }
  BleedEdges(pic);
  return pic;
}

// Dot pitch of a label by its length and the room the shape leaves.
float LabelPitch(size_t length, int kind) {
  if (length <= 1) return 6.0f;
  if (length == 2) return kind == 3 ? 4.8f : 5.2f;
  return kind == 3 ? 3.7f : (kind == 0 ? 3.8f : 4.1f);
}

ItemLook Look(int idx) {
  if (idx < 0 || idx >= kItemPictureCount) throw std::out_of_range("item picture " + std::to_string(idx));
  return LookOf(defs::kItems[idx]);
}

}  // namespace

std::string_view ItemPictureLabel(int idx) { return Look(idx).label; }

float LabelWidth(std::string_view text, float pitch) {
  return text.empty() ? 0.f : (6.f * float(text.size()) - 1.f) * pitch;
}

void DrawLabel(Picture& pic, std::string_view text, Vec2 centre, float pitch, Color ink, Color halo,
               float haloWidth) {
  if (pic.pixels.size() != size_t(std::max(0, pic.width)) * size_t(std::max(0, pic.height))) return;
  if (text.empty() || !(pitch > 0) || !std::isfinite(pitch) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
    return;
  haloWidth = std::isfinite(haloWidth) ? std::max(0.f, haloWidth) : 0.f;
  const float half = 0.46f * pitch;  // half the stroke width
  const float reach = half + haloWidth + 1;
  const float width = LabelWidth(text, pitch);
  const Vec2 origin{centre.x - width / 2, centre.y - 3.5f * pitch};
  if (!std::isfinite(origin.x - reach) || !std::isfinite(origin.x + width + reach) ||
      !std::isfinite(origin.y - reach) || !std::isfinite(origin.y + 7 * pitch + reach))
    return;

  // The label's box, cut to the picture (in float first, so huge values never overflow an int).
  auto clampTo = [](float v, int limit) { return v > 0 ? int(std::min(v, float(limit))) : 0; };
  const int x0 = clampTo(std::floor(origin.x - reach), pic.width);
  const int x1 = clampTo(std::ceil(origin.x + width + reach), pic.width);
  const int y0 = clampTo(std::floor(origin.y - reach), pic.height);
  const int y1 = clampTo(std::ceil(origin.y + 7 * pitch + reach), pic.height);
  if (x1 <= x0 || y1 <= y0) return;
  const int w = x1 - x0;

  // Coverage of halo and ink, combined by maximum so overlapping strokes never darken a
  // translucent halo; then painted once.
  std::vector<float> inkCov(size_t(w) * size_t(y1 - y0), 0.f), haloCov(inkCov.size(), 0.f);
  for (size_t k = 0; k < text.size(); ++k) {
    const Glyph* g = FindGlyph(text[k]);
    if (!g) continue;
    const Vec2 gOrigin{origin.x + 6.f * pitch * float(k), origin.y};
    for (const Segment& s : StrokesOf(*g)) {
      const Vec2 a = gOrigin + s.a * pitch, b = gOrigin + s.b * pitch;
      const int sx0 = std::max(x0, clampTo(std::floor(std::min(a.x, b.x) - reach), pic.width));
      const int sx1 = std::min(x1, clampTo(std::ceil(std::max(a.x, b.x) + reach), pic.width));
      const int sy0 = std::max(y0, clampTo(std::floor(std::min(a.y, b.y) - reach), pic.height));
      const int sy1 = std::min(y1, clampTo(std::ceil(std::max(a.y, b.y) + reach), pic.height));
      for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x) {
          float d = SegmentDistance({float(x) + 0.5f, float(y) + 0.5f}, a, b);
          size_t at = size_t(y - y0) * size_t(w) + size_t(x - x0);
          inkCov[at] = std::max(inkCov[at], Cover(d - half));
          haloCov[at] = std::max(haloCov[at], Cover(d - half - haloWidth));
        }
    }
  }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      size_t at = size_t(y - y0) * size_t(w) + size_t(x - x0);
      uint32_t& px = pic.pixels[size_t(y) * size_t(pic.width) + size_t(x)];
      if (haloWidth > 0) BlendPixel(px, halo, haloCov[at]);
      BlendPixel(px, ink, inkCov[at]);
    }
}

void BleedEdges(Picture& pic) {
  if (pic.width <= 0 || pic.height <= 0 || pic.pixels.size() != size_t(pic.width) * size_t(pic.height)) return;
  const std::vector<uint32_t> src = pic.pixels;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      size_t i = size_t(y) * size_t(pic.width) + size_t(x);
      if ((src[i] & 0xFF) != 0) continue;
      int sr = 0, sg = 0, sb = 0, n = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(pic.height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(pic.width - 1, x + 1); ++nx) {
          uint32_t q = src[size_t(ny) * size_t(pic.width) + size_t(nx)];
          if ((q & 0xFF) == 0) continue;
          Color c = UnpackRgba(q);
          sr += c.r, sg += c.g, sb += c.b, ++n;
        }
      if (n > 0) pic.pixels[i] = PackRgba({uint8_t(sr / n), uint8_t(sg / n), uint8_t(sb / n), 0});
    }
}

void RegisterItemPictures(PictureRegistry& registry) {
  // Products of one grade and family share a frame; only the label differs.
  std::map<int, Picture> frames;
  for (int idx = 0; idx < kItemPictureCount; ++idx) {
    const ItemLook look = Look(idx);
    Picture pic;
    if (look.kind == defs::kNoItem) {
      pic = DrawEmptySlot();
    } else {
      const int family = FamilyOf(idx);
      const bool final = IsFinalProduct(idx);
      const Palette pal = PaletteFor(Color::Rgb(kFamilyRgb[family]));
      // Raw nuggets each get their own outline.
      const int key = look.kind == defs::kRaw ? 10000 + idx : look.kind * 100 + family * 2 + (final ? 1 : 0);
      auto it = frames.find(key);
      if (it == frames.end()) it = frames.emplace(key, DrawFrame(look.kind, idx, pal, final)).first;
      pic = it->second;
      const std::string_view label = look.label;
      const float pitch = LabelPitch(label.size(), look.kind);
      DrawLabel(pic, label, {kC, kC + 1}, pitch, pal.ink, pal.halo, pitch * 0.5f);
    }
    registry.Put("item." + std::to_string(idx), std::move(pic));
  }
}

}  // namespace mk
