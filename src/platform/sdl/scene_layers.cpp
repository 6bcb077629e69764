// Frames composed from kept layers: the floor without what moves on it, and the interface.
// Each frame writes out what the canvas, the floor and the moving sprites would draw (every
// field a drawing reads, in tree order) and compares it with the last frame's record: the
// components' fields are public and written all over the game, so comparing what is drawn is
// the one check that no write can slip past. It costs a walk of the trees, which the drawing
// needed anyway; a frame whose records all match draws and presents nothing.

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/runtime.h"
#include "platform/sdl/scene_renderer.h"

namespace mk::sdl {

namespace {

// A float's bits (std::bit_cast is missing from the web build's standard library).
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}


constexpr int kW = 850, kH = 1540;
constexpr int kTile = 16;  // the software copy of the canvas goes by tiles of this size

bool NearlyZero(float v, float scale) { return std::fabs(v) <= 1e-5f * scale; }

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

namespace {

constexpr int kCols = (kW + kTile - 1) / kTile, kRows = (kH + kTile - 1) / kTile;


// The pixels a rectangle of local units may touch under m, with a margin for the smoothing at
// its edges, within `within`.
SceneRenderer::ClipRect BoxOf(float x0, float y0, float x1, float y1, const Affine& m, const SceneRenderer::ClipRect& within) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
    const Vec2 q = m.Apply(p);
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  // Not a number gives the whole of `within`: nothing is missed.
  if (!(minX <= maxX && minY <= maxY)) return within;
  constexpr float kMargin = 2, kFar = 1e6f;
  const int X0 = int(std::floor(std::clamp(minX - kMargin, -kFar, kFar)));
  const int Y0 = int(std::floor(std::clamp(minY - kMargin, -kFar, kFar)));
  const int X1 = int(std::ceil(std::clamp(maxX + kMargin, -kFar, kFar)));
  const int Y1 = int(std::ceil(std::clamp(maxY + kMargin, -kFar, kFar)));
  const int cx0 = std::max(X0, within.x), cy0 = std::max(Y0, within.y);
  const int cx1 = std::min(X1, within.x + within.w), cy1 = std::min(Y1, within.y + within.h);
  if (cx1 <= cx0 || cy1 <= cy0) return {0, 0, 0, 0};
  return {cx0, cy0, cx1 - cx0, cy1 - cy0};
}

SceneRenderer::ClipRect Union(const SceneRenderer::ClipRect& a, const SceneRenderer::ClipRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A part of the target a unit larger all round. At a scaled output SDL rounds a clip down, at
// its corner and its size each, which may leave out output pixels at the far edges that the
// part's changes reach; drawn a unit larger, the part covers them (the layers draw the same
// pixels anywhere, so drawing more of them is exact).
SceneRenderer::ClipRect Grown(const SceneRenderer::ClipRect& r) {
  const int x0 = std::max(0, r.x - 1), y0 = std::max(0, r.y - 1);
  return {x0, y0, std::min(kW, r.x + r.w + 1) - x0, std::min(kH, r.y + r.h + 1) - y0};
}

bool Meet(const SceneRenderer::ClipRect& a, const SceneRenderer::ClipRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void SceneRenderer::AddEntry(Entries& out, uint64_t key, size_t from, ClipRect box) const {
  out.list.push_back({key, uint32_t(from), uint32_t(out.bytes.size() - from), box});
}

void SceneRenderer::CollectCanvas(const Node& n, const Affine& parent, Entries& out) {
  if (!n.active || n.destroyed()) return;
  const Affine m = parent * LocalTransform(n);
  // What DrawCanvas draws of the node, and where: its box, or for a text the texture's place.
  const Image* img = n.Get<Image>();
  const Sprite* sp = n.Get<Sprite>();
  const Text* tx = n.Get<Text>();
  const Toggle* tg = n.Get<Toggle>();
  const Dropdown* dd = n.Get<Dropdown>();
  if ((img || sp || tx || tg || dd) && !OutsideTarget(n, m)) {
    std::vector<uint8_t>& b = out.bytes;
    const size_t from = b.size();
    Record(b, m);
    Record(b, n.size);
    Record(b, clip_);
    ClipRect box{0, 0, 0, 0};
    const float hx = n.size.x / 2, hy = n.size.y / 2;
    if (img || sp || tg || dd) box = BoxOf(-hx, -hy, hx, hy, m, clip_);
    if (img) {
      Record(b, uint8_t('I'));
      RecordString(b, img->picture);
      Record(b, img->color);
      Record(b, img->fillAmount);
      Record(b, img->fillMethod);
      Record(b, img->cornerRadius);
    }
    if (sp) {
      Record(b, uint8_t('S'));
      RecordString(b, sp->picture);
      Record(b, sp->color);
    }
    if (tx) {
      Record(b, uint8_t('T'));
      RecordString(b, tx->text);
      Record(b, tx->fontSize);
      Record(b, tx->color);
      Record(b, tx->halign);
      Record(b, tx->valign);
      Record(b, tx->wrap);
      Record(b, tx->bold);
      Record(b, tx->shrinkToFit);
      Record(b, tx->language);
      const TextStyle st{tx->fontSize, tx->color, tx->halign, tx->valign, tx->wrap, tx->bold, tx->shrinkToFit};
      float q[4];
      if (PlaceText(tx->text, st, n.size, m, tx->language < 0 ? language_ : tx->language, q))
        box = Union(box, BoxOf(q[0], q[1], q[2], q[3], m, clip_));
    }
    if (tg) {
      Record(b, uint8_t('G'));
      Record(b, tg->isOn);
      Record(b, tg->interactable);
    }
    if (dd) {
      Record(b, uint8_t('D'));
      Record(b, uint32_t(dd->options.size()));
      for (const std::string& o : dd->options) RecordString(b, o);
      Record(b, dd->value);
      Record(b, dd->expanded);
    }
    AddEntry(out, KeyOf(&n), from, box);
    if (dd && dd->expanded && !dd->options.empty()) {
      // The open list is drawn over everything, anywhere: a change to it redraws the frame.
      const size_t again = b.size();
      b.insert(b.end(), b.begin() + ptrdiff_t(from), b.begin() + ptrdiff_t(again));
      AddEntry(out, KeyOf(&n) + 1, again, {0, 0, kW, kH});
    }
  }
  if (n.children().empty()) return;
  if (!n.clipChildren) {
    for (const auto& c : n.children()) CollectCanvas(*c, m, out);
    return;
  }
  // As DrawCanvas cuts the children to the node's rectangle.
  const ClipRect saved = clip_;
  if (!ChildClip(n, m, clip_)) return;
  for (const auto& c : n.children()) CollectCanvas(*c, m, out);
  clip_ = saved;
}

void SceneRenderer::CollectMoving(Entries& out) {
  for (uint64_t key : movingOrder_) {
    WorldItem& w = world_[size_t(uint32_t(key))];
    const float hx = w.size.x / 2, hy = w.size.y / 2;
    w.px = BoxOf(-hx, -hy, hx, hy, w.m, {0, 0, kW, kH});
    if (w.bands < 0) continue;  // merged: draws nothing
    std::vector<uint8_t>& b = out.bytes;
    const size_t from = b.size();
    Record(b, w.m);
    Record(b, w.size);
    Record(b, w.slot);
    Record(b, w.color);
    AddEntry(out, w.key, from, w.px);
  }
}

void SceneRenderer::MarkTiles(std::vector<uint8_t>& tiles, const ClipRect& r) {
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(kW, r.x + r.w), y1 = std::min(kH, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return;
  for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
    std::fill(tiles.begin() + ty * kCols + x0 / kTile, tiles.begin() + ty * kCols + (x1 - 1) / kTile + 1, 1);
}

void SceneRenderer::Diff(const Entries& before, const Entries& now, std::vector<uint8_t>& tiles) {
  auto same = [&](const Entry& a, const Entry& b) {
    return a.size == b.size && a.box.x == b.box.x && a.box.y == b.box.y && a.box.w == b.box.w &&
           a.box.h == b.box.h && std::memcmp(before.bytes.data() + a.at, now.bytes.data() + b.at, a.size) == 0;
  };
  const size_t nb = before.list.size(), nn = now.list.size();
  // Mostly the same nodes in the same order.
  size_t i = 0;
  for (; i < nb && i < nn && before.list[i].key == now.list[i].key; ++i) {
    if (same(before.list[i], now.list[i])) continue;
    MarkTiles(tiles, before.list[i].box);
    MarkTiles(tiles, now.list[i].box);
  }
  if (i == nb && i == nn) return;
  // After the first difference of order: the nodes found again in the same order with the same
  // record draw the same; every other one's pixels, before and now, are drawn again.
  diffMap_.clear();
  for (size_t j = i; j < nb; ++j) diffMap_.emplace(before.list[j].key, uint32_t(j));
  diffIndex_.assign(nb, 0);
  size_t next = i;  // the matches keep their order
  for (size_t k = i; k < nn; ++k) {
    const Entry& e = now.list[k];
    auto it = diffMap_.find(e.key);
    if (it != diffMap_.end() && it->second >= next && same(before.list[it->second], e)) {
      diffIndex_[it->second] = 1;
      next = size_t(it->second) + 1;
    } else {
      MarkTiles(tiles, e.box);
    }
  }
  for (size_t j = i; j < nb; ++j)
    if (!diffIndex_[j]) MarkTiles(tiles, before.list[j].box);
}

void SceneRenderer::TileRects(const std::vector<uint8_t>& tiles, std::vector<ClipRect>& out) {
  out.clear();
  // Runs of marked tiles along each row; a run under one of the same span lengthens it.
  struct Open {
    int tx0, tx1;
    size_t at;
  };
  std::vector<Open> open, next;
  for (int ty = 0; ty < kRows; ++ty) {
    next.clear();
    const uint8_t* row = tiles.data() + ty * kCols;
    const int y1 = std::min(kH, (ty + 1) * kTile);
    for (int tx = 0; tx < kCols;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int end = tx + 1;
      while (end < kCols && row[end]) ++end;
      size_t at = out.size();
      for (const Open& o : open)
        if (o.tx0 == tx && o.tx1 == end) at = o.at;
      if (at == out.size()) {
        const int x0 = tx * kTile, x1 = std::min(kW, end * kTile);
        out.push_back({x0, ty * kTile, x1 - x0, y1 - ty * kTile});
      } else {
        out[at].h = y1 - out[at].y;
      }
      next.push_back({tx, end, at});
      tx = end;
    }
    open.swap(next);
  }
}

void SceneRenderer::MergeMoving(const std::vector<uint64_t>& order) {
  size_t moving = 0;
  for (uint64_t key : order) {
    WorldItem& w = world_[size_t(uint32_t(key))];
    if (!w.slotted) w.slot = w.picture->empty() ? nullptr : PictureSlot(*w.picture);
    moving += w.moving;
  }
  stats_.moving += int(moving);
  if (moving < 2) return;
  size_t cap = std::bit_ceil(moving * 2);
  if (merge_.size() < cap) {
    merge_.assign(cap, MergeSlot{});
    mergeStamp_ = 0;
  }
  cap = merge_.size();
  if (++mergeStamp_ == 0) {
    std::fill(merge_.begin(), merge_.end(), MergeSlot{});
    mergeStamp_ = 1;
  }
  // From the top down: the first of a look at a place is the one a full drawing shows on top.
  for (size_t i = order.size(); i-- > 0;) {
    WorldItem& w = world_[size_t(uint32_t(order[i]))];
    if (!w.moving) continue;
    const Affine& m = w.m;
    const float hx = w.size.x / 2, hy = w.size.y / 2;
    const Vec2 p0 = m.Apply({-hx, -hy}), p1 = m.Apply({hx, hy});
    const float fx0 = std::min(p0.x, p1.x), fx1 = std::max(p0.x, p1.x);
    const float fy0 = std::min(p0.y, p1.y), fy1 = std::max(p0.y, p1.y);
    if (!(std::fabs(fx0) < 1e6f && std::fabs(fx1) < 1e6f && std::fabs(fy0) < 1e6f && std::fabs(fy1) < 1e6f)) continue;
    MergeKey k{};
    k.slot = w.slot;
    k.rgba = PackRgba(w.color);
    // On the pixel grid, where the software renderer puts its edges.
    k.x0 = int(std::lround(fx0)), k.x1 = int(std::lround(fx1));
    k.y0 = int(std::lround(fy0)), k.y1 = int(std::lround(fy1));
    const float sc = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
    if (NearlyZero(m.b, sc) && NearlyZero(m.c, sc)) {
      k.a = float((m.a < 0 ? 1 : 0) | (m.d > 0 ? 2 : 0));
    } else if (NearlyZero(m.a, sc) && NearlyZero(m.d, sc)) {
      k.a = float(4 | (m.b < 0 ? 1 : 0) | (m.c > 0 ? 2 : 0));
    } else {
      k.a = m.a, k.b = m.b, k.c = m.c, k.d = m.d;
    }
    uint64_t h = Mix(uint64_t(reinterpret_cast<uintptr_t>(k.slot)), k.rgba);
    h = Mix(h, uint64_t(uint32_t(k.x0)) << 32 | uint32_t(k.y0));
    h = Mix(h, uint64_t(uint32_t(k.x1)) << 32 | uint32_t(k.y1));
    h = Mix(h, uint64_t(FloatBits(k.a)) << 32 | FloatBits(k.b));
    h = Mix(h, uint64_t(FloatBits(k.c)) << 32 | FloatBits(k.d));
    for (size_t at = size_t(h) & (cap - 1);; at = (at + 1) & (cap - 1)) {
      MergeSlot& slot = merge_[at];
      if (slot.stamp != mergeStamp_) {
        slot = {k, mergeStamp_};
        break;
      }
      if (slot.key == k) {
        w.bands = -1;
        ++stats_.merged;
        break;
      }
    }
  }
}

bool SceneRenderer::MakeLayers() {
  // At a scaled output (OpenGL only) the layers hold output pixels, drawn at the output's scale,
  // so that copying them shows what drawing straight onto the output would.
  int w = kW, h = kH;
  if (outputScale_ != 1.f && !OutputViewport(w, h)) return false;
  if (floorLayer_ && canvasLayer_ && (premultiplied_ || canvasCopy_) && w == layerW_ && h == layerH_ &&
      layerScale_ == outputScale_)
    return true;
  DropLayers();
  if (!SDL_RenderTargetSupported(r_)) return false;
  layerW_ = w, layerH_ = h;
  layerScale_ = outputScale_;
  auto target = [&] {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
  };
  floorLayer_ = target();
  canvasLayer_ = target();
  if (!floorLayer_ || !canvasLayer_) {
    DropLayers();
    return false;
  }
  SDL_SetTextureBlendMode(floorLayer_, SDL_BLENDMODE_NONE);
  const SDL_BlendMode over =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  premultiplied_ = !software_ && SDL_SetTextureBlendMode(canvasLayer_, over) == 0;
  if (!premultiplied_) {
    SDL_SetTextureBlendMode(canvasLayer_, SDL_BLENDMODE_NONE);
    canvasCopy_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    if (!canvasCopy_) {
      DropLayers();
      return false;
    }
    SDL_SetTextureScaleMode(canvasCopy_, SDL_ScaleModeNearest);
  }
  invalid_ = true;
  canvasStale_ = canvasStaleAll_ = true;
  canvasStaleTiles_.assign(size_t(kCols) * kRows, 0);
  return true;
}

void SceneRenderer::DropLayers() {
  for (SDL_Texture** t : {&floorLayer_, &canvasLayer_, &canvasCopy_}) {
    if (*t) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  canvasRuns_.clear();
  layered_ = false;
  invalid_ = true;
  canvasStale_ = canvasStaleAll_ = true;
}

bool SceneRenderer::OutputViewport(int& w, int& h) const {
  // As SDL lays the logical size out on the output (letterboxed): a layer of just that size
  // maps its pixels onto the output's with the same arithmetic, edge for edge.
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
  const float want = float(kW) / float(kH), real = float(ow) / float(oh);
  if (std::fabs(want - real) < 0.0001f) {
    w = ow, h = oh;
  } else if (want > real) {
    w = ow, h = int(std::floor(double(float(kH) * outputScale_)));
  } else {
    h = oh, w = int(std::floor(double(float(kW) * outputScale_)));
  }
  return w > 0 && h > 0;
}

void SceneRenderer::CopyLayer(SDL_Texture* layer) {
  // Onto exactly as many output pixels as the layer holds: one texel to a pixel. (Without a
  // rectangle SDL takes the viewport, which at a scaled output is the output's pixels divided
  // back and may come out a unit short; the target's own size may be a fraction of a pixel
  // short of the layer's, and either would stretch it.)
  const SDL_FRect to{0, 0, float(layerW_) / layerScale_, float(layerH_) / layerScale_};
  SDL_RenderCopyF(r_, layer, nullptr, &to);
}

bool SceneRenderer::SetLayerTarget(SDL_Texture* layer) {
  if (SDL_SetRenderTarget(r_, layer) != 0) return false;
  // A target starts at scale 1; leaving it brings the output's scale back.
  return layerScale_ == 1.f || SDL_RenderSetScale(r_, layerScale_, layerScale_) == 0;
}

bool SceneRenderer::DrawFloorLayer(const Scene& scene) {
  if (!SetLayerTarget(floorLayer_)) return false;
  clip_ = {0, 0, kW, kH};
  SDL_RenderSetClipRect(r_, nullptr);
  drawBlend_ = -1;
  const bool exact = CullWorld(floorOrder_);
  ClearTarget(scene, exact);
  DrawWorldList(floorOrder_);
  stats_.floorDrawn = true;
  return SDL_SetRenderTarget(r_, nullptr) == 0;
}

namespace {

// The canvas drawn over black (premultiplied colour) and over white, in a part of the target
// on the tile grid: what shows of the white is what the canvas lets through. Leaves straight
// colour with its coverage in `black` and the kind of each tile of the part in `kinds`: 0
// nothing shows, 1 something does, 2 opaque throughout.
void Matte(std::vector<uint32_t>& black, const std::vector<uint32_t>& white, const SceneRenderer::ClipRect& part,
           std::vector<uint8_t>& kinds) {
  const int tx0 = part.x / kTile, tx1 = (part.x + part.w + kTile - 1) / kTile;
  for (int ty = part.y / kTile; ty * kTile < part.y + part.h; ++ty) {
    uint8_t seen[kCols], opaque[kCols];
    std::fill(seen, seen + kCols, 0);
    std::fill(opaque, opaque + kCols, 1);
    const int y1 = std::min(kH, (ty + 1) * kTile);
    for (int y = ty * kTile; y < y1; ++y) {
      uint32_t* row = black.data() + size_t(y) * kW;
      const uint32_t* over = white.data() + size_t(y) * kW;
      for (int x = part.x; x < part.x + part.w; ++x) {
        const uint32_t b = row[x], w = over[x];
        if (b == w) {  // drawn over opaquely (or left at black and white, which cannot match)
          row[x] = 0xFF000000u | (b & 0xFFFFFF);
          seen[x / kTile] = 1;
          continue;
        }
        int through = 0;
        for (int shift = 0; shift <= 16; shift += 8)
          through += std::max(0, int((w >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        const int a = 255 - (through + 1) / 3;
        if (a <= 0) {
          row[x] = 0;
          opaque[x / kTile] = 0;
          continue;
        }
        seen[x / kTile] = 1;
        opaque[x / kTile] = 0;
        uint32_t out = uint32_t(a) << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
          const int c = int((b >> shift) & 0xFF);
          // The software renderer blends by a / 256: its premultiplied colour is c * a / 256.
          out |= uint32_t(std::min(255, (c * 256 + a / 2) / a)) << shift;
        }
        row[x] = out;
      }
    }
    for (int tx = tx0; tx < tx1; ++tx) kinds[size_t(ty * kCols + tx)] = seen[tx] ? (opaque[tx] ? 2 : 1) : 0;
  }
}

}  // namespace

void SceneRenderer::CanvasRuns() {
  canvasRuns_.clear();
  // Neighbouring tiles of one kind go in one copy; wholly see-through ones are left out.
  for (int ty = 0; ty < kRows; ++ty) {
    const uint8_t* row = canvasTileKind_.data() + ty * kCols;
    const int y0 = ty * kTile, y1 = std::min(kH, y0 + kTile);
    for (int tx = 0; tx < kCols;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      int end = tx + 1;
      while (end < kCols && row[end] == row[tx]) ++end;
      const int x0 = tx * kTile, x1 = std::min(kW, end * kTile);
      canvasRuns_.push_back({{x0, y0, x1 - x0, y1 - y0}, row[tx] != 2});
      tx = end;
    }
  }
  // Opaque runs first, so the copy changes its blending once.
  std::stable_partition(canvasRuns_.begin(), canvasRuns_.end(), [](const Run& r) { return !r.blend; });
}

bool SceneRenderer::DrawCanvasLayer(const Scene& scene) {
  const std::vector<ClipRect> whole{{0, 0, kW, kH}};
  return DrawCanvasLayerParts(scene, whole);
}

bool SceneRenderer::DrawCanvasLayerParts(const Scene& scene, const std::vector<ClipRect>& parts) {
  if (!SetLayerTarget(canvasLayer_)) return false;
  auto drawOver = [&](const ClipRect& part, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    drawBlend_ = -1;
    SDL_SetRenderDrawColor(r_, r, g, b, a);
    clip_ = baseClip_ = part;
    SetClip(part);
    // A pixel larger all round: the clip cuts it to every pixel the part's clip lets through,
    // which at a scaled output are not all covered by the part's own rectangle.
    const SDL_Rect rc{part.x - 1, part.y - 1, part.w + 2, part.h + 2};
    SDL_RenderFillRect(r_, &rc);
    DrawCanvasDirect(scene);
  };
  bool ok = true;
  if (!premultiplied_) {
    canvasPixels_.resize(size_t(kW) * kH);
    overWhite_.resize(size_t(kW) * kH);
    canvasTileKind_.resize(size_t(kCols) * kRows);
  }
  for (const ClipRect& part : parts) {
    if (!ok) break;
    if (premultiplied_) {
      drawOver(layerScale_ == 1.f ? part : Grown(part), 0, 0, 0, 0);
      continue;
    }
    const SDL_Rect rc{part.x, part.y, part.w, part.h};
    const size_t at = size_t(part.y) * kW + size_t(part.x);
    drawOver(part, 0, 0, 0, 255);
    ok = SDL_RenderReadPixels(r_, &rc, SDL_PIXELFORMAT_ARGB8888, canvasPixels_.data() + at, kW * 4) == 0;
    if (ok) {
      drawOver(part, 255, 255, 255, 255);
      ok = SDL_RenderReadPixels(r_, &rc, SDL_PIXELFORMAT_ARGB8888, overWhite_.data() + at, kW * 4) == 0;
    }
    if (ok) {
      Matte(canvasPixels_, overWhite_, part, canvasTileKind_);
      ok = SDL_UpdateTexture(canvasCopy_, &rc, canvasPixels_.data() + at, kW * 4) == 0;
    }
  }
  if (!premultiplied_) CanvasRuns();
  clip_ = baseClip_ = {0, 0, kW, kH};
  stats_.canvasDrawn = true;
  return SDL_SetRenderTarget(r_, nullptr) == 0 && ok;
}

void SceneRenderer::CopyCanvasLayer() {
  if (premultiplied_) {
    CopyLayer(canvasLayer_);
    return;
  }
  int blend = -1;
  for (const Run& run : canvasRuns_) {
    if (int(run.blend) != blend) {
      blend = int(run.blend);
      SDL_SetTextureBlendMode(canvasCopy_, run.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    const SDL_Rect rc{run.rect.x, run.rect.y, run.rect.w, run.rect.h};
    SDL_RenderCopy(r_, canvasCopy_, &rc, &rc);
  }
}

bool SceneRenderer::StaleIn(const ClipRect& r) const {
  if (canvasStaleAll_ || canvasStaleTiles_.empty()) return true;
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(kW, r.x + r.w), y1 = std::min(kH, r.y + r.h);
  for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile && y1 > y0; ++ty)
    for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile && x1 > x0; ++tx)
      if (canvasStaleTiles_[size_t(ty * kCols + tx)]) return true;
  return false;
}

void SceneRenderer::DrawFrameParts(const Scene& scene, const std::vector<ClipRect>& parts) {
  // Only a target that keeps the last frame (SetFrameKept) has one to draw parts over.
  int blend = -1;
  for (const ClipRect& drawn : parts) {
    const ClipRect part = layerScale_ == 1.f ? drawn : Grown(drawn);
    clip_ = baseClip_ = part;
    SetClip(part);
    const SDL_Rect rc{part.x, part.y, part.w, part.h};
    if (layerScale_ == 1.f) SDL_RenderCopy(r_, floorLayer_, &rc, &rc);
    else CopyLayer(floorLayer_);  // the clip cuts it to the part
    for (uint64_t key : movingOrder_) {
      const WorldItem& w = world_[size_t(uint32_t(key))];
      if (w.bands >= 0 && Meet(w.px, part)) DrawWorldItem(w);
    }
    if (canvasStale_ && StaleIn(part)) {
      DrawCanvasDirect(scene);  // there its layer waits until the canvas rests
      stats_.framePixels += long(part.w) * part.h;
      continue;
    }
    if (premultiplied_) CopyLayer(canvasLayer_);
    for (const Run& run : canvasRuns_) {
      if (!Meet(run.rect, part)) continue;
      const int x0 = std::max(run.rect.x, part.x), y0 = std::max(run.rect.y, part.y);
      const int x1 = std::min(run.rect.x + run.rect.w, part.x + part.w);
      const int y1 = std::min(run.rect.y + run.rect.h, part.y + part.h);
      if (int(run.blend) != blend) {
        blend = int(run.blend);
        SDL_SetTextureBlendMode(canvasCopy_, run.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      }
      const SDL_Rect cut{x0, y0, x1 - x0, y1 - y0};
      SDL_RenderCopy(r_, canvasCopy_, &cut, &cut);
    }
    stats_.framePixels += long(part.w) * part.h;
  }
  clip_ = baseClip_ = {0, 0, kW, kH};
  SDL_RenderSetClipRect(r_, nullptr);
}

bool SceneRenderer::Compose(const Scene& scene, const Runtime&) {
  if (!r_) return false;
  stats_ = {};
  outputScale_ = OutputScale();
  // Scaled output would need layers at the output's own size: drawn directly instead.
  const bool wantLayers = layersWanted_ && !layersFailed_ && (outputScale_ == 1.f || !software_);
  clip_ = baseClip_ = {0, 0, kW, kH};

  // What the whole canvas depends on, then each of its drawing nodes.
  canvasKeyNew_.clear();
  Record(canvasKeyNew_, language_);
  Record(canvasKeyNew_, outputScale_);
  Record(canvasKeyNew_, pictures_.generation());
  canvasEntriesNew_.clear();
  CollectCanvas(scene.canvas(), ScreenTransform(), canvasEntriesNew_);

  floorKeyNew_.clear();
  Record(floorKeyNew_, scene.camera.position);
  Record(floorKeyNew_, scene.camera.orthographicSize);
  Record(floorKeyNew_, scene.background);
  Record(floorKeyNew_, outputScale_);
  Record(floorKeyNew_, pictures_.generation());
  world_.clear();
  worldOrder_.clear();
  batches_ = 0;
  Affine view;
  recording_ = true;
  if (WorldView(scene, view)) CollectWorld(scene.world(), view, false);
  recording_ = false;
  // Sprites that draw at or above the lowest moving sprite draw with the moving ones.
  int lowest = INT_MAX;
  for (const WorldItem& w : world_)
    if (w.moving) lowest = std::min(lowest, w.order);
  Record(floorKeyNew_, lowest);
  std::sort(worldOrder_.begin(), worldOrder_.end());
  floorOrder_.clear();
  movingOrder_.clear();
  for (uint64_t key : worldOrder_) {
    const WorldItem& w = world_[size_t(uint32_t(key))];
    (w.moving || w.order >= lowest ? movingOrder_ : floorOrder_).push_back(key);
  }
  MergeMoving(movingOrder_);
  movingEntriesNew_.clear();
  CollectMoving(movingEntriesNew_);

  // The tiles whose pixels change: of the canvas alone, and of the frame.
  canvasTiles_.assign(size_t(kCols) * kRows, 0);
  const bool canvasAll = canvasKeyNew_ != canvasKey_;
  if (!canvasAll) Diff(canvasEntries_, canvasEntriesNew_, canvasTiles_);
  frameTiles_ = canvasTiles_;
  Diff(movingEntries_, movingEntriesNew_, frameTiles_);
  const bool floorChanged = floorKeyNew_ != floorKey_;
  const bool canvasChanged = canvasAll || std::find(canvasTiles_.begin(), canvasTiles_.end(), 1) != canvasTiles_.end();
  const bool frameChanged =
      canvasChanged || floorChanged || std::find(frameTiles_.begin(), frameTiles_.end(), 1) != frameTiles_.end();
  // The software renderer's canvas layer costs two drawings and a read-back: while the canvas
  // changes frame after frame (a panel sliding) it is drawn straight onto the frame instead.
  // (A frame that draws every layer anew is no step of an animation.)
  canvasHot_ = canvasChanged && !invalid_ && layered_ ? canvasHot_ + 1 : 0;
  canvasQuiet_ = canvasChanged ? 0 : canvasQuiet_ + 1;
  canvasKey_.swap(canvasKeyNew_);
  floorKey_.swap(floorKeyNew_);
  std::swap(canvasEntries_, canvasEntriesNew_);
  std::swap(movingEntries_, movingEntriesNew_);
  damage_.clear();
  if (!invalid_ && layered_ == wantLayers && !frameChanged) return false;

  if (++frame_ % 32 == 0) {
    if (bakedBytes_ > 0) TrimBaked(64);
    if (!boxes_.empty()) TrimBoxes(64);
  }
  SDL_RenderSetClipRect(r_, nullptr);
  drawBlend_ = -1;

  auto drawDirect = [&] {
    layered_ = false;
    invalid_ = false;
    damage_.clear();
    clip_ = baseClip_ = {0, 0, kW, kH};
    SDL_RenderSetClipRect(r_, nullptr);
    // The moving sprites were merged already; the floor's are culled here.
    const bool exact = CullWorld(worldOrder_);
    ClearTarget(scene, exact);
    DrawWorld();
    DrawCanvasDirect(scene);
    stats_.framePixels = long(kW) * kH;
    return true;
  };
  if (!wantLayers || !MakeLayers()) {
    if (wantLayers) layersFailed_ = true;
    return drawDirect();
  }
  auto fail = [&] {
    // The renderer cannot keep layers after all: from now on it draws everything directly.
    SDL_SetRenderTarget(r_, nullptr);
    layersFailed_ = true;
    DropLayers();
    return drawDirect();
  };

  // Past about half the frame, parts cost more than the whole.
  auto tooMany = [](const std::vector<uint8_t>& tiles, const std::vector<ClipRect>& rects) {
    constexpr size_t kMaxRects = 160;
    return size_t(std::count(tiles.begin(), tiles.end(), 1)) * 2 > tiles.size() || rects.size() > kMaxRects;
  };
  const bool all = invalid_ || !layered_;
  if ((all || floorChanged) && !DrawFloorLayer(scene)) return fail();
  TileRects(canvasTiles_, canvasParts_);
  // While it animates (a text that pulses, a panel that slides), and for a moment after, the
  // canvas is drawn straight onto the frame, whole or in the parts that changed, and its layer
  // is left stale until it rests: a frame then costs one drawing of those parts.
  constexpr int kRestFrames = 30;
  const bool animating = !all && !premultiplied_ && (canvasHot_ >= 2 || (canvasStale_ && canvasQuiet_ < kRestFrames));
  // At rest again, only what was drawn straight onto the frame meanwhile is drawn into the layer.
  const bool repair = canvasStale_ && !animating && !all && !canvasAll && !canvasStaleAll_;
  if (repair) {
    for (size_t i = 0; i < canvasTiles_.size(); ++i) canvasStaleTiles_[i] |= canvasTiles_[i];
    TileRects(canvasStaleTiles_, canvasParts_);
  }
  const bool canvasWhole = all || canvasAll || (canvasStale_ && !animating && !repair) ||
                           tooMany(repair ? canvasStaleTiles_ : canvasTiles_, canvasParts_);
  auto layerFresh = [&] {
    canvasStale_ = canvasStaleAll_ = false;
    std::fill(canvasStaleTiles_.begin(), canvasStaleTiles_.end(), 0);
  };
  if (animating) {
    canvasStale_ = true;
    if (canvasWhole) canvasStaleAll_ = true;
    else
      for (size_t i = 0; i < canvasTiles_.size(); ++i) canvasStaleTiles_[i] |= canvasTiles_[i];
  } else if (canvasWhole) {
    if (!DrawCanvasLayer(scene)) return fail();
    layerFresh();
  } else if (!canvasParts_.empty()) {
    if (!DrawCanvasLayerParts(scene, canvasParts_)) return fail();
    if (repair) layerFresh();
  }

  clip_ = baseClip_ = {0, 0, kW, kH};
  SDL_RenderSetClipRect(r_, nullptr);
  drawBlend_ = -1;
  TileRects(frameTiles_, frameParts_);
  if ((software_ || frameKept_) && !all && !floorChanged && !canvasWhole && !tooMany(frameTiles_, frameParts_)) {
    DrawFrameParts(scene, frameParts_);
    for (const ClipRect& p : frameParts_) damage_.push_back({p.x, p.y, p.w, p.h});
  } else {
    if (layerScale_ != 1.f) {
      // The bars beside a letterboxed picture, as a drawing of everything clears them.
      SDL_SetRenderDrawColor(r_, scene.background.r, scene.background.g, scene.background.b, 255);
      SDL_RenderClear(r_);
    }
    CopyLayer(floorLayer_);
    DrawWorldList(movingOrder_);
    if (canvasStale_) DrawCanvasDirect(scene);
    else CopyCanvasLayer();
    stats_.framePixels = long(kW) * kH;
  }
  layered_ = true;
  invalid_ = false;
  return true;
}

}  // namespace mk::sdl
