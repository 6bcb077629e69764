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

constexpr int kW = 850, kH = 1540;
constexpr int kTile = 16;  // the software copy of the canvas goes by tiles of this size

bool NearlyZero(float v, float scale) { return std::fabs(v) <= 1e-5f * scale; }

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

void SceneRenderer::RecordCanvas(std::vector<uint8_t>& out, const Node& n) const {
  const bool shown = n.active && !n.destroyed();
  Record(out, uint8_t(shown ? 'N' : 'n'));
  if (!shown) return;
  Record(out, n.position);
  Record(out, n.rotation);
  Record(out, n.scale);
  Record(out, n.size);
  Record(out, n.clipChildren);
  if (const Image* img = n.Get<Image>()) {
    Record(out, uint8_t('I'));
    RecordString(out, img->picture);
    Record(out, img->color);
    Record(out, img->fillAmount);
    Record(out, img->fillMethod);
    Record(out, img->cornerRadius);
  }
  if (const Sprite* s = n.Get<Sprite>()) {
    Record(out, uint8_t('S'));
    RecordString(out, s->picture);
    Record(out, s->color);
  }
  if (const Text* t = n.Get<Text>()) {
    Record(out, uint8_t('T'));
    RecordString(out, t->text);
    Record(out, t->fontSize);
    Record(out, t->color);
    Record(out, t->halign);
    Record(out, t->valign);
    Record(out, t->wrap);
    Record(out, t->bold);
    Record(out, t->shrinkToFit);
    Record(out, t->language);
  }
  if (const Toggle* t = n.Get<Toggle>()) {
    Record(out, uint8_t('G'));
    Record(out, t->isOn);
    Record(out, t->interactable);
  }
  if (const Dropdown* d = n.Get<Dropdown>()) {
    Record(out, uint8_t('D'));
    Record(out, uint32_t(d->options.size()));
    for (const std::string& o : d->options) RecordString(out, o);
    Record(out, d->value);
    Record(out, d->expanded);
  }
  Record(out, uint8_t('('));
  for (const auto& c : n.children()) RecordCanvas(out, *c);
  Record(out, uint8_t(')'));
}

