#include "platform/picture.h"

#include <algorithm>
#include <cmath>

namespace mk {

Picture MakePicture(int width, int height, Color fill) {
  Picture p;
  p.width = std::max(0, width);
  p.height = std::max(0, height);
  p.pixels.assign(size_t(p.width) * size_t(p.height), PackRgba(fill));
  return p;
}

Color PixelAt(const Picture& p, int x, int y) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return {0, 0, 0, 0};
  size_t i = size_t(y) * size_t(p.width) + size_t(x);
  if (i >= p.pixels.size()) return {0, 0, 0, 0};
  return UnpackRgba(p.pixels[i]);
}

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

bool Finite(float v) { return std::isfinite(v); }
template <class... T>
bool AllFinite(T... v) {
  return (Finite(v) && ...);
}

// The pixels [begin, end) along one axis that a shape reaching from lo to hi can touch.
// Clamped in float first, so huge or odd values never overflow the int conversion.
struct Span {
  int begin = 0, end = 0;
};
Span PixelSpan(float lo, float hi, int limit) {
  if (!Finite(lo) || !Finite(hi) || hi < lo) return {};
  float b = std::clamp(std::floor(lo) - 1.f, 0.f, float(limit));
  float e = std::clamp(std::ceil(hi) + 1.f, 0.f, float(limit));
  return {int(b), int(e)};
}

// Signed distance from p to a rounded box of centre c, half extents h and corner radius r
// (negative inside).
float RoundBoxDistance(Vec2 p, Vec2 c, Vec2 h, float r) {
  float qx = std::fabs(p.x - c.x) - (h.x - r);
  float qy = std::fabs(p.y - c.y) - (h.y - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.f;
  Vec2 d = ap - ab * t;
  return d.Length();
}

uint8_t Lerp8(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

}  // namespace

void Raster::Blend(int x, int y, Color c, float coverage) {
  float sa = float(c.a) / 255.f * Clamp01(coverage);
  if (!(sa > 0)) return;  // also not-a-number
  uint32_t& px = pic_.pixels[size_t(y) * size_t(pic_.width) + size_t(x)];
  Color d = UnpackRgba(px);
  float da = float(d.a) / 255.f;
  float oa = sa + da * (1 - sa);
  auto mix = [&](uint8_t s, uint8_t t) {
    float v = (float(s) * sa + float(t) * da * (1 - sa)) / oa;
    return uint8_t(std::lround(std::clamp(v, 0.f, 255.f)));
  };
  px = PackRgba({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(std::lround(oa * 255.f))});
}

void Raster::Clear(Color c) { std::fill(pic_.pixels.begin(), pic_.pixels.end(), PackRgba(c)); }

void Raster::FillRect(float x, float y, float w, float h, Color c) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || !AllFinite(x, y, w, h)) return;
  Span xs = PixelSpan(x, x + w, pic_.width), ys = PixelSpan(y, y + h, pic_.height);
  // Exact area: the overlap of the pixel square with the rectangle along each axis.
  for (int j = ys.begin; j < ys.end; ++j) {
    float cy = std::min(float(j + 1), y + h) - std::max(float(j), y);
    if (cy <= 0) continue;
    for (int i = xs.begin; i < xs.end; ++i) {
      float cx = std::min(float(i + 1), x + w) - std::max(float(i), x);
      if (cx > 0) Blend(i, j, c, cx * cy);
    }
  }
}

void Raster::FillRoundRect(float x, float y, float w, float h, float radius, Color c) {
  Gradient(x, y, w, h, c, c, radius);
}

void Raster::StrokeRoundRect(float x, float y, float w, float h, float radius, float width, Color c) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || !AllFinite(x, y, w, h, radius, width) ||
      w <= 0 || h <= 0 || width <= 0)
    return;
  Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
  float r = std::clamp(radius, 0.f, std::min(half.x, half.y));
  Vec2 inHalf{half.x - width, half.y - width};
  float inR = std::clamp(r - width, 0.f, std::max(0.f, std::min(inHalf.x, inHalf.y)));
  bool hollow = inHalf.x > 0 && inHalf.y > 0;
  Span xs = PixelSpan(x, x + w, pic_.width), ys = PixelSpan(y, y + h, pic_.height);
  for (int j = ys.begin; j < ys.end; ++j)
    for (int i = xs.begin; i < xs.end; ++i) {
      Vec2 p{float(i) + 0.5f, float(j) + 0.5f};
      float outer = Clamp01(0.5f - RoundBoxDistance(p, ctr, half, r));
      float inner = hollow ? Clamp01(0.5f - RoundBoxDistance(p, ctr, inHalf, inR)) : 0.f;
      Blend(i, j, c, outer - inner);
    }
}

void Raster::FillCircle(float cx, float cy, float r, Color c) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || !AllFinite(cx, cy, r) || !(r > 0)) return;
  Span xs = PixelSpan(cx - r, cx + r, pic_.width), ys = PixelSpan(cy - r, cy + r, pic_.height);
  for (int j = ys.begin; j < ys.end; ++j)
    for (int i = xs.begin; i < xs.end; ++i) {
      float d = Vec2(float(i) + 0.5f - cx, float(j) + 0.5f - cy).Length() - r;
      Blend(i, j, c, 0.5f - d);
    }
}