void SceneRenderer::MergeMoving(const std::vector<uint64_t>& order) {
  size_t moving = 0;
  for (uint64_t key : order) {
    WorldItem& w = world_[size_t(uint32_t(key))];
    w.slot = w.sprite->picture.empty() ? nullptr : PictureSlot(w.sprite->picture);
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
    const float hx = w.node->size.x / 2, hy = w.node->size.y / 2;
    const Vec2 p0 = m.Apply({-hx, -hy}), p1 = m.Apply({hx, hy});
    const float fx0 = std::min(p0.x, p1.x), fx1 = std::max(p0.x, p1.x);
    const float fy0 = std::min(p0.y, p1.y), fy1 = std::max(p0.y, p1.y);
    if (!(std::fabs(fx0) < 1e6f && std::fabs(fx1) < 1e6f && std::fabs(fy0) < 1e6f && std::fabs(fy1) < 1e6f)) continue;
    MergeKey k{};
    k.slot = w.slot;
    k.rgba = PackRgba(w.sprite->color);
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
    h = Mix(h, uint64_t(std::bit_cast<uint32_t>(k.a)) << 32 | std::bit_cast<uint32_t>(k.b));
    h = Mix(h, uint64_t(std::bit_cast<uint32_t>(k.c)) << 32 | std::bit_cast<uint32_t>(k.d));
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
  if (floorLayer_ && canvasLayer_ && (premultiplied_ || canvasCopy_)) return true;
  DropLayers();
  if (!SDL_RenderTargetSupported(r_)) return false;
  auto target = [&] {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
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
  canvasStale_ = true;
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
  canvasStale_ = true;
}

bool SceneRenderer::DrawFloorLayer(const Scene& scene) {
  if (SDL_SetRenderTarget(r_, floorLayer_) != 0) return false;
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

// The canvas drawn over black (premultiplied colour) and over white: what shows of the white
// is what the canvas lets through. Leaves straight colour with its coverage in `black` and
// the tiles to copy in `runs` (opaque ones to be copied without blending).
template <class Run>
void Matte(std::vector<uint32_t>& black, const std::vector<uint32_t>& white, std::vector<Run>& runs) {
  runs.clear();
  constexpr int kCols = (kW + kTile - 1) / kTile;
  uint8_t seen[kCols], opaque[kCols];
  for (int ty = 0; ty < kH; ty += kTile) {
    std::fill(seen, seen + kCols, 0);
    std::fill(opaque, opaque + kCols, 1);
    const int y1 = std::min(kH, ty + kTile);
    for (int y = ty; y < y1; ++y) {
      uint32_t* row = black.data() + size_t(y) * kW;
      const uint32_t* over = white.data() + size_t(y) * kW;
      for (int x = 0; x < kW; ++x) {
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
    // Neighbouring tiles of one kind go in one copy.
    for (int tx = 0; tx < kCols;) {
      if (!seen[tx]) {
        ++tx;
        continue;
      }
      int end = tx + 1;
      while (end < kCols && seen[end] && opaque[end] == opaque[tx]) ++end;
      const int x0 = tx * kTile, x1 = std::min(kW, end * kTile);
      runs.push_back({{x0, ty, x1 - x0, y1 - ty}, !opaque[tx] != 0});
      tx = end;
    }
  }
  // Opaque runs first, so the copy changes its blending once.
  std::stable_partition(runs.begin(), runs.end(), [](const Run& r) { return !r.blend; });
}

}  // namespace

bool SceneRenderer::DrawCanvasLayer(const Scene& scene) {
  if (SDL_SetRenderTarget(r_, canvasLayer_) != 0) return false;
  auto drawOver = [&](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    drawBlend_ = -1;
    SDL_SetRenderDrawColor(r_, r, g, b, a);
    clip_ = {0, 0, kW, kH};
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_RenderClear(r_);
    DrawCanvasDirect(scene);
  };
  bool ok = true;
  if (premultiplied_) {
    drawOver(0, 0, 0, 0);
  } else {
    canvasPixels_.resize(size_t(kW) * kH);
    overWhite_.resize(size_t(kW) * kH);
    drawOver(0, 0, 0, 255);
    ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, canvasPixels_.data(), kW * 4) == 0;
    if (ok) {
      drawOver(255, 255, 255, 255);
      ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, overWhite_.data(), kW * 4) == 0;
    }
    if (ok) {
      Matte(canvasPixels_, overWhite_, canvasRuns_);
      ok = SDL_UpdateTexture(canvasCopy_, nullptr, canvasPixels_.data(), kW * 4) == 0;
    }
  }
  stats_.canvasDrawn = true;
  return SDL_SetRenderTarget(r_, nullptr) == 0 && ok;
}

void SceneRenderer::CopyCanvasLayer() {
  if (premultiplied_) {
    SDL_RenderCopy(r_, canvasLayer_, nullptr, nullptr);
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

bool SceneRenderer::Compose(const Scene& scene, const Runtime&) {
  if (!r_) return false;
  outputScale_ = OutputScale();
  // Scaled output would need layers at the output's own size: drawn directly instead.
  const bool wantLayers = layersWanted_ && !layersFailed_ && outputScale_ == 1.f;

  canvasKeyNew_.clear();
  Record(canvasKeyNew_, language_);
  Record(canvasKeyNew_, outputScale_);
  Record(canvasKeyNew_, pictures_.generation());
  RecordCanvas(canvasKeyNew_, scene.canvas());

  floorKeyNew_.clear();
  movingKeyNew_.clear();
  Record(floorKeyNew_, scene.camera.position);
  Record(floorKeyNew_, scene.camera.orthographicSize);
  Record(floorKeyNew_, scene.background);
  Record(floorKeyNew_, outputScale_);
  Record(floorKeyNew_, pictures_.generation());
  world_.clear();
  worldOrder_.clear();
  Affine view;
  recording_ = true;
  if (WorldView(scene, view)) CollectWorld(scene.world(), view, false);
  recording_ = false;
  // Sprites that draw at or above the lowest moving sprite draw with the moving ones.
  int lowest = INT_MAX;
  for (const WorldItem& w : world_)
    if (w.moving) lowest = std::min(lowest, w.sprite->order);
  Record(floorKeyNew_, lowest);

  const bool canvasChanged = canvasKeyNew_ != canvasKey_;
  const bool floorChanged = floorKeyNew_ != floorKey_;
  const bool movingChanged = movingKeyNew_ != movingKey_;
  // The software renderer's canvas layer costs two drawings and a read-back: while the canvas
  // changes frame after frame (a panel sliding) it is drawn straight onto the frame instead.
  canvasHot_ = canvasChanged ? canvasHot_ + 1 : 0;
  canvasKey_.swap(canvasKeyNew_);
  floorKey_.swap(floorKeyNew_);
  movingKey_.swap(movingKeyNew_);
  if (!invalid_ && layered_ == wantLayers && !canvasChanged && !floorChanged && !movingChanged) {
    stats_ = {};
    return false;
  }

  stats_ = {};
  if (++frame_ % 32 == 0) {
    if (bakedBytes_ > 0) TrimBaked(64);
    if (!boxes_.empty()) TrimBoxes(64);
  }
  clip_ = {0, 0, kW, kH};
  SDL_RenderSetClipRect(r_, nullptr);
  drawBlend_ = -1;
  std::sort(worldOrder_.begin(), worldOrder_.end());

  auto drawDirect = [&] {
    layered_ = false;
    invalid_ = false;
    MergeMoving(worldOrder_);
    const bool exact = CullWorld(worldOrder_);
    ClearTarget(scene, exact);
    DrawWorld();
    DrawCanvasDirect(scene);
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

  const bool all = invalid_ || !layered_;
  floorOrder_.clear();
  movingOrder_.clear();
  for (uint64_t key : worldOrder_) {
    const WorldItem& w = world_[size_t(uint32_t(key))];
    (w.moving || w.sprite->order >= lowest ? movingOrder_ : floorOrder_).push_back(key);
  }
  if ((all || floorChanged) && !DrawFloorLayer(scene)) return fail();
  bool canvasDirect = false;
  if (all || canvasChanged || canvasStale_) {
    if (!all && !premultiplied_ && canvasHot_ >= 2) {
      canvasDirect = true;
      canvasStale_ = true;
    } else if (!DrawCanvasLayer(scene)) {
      return fail();
    } else {
      canvasStale_ = false;
    }
  }

  clip_ = {0, 0, kW, kH};
  SDL_RenderSetClipRect(r_, nullptr);
  drawBlend_ = -1;
  SDL_RenderCopy(r_, floorLayer_, nullptr, nullptr);
  MergeMoving(movingOrder_);
  DrawWorldList(movingOrder_);
  if (canvasDirect) DrawCanvasDirect(scene);
  else CopyCanvasLayer();
  layered_ = true;
  invalid_ = false;
  return true;
}

}  // namespace mk::sdl