void Raster::StrokeCircle(float cx, float cy, float r, float width, Color c) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || !AllFinite(cx, cy, r, width) || !(r > 0) ||
      !(width > 0))
    return;
  float reach = r + width / 2;
  Span xs = PixelSpan(cx - reach, cx + reach, pic_.width), ys = PixelSpan(cy - reach, cy + reach, pic_.height);
  for (int j = ys.begin; j < ys.end; ++j)
    for (int i = xs.begin; i < xs.end; ++i) {
      float d = std::fabs(Vec2(float(i) + 0.5f - cx, float(j) + 0.5f - cy).Length() - r) - width / 2;
      Blend(i, j, c, 0.5f - d);
    }
}

void Raster::FillPolygon(std::span<const Vec2> pts, Color c) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || pts.size() < 3) return;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (Vec2 p : pts) {
    if (!Finite(p.x) || !Finite(p.y)) return;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  Span xs = PixelSpan(minX, maxX, pic_.width), ys = PixelSpan(minY, maxY, pic_.height);
  size_t n = pts.size();
  for (int j = ys.begin; j < ys.end; ++j)
    for (int i = xs.begin; i < xs.end; ++i) {
      Vec2 p{float(i) + 0.5f, float(j) + 0.5f};
      float dist = 1e30f;
      int winding = 0;
      for (size_t k = 0; k < n; ++k) {
        Vec2 a = pts[k], b = pts[(k + 1) % n];
        dist = std::min(dist, SegmentDistance(p, a, b));
        // Winding number: edges crossing the horizontal ray to the right of p.
        float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
          if (b.y > p.y && side > 0) ++winding;
        } else if (b.y <= p.y && side < 0) {
          --winding;
        }
      }
      float signedDist = winding != 0 ? -dist : dist;
      Blend(i, j, c, 0.5f - signedDist);
    }
}

void Raster::Line(Vec2 a, Vec2 b, float width, Color c, bool roundCaps) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || !AllFinite(a.x, a.y, b.x, b.y, width) ||
      !(width > 0))
    return;
  float hw = width / 2;
  if (!roundCaps) {
    Vec2 d = b - a;
    float len = d.Length();
    if (!(len > 0)) return;
    Vec2 n{-d.y / len * hw, d.x / len * hw};
    const Vec2 quad[4] = {a + n, b + n, b - n, a - n};
    FillPolygon(quad, c);
    return;
  }
  Span xs = PixelSpan(std::min(a.x, b.x) - hw, std::max(a.x, b.x) + hw, pic_.width);
  Span ys = PixelSpan(std::min(a.y, b.y) - hw, std::max(a.y, b.y) + hw, pic_.height);
  for (int j = ys.begin; j < ys.end; ++j)
    for (int i = xs.begin; i < xs.end; ++i) {
      float d = SegmentDistance({float(i) + 0.5f, float(j) + 0.5f}, a, b) - hw;
      Blend(i, j, c, 0.5f - d);
    }
}

void Raster::Gradient(float x, float y, float w, float h, Color top, Color bottom, float radius) {
  if (pic_.pixels.size() != size_t(pic_.width) * size_t(pic_.height) || !AllFinite(x, y, w, h, radius) || !(w > 0) ||
      !(h > 0))
    return;
  Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
  float r = std::clamp(radius, 0.f, std::min(half.x, half.y));
  Span xs = PixelSpan(x, x + w, pic_.width), ys = PixelSpan(y, y + h, pic_.height);
  for (int j = ys.begin; j < ys.end; ++j) {
    float t = Clamp01((float(j) + 0.5f - y) / h);
    Color c{Lerp8(top.r, bottom.r, t), Lerp8(top.g, bottom.g, t), Lerp8(top.b, bottom.b, t),
            Lerp8(top.a, bottom.a, t)};
    float cy = std::min(float(j + 1), y + h) - std::max(float(j), y);
    for (int i = xs.begin; i < xs.end; ++i) {
      float cov;
      if (r > 0) {
        cov = 0.5f - RoundBoxDistance({float(i) + 0.5f, float(j) + 0.5f}, ctr, half, r);
      } else {
        float cx = std::min(float(i + 1), x + w) - std::max(float(i), x);
        cov = std::max(cx, 0.f) * std::max(cy, 0.f);
      }
      Blend(i, j, c, cov);
    }
  }
}

void PictureRegistry::Put(const std::string& name, Picture picture) {
  // A picture whose pixel count does not match its size would be read past its end.
  size_t want = size_t(std::max(0, picture.width)) * size_t(std::max(0, picture.height));
  if (picture.width < 0 || picture.height < 0 || picture.pixels.size() != want) {
    picture.width = picture.height = 0;
    picture.pixels.clear();
  }
  picture.version = nextVersion_++;
  pictures_[name] = std::move(picture);
}

const Picture* PictureRegistry::Get(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::vector<Vec2> GearShape(Vec2 c, int teeth, float outer, float root, float phase) {
  std::vector<Vec2> pts;
  const float step = 2 * kPi / float(teeth);
  for (int k = 0; k < teeth; ++k) {
    const float a = phase + step * float(k);
    const float at[4] = {a - 0.30f * step, a - 0.17f * step, a + 0.17f * step, a + 0.30f * step};
    const float rad[4] = {root, outer, outer, root};
    for (int i = 0; i < 4; ++i) pts.push_back({c.x + rad[i] * std::cos(at[i]), c.y + rad[i] * std::sin(at[i])});
  }
  return pts;
}

}  // namespace mk
