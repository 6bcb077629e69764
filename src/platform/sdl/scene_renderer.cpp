#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/runtime.h"

namespace mk::sdl {

namespace {

constexpr int kTargetW = 850, kTargetH = 1540;
// Pictures drawn larger than this (in target pixels) are not kept at their drawn size.
constexpr int64_t kBakeMaxPixels = 512 * 512;
// Canvas units (origin at the centre, y up) to target units (origin top left, y down).
constexpr Affine kScreen{1, 0, 0, -1, kCanvasWidth / 2, kCanvasHeight / 2};

constexpr Color kDropBorder{120, 126, 138, 255};
constexpr Color kDropFill{250, 250, 252, 255};
constexpr Color kDropSelected{226, 237, 252, 255};
constexpr Color kDropListBorder{196, 202, 212, 255};
constexpr Color kDropLine{230, 233, 238, 255};
constexpr Color kDropAccent{47, 128, 200, 255};
constexpr Color kDropShadow{0, 0, 0, 40};
constexpr Color kDropText{30, 32, 38, 255};
constexpr Color kSwitchOn{76, 175, 80, 255};
constexpr Color kSwitchOff{168, 172, 180, 255};
constexpr Color kSwitchKnob{255, 255, 255, 255};

enum TextFlags { kBold = 1, kWrap = 2, kShrink = 4 };

float AlignX(HAlign a) { return a == HAlign::Left ? 0.f : (a == HAlign::Right ? 1.f : 0.5f); }
float AlignY(VAlign a) { return a == VAlign::Top ? 0.f : (a == VAlign::Bottom ? 1.f : 0.5f); }

// Cuts the grid lines [0, n) at `cut`, interpolating the texture coordinate of the cut line.
void CropLines(std::array<float, 4>& pos, std::array<float, 4>& tex, int& n, float cut) {
  for (int i = 1; i < n; ++i) {
    if (pos[size_t(i)] < cut) continue;
    float span = pos[size_t(i)] - pos[size_t(i - 1)];
    float t = span > 0 ? (cut - pos[size_t(i - 1)]) / span : 0.f;
    tex[size_t(i)] = tex[size_t(i - 1)] + (tex[size_t(i)] - tex[size_t(i - 1)]) * t;
    pos[size_t(i)] = cut;
    n = i + 1;
    return;
  }
}

bool NearlyZero(float v, float scale) { return std::fabs(v) <= 1e-5f * scale; }

// A node's local transform; most nodes are not turned, and those need no sine and cosine.
Affine Local(const Node& n) {
  if (n.rotation == 0) return {n.scale.x, 0, 0, n.scale.y, n.position.x, n.position.y};
  return Affine::Make(n.position, n.rotation, n.scale);
}

}  // namespace

size_t SceneRenderer::TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string_view>()(k.text);
  auto mix = [&](int v) { h ^= size_t(uint32_t(v)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(k.language);
  mix(k.pixelSize);
  mix(k.boxWidth);
  mix(k.boxHeight);
  mix(k.flags);
  return h;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const PictureRegistry& pictures)
    : r_(renderer), pictures_(pictures) {
  SDL_RendererInfo info;
  software_ = r_ && SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  world_.reserve(1024);
  worldOrder_.reserve(1024);
  cover_.assign(size_t(kCoverWords) * size_t(kTargetH), 0);
  openLists_.reserve(4);
}

SceneRenderer::~SceneRenderer() { ClearCaches(); }

void SceneRenderer::ClearCaches() {
  DropLayers();
  for (auto& e : textLru_) DestroyText(e);
  textIndex_.clear();
  textLru_.clear();
  textBytes_ = 0;
  for (auto& [name, p] : pictureTextures_) {
    ReleaseBaked(p);
    if (p.texture) SDL_DestroyTexture(p.texture);
  }
  pictureTextures_.clear();
  for (auto& d : discs_) {
    if (d) SDL_DestroyTexture(d);
    d = nullptr;
  }
  for (FillTexture& f : fills_) SDL_DestroyTexture(f.texture);
  fills_.clear();
  for (Box& b : boxes_) SDL_DestroyTexture(b.texture);
  boxes_.clear();
  boxBytes_ = 0;
}

float SceneRenderer::OutputScale() const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  float s = std::min(sx, sy);
  if (!(s > 0) || !std::isfinite(s)) s = 1;
  return std::clamp(s, 0.25f, 4.f);
}

void SceneRenderer::Draw(const Scene& scene, const Runtime&) {
  stats_ = {};
  if (!r_) return;
  // Baked pictures and boxes not drawn for a second or so go (past zoom levels, closed panels).
  if (++frame_ % 32 == 0) {
    if (bakedBytes_ > 0) TrimBaked(64);
    if (!boxes_.empty()) TrimBoxes(64);
  }
  outputScale_ = OutputScale();
  clip_ = baseClip_ = {0, 0, kTargetW, kTargetH};
  SDL_RenderSetClipRect(r_, nullptr);
  drawBlend_ = -1;
  // What Compose kept no longer matches the target.
  invalid_ = true;

  const bool exact = PrepareWorld(scene);
  ClearTarget(scene, exact);
  DrawWorld();
  DrawCanvasDirect(scene);
}

void SceneRenderer::ClearTarget(const Scene& scene, bool exact) {
  SDL_SetRenderDrawColor(r_, scene.background.r, scene.background.g, scene.background.b, 255);
  if (exact) {
    // In software only what the floor's opaque pictures leave uncovered is cleared.
    const size_t first = bands_.size();
    UncoveredBands({0, 0, kTargetW, kTargetH}, bands_);
    SetDrawBlend(false);
    for (size_t i = first; i < bands_.size(); ++i) {
      const SDL_Rect rc{bands_[i].x, bands_[i].y, bands_[i].w, bands_[i].h};
      SDL_RenderFillRect(r_, &rc);
    }
  } else {
    SDL_RenderClear(r_);
  }
}

void SceneRenderer::DrawCanvasDirect(const Scene& scene) {
  openLists_.clear();
  DrawCanvas(scene.canvas(), kScreen);
  // Open drop-down lists lie over everything, whatever clips their box (but the part of the
  // frame being drawn).
  clip_ = baseClip_;
  SetClip(clip_);
  for (const OpenList& o : openLists_)
    if (const Dropdown* d = o.node->Get<Dropdown>()) DrawDropdownList(*o.node, *d, o.m);
}

// ---- World ----

void SceneRenderer::CollectWorld(const Node& n, const Affine& parent, bool moving) {
  const Sprite* s = n.Get<Sprite>();
  const SpriteBatch* batch = n.Get<SpriteBatch>();
  moving = moving || (s && s->moves) || batch;
  // Moving sprites (and what hangs under them) are left out of the floor's record: their
  // moves, comings and goings do not redraw the floor.
  if (recording_ && !moving) {
    Record(floorKeyNew_, uint8_t(n.active && !n.destroyed() ? 'N' : 'n'));
  }
  if (!n.active || n.destroyed()) return;
  Affine m = parent * Local(n);
  if (recording_ && !moving) {
    Record(floorKeyNew_, n.position);
    Record(floorKeyNew_, n.rotation);
    Record(floorKeyNew_, n.scale);
    Record(floorKeyNew_, n.size);
    if (s) {
      Record(floorKeyNew_, uint8_t('S'));
      RecordString(floorKeyNew_, s->picture);
      Record(floorKeyNew_, s->color);
      Record(floorKeyNew_, s->order);
    }
  }
  if (s && s->color.a > 0 && n.size.x > 0 && n.size.y > 0) {
    // The bounding box of the turned rectangle: sprites wholly out of view are neither sorted nor
    // drawn. Not-a-number compares false and is left out as well.
    const float hx = n.size.x / 2, hy = n.size.y / 2;
    const float ex = std::fabs(m.a) * hx + std::fabs(m.c) * hy, ey = std::fabs(m.b) * hx + std::fabs(m.d) * hy;
    if (m.tx + ex >= 0 && m.tx - ex <= float(kTargetW) && m.ty + ey >= 0 && m.ty - ey <= float(kTargetH)) {
      // Drawing order first, tree order (the index) second; one integer sorts fastest.
      const uint64_t order = uint64_t(uint32_t(s->order) ^ 0x80000000u);
      worldOrder_.push_back(order << 32 | uint64_t(world_.size()));
      world_.push_back({KeyOf(&n), &s->picture, s->color, s->order, n.size, m});
      world_.back().moving = moving;
    }
  }
  if (batch) CollectBatch(*batch, m);
  if (recording_ && !moving) Record(floorKeyNew_, uint8_t('('));
  for (const auto& c : n.children()) CollectWorld(*c, m, moving);
  if (recording_ && !moving) Record(floorKeyNew_, uint8_t(')'));
}

void SceneRenderer::CollectBatch(const SpriteBatch& batch, const Affine& m) {
  const uint32_t serial = batches_++;
  if (!(batch.size.x > 0 && batch.size.y > 0)) return;
  const float hx = batch.size.x / 2, hy = batch.size.y / 2;
  // Nothing turns an instance: the extent is the batch's, on every instance.
  const float ex = std::fabs(m.a) * hx + std::fabs(m.c) * hy, ey = std::fabs(m.b) * hx + std::fabs(m.d) * hy;
  const uint64_t order = uint64_t(uint32_t(batch.order) ^ 0x80000000u) << 32;
  lookSlots_.assign(batch.looks.size(), nullptr);
  lookSlotted_.assign(batch.looks.size(), 0);
  for (const SpriteBatch::Instance& in : batch.instances) {
    if (in.look >= batch.looks.size()) continue;
    const SpriteBatch::Look& look = batch.looks[in.look];
    if (look.color.a == 0) continue;
    // As a child node at that position would be placed (Local of an unturned node).
    const Affine im = m * Affine{1, 0, 0, 1, in.position.x, in.position.y};
    if (!(im.tx + ex >= 0 && im.tx - ex <= float(kTargetW) && im.ty + ey >= 0 && im.ty - ey <= float(kTargetH)))
      continue;
    worldOrder_.push_back(order | uint64_t(world_.size()));
    if (!lookSlotted_[in.look]) {
      lookSlots_[in.look] = look.picture.empty() ? nullptr : PictureSlot(look.picture);
      lookSlotted_[in.look] = 1;
    }
    world_.push_back({BatchKey(serial, in.id), &look.picture, look.color, batch.order, batch.size, im});
    WorldItem& w = world_.back();
    w.moving = true;
    w.slot = lookSlots_[in.look];
    w.slotted = true;
  }
}

bool SceneRenderer::WorldView(const Scene& scene, Affine& view) {
  const Camera& cam = scene.camera;
  if (!(cam.orthographicSize > 0) || !std::isfinite(cam.orthographicSize)) return false;
  float k = (kCanvasHeight / 2.f) / cam.orthographicSize;
  view = kScreen * Affine{k, 0, 0, k, -cam.position.x * k, -cam.position.y * k};
  return true;
}

bool SceneRenderer::PrepareWorld(const Scene& scene) {
  world_.clear();
  worldOrder_.clear();
  batches_ = 0;
  Affine view;
  if (WorldView(scene, view)) CollectWorld(scene.world(), view, false);
  std::sort(worldOrder_.begin(), worldOrder_.end());
  MergeMoving(worldOrder_);
  return CullWorld(worldOrder_);
}

bool SceneRenderer::CullWorld(const std::vector<uint64_t>& order) {
  bands_.clear();
  std::fill(cover_.begin(), cover_.end(), 0);
  // Hidden surfaces, from the top down: a sprite wholly under opaque sprites drawn after it is
  // not drawn, and a large opaque picture partly under them (the floor's background) is drawn
  // only where it shows. Scaled software output maps target pixels to several: no culling there.
  const bool exact = software_ && outputScale_ == 1.f;
  if (software_ && !exact) {
    for (uint64_t key : order) {
      WorldItem& w = world_[size_t(uint32_t(key))];
      if (!w.slotted) w.slot = w.picture->empty() ? nullptr : PictureSlot(*w.picture);
    }
    return false;
  }
  for (size_t i = order.size(); i-- > 0;) {
    WorldItem& w = world_[size_t(uint32_t(order[i]))];
    if (w.bands < 0) continue;  // merged into a moving sprite above it
    const Affine& m = w.m;
    const float hx = w.size.x / 2, hy = w.size.y / 2;
    const float ex = std::fabs(m.a) * hx + std::fabs(m.c) * hy, ey = std::fabs(m.b) * hx + std::fabs(m.d) * hy;
    const float fx0 = m.tx - ex, fx1 = m.tx + ex, fy0 = m.ty - ey, fy1 = m.ty + ey;
    // Every pixel it may touch, with one to spare for the renderers' rounding.
    const ClipRect touch = PixelSpan(std::floor(fx0) - 1, std::floor(fy0) - 1, std::ceil(fx1) + 1, std::ceil(fy1) + 1);
    if (touch.w <= 0 || touch.h <= 0 || Covered(touch)) {
      w.bands = -1;
      ++stats_.worldHidden;
      continue;
    }
    if (!w.slotted) w.slot = w.picture->empty() ? nullptr : PictureSlot(*w.picture);
    const bool textured = w.slot && w.slot->texture;
    if (w.color.a != 255 || (textured && !w.slot->opaque)) continue;
    const float sc = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
    const bool straight = NearlyZero(m.b, sc) && NearlyZero(m.c, sc);
    const bool turned = !straight && NearlyZero(m.a, sc) && NearlyZero(m.d, sc);
    // Plain rectangles are filled only when straight; pictures are copied whole either way, in
    // software when baked (a picture turned and too large to bake is rotated by the renderer, whose
    // rounding is its own).
    if (!straight && !(turned && textured)) continue;
    if (turned && exact && double(fx1 - fx0) * double(fy1 - fy0) > double(kBakeMaxPixels)) continue;
    // What it paints for certain: its snapped rectangle in software, the pixels wholly inside
    // it otherwise.
    const ClipRect paint = exact ? PixelSpan(std::round(fx0), std::round(fy0), std::round(fx1), std::round(fy1))
                                 : PixelSpan(std::ceil(fx0), std::ceil(fy0), std::floor(fx1), std::floor(fy1));
    // A picture too large to keep baked (a floor background seen up close) is stretched anew
    // every frame: only the parts nothing covers are.
    if (textured && straight && double(fx1 - fx0) * double(fy1 - fy0) > double(kBakeMaxPixels)) {
      w.firstBand = int(bands_.size());
      UncoveredBands(touch, bands_);
      w.bands = int(bands_.size()) - w.firstBand;  // at least one: it is not wholly covered
    }
    Cover(paint);
  }
  return exact;
}

void SceneRenderer::DrawWorld() { DrawWorldList(worldOrder_); }

void SceneRenderer::DrawWorldList(const std::vector<uint64_t>& order) {
  for (uint64_t key : order) DrawWorldItem(world_[size_t(uint32_t(key))]);
}

void SceneRenderer::DrawWorldItem(const WorldItem& w) {
  if (w.bands < 0) return;
  const float hx = w.size.x / 2, hy = w.size.y / 2;
  if (w.bands == 0) {
    DrawPicture(w.slot, -hx, -hy, hx, hy, w.m, w.color);
  } else {
    const Vec2 p0 = w.m.Apply({-hx, -hy}), p1 = w.m.Apply({hx, hy});
    double x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
    if (software_) x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
    const int orient = (w.m.a < 0 ? 1 : 0) | (w.m.d > 0 ? 2 : 0);
    for (int b = 0; b < w.bands; ++b)
      DrawCropped(*w.slot, x0, y0, x1, y1, orient, w.color, bands_[size_t(w.firstBand + b)]);
  }
  ++stats_.worldSprites;
}

// ---- Coverage of the target by opaque sprites, one bit per pixel ----

SceneRenderer::ClipRect SceneRenderer::PixelSpan(float x0, float y0, float x1, float y1) {
  // Clamped to the target; not-a-number ends up empty.
  auto cx = [](float v) { return v >= 0 ? (v <= float(kTargetW) ? int(v) : kTargetW) : 0; };
  auto cy = [](float v) { return v >= 0 ? (v <= float(kTargetH) ? int(v) : kTargetH) : 0; };
  const int a = cx(x0), b = cy(y0), c = cx(x1), d = cy(y1);
  return {a, b, std::max(0, c - a), std::max(0, d - b)};
}

namespace {
// Bits x0 .. x1-1 of word w (64 bits a word).
uint64_t SpanMask(int w, int x0, int x1) {
  const int lo = std::max(x0 - w * 64, 0), hi = std::min(x1 - w * 64, 64);
  if (hi <= lo) return 0;
  const uint64_t upto = hi == 64 ? ~uint64_t(0) : (uint64_t(1) << hi) - 1;
  return upto & ~((uint64_t(1) << lo) - 1);
}
}  // namespace

bool SceneRenderer::Covered(const ClipRect& r) const {
  const int w0 = r.x / 64, w1 = (r.x + r.w - 1) / 64;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint64_t* row = cover_.data() + size_t(y) * kCoverWords;
    for (int w = w0; w <= w1; ++w) {
      const uint64_t m = SpanMask(w, r.x, r.x + r.w);
      if ((row[w] & m) != m) return false;
    }
  }
  return true;
}

void SceneRenderer::Cover(const ClipRect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  const int w0 = r.x / 64, w1 = (r.x + r.w - 1) / 64;
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint64_t* row = cover_.data() + size_t(y) * kCoverWords;
    for (int w = w0; w <= w1; ++w) row[w] |= SpanMask(w, r.x, r.x + r.w);
  }
}

void SceneRenderer::UncoveredBands(const ClipRect& r, std::vector<ClipRect>& out) const {
  // Runs of rows with something uncovered, each as the box of its uncovered pixels.
  constexpr size_t kMaxBands = 8;
  const size_t first = out.size();
  const int w0 = r.x / 64, w1 = (r.x + r.w - 1) / 64;
  bool open = false;
  int bx0 = 0, bx1 = 0, by0 = 0;
  for (int y = r.y; y <= r.y + r.h; ++y) {
    int lo = INT32_MAX, hi = -1;
    if (y < r.y + r.h) {
      const uint64_t* row = cover_.data() + size_t(y) * kCoverWords;
      for (int w = w0; w <= w1; ++w) {
        const uint64_t gap = ~row[w] & SpanMask(w, r.x, r.x + r.w);
        if (!gap) continue;
        lo = std::min(lo, w * 64 + std::countr_zero(gap));
        hi = std::max(hi, w * 64 + 63 - std::countl_zero(gap));
      }
    }
    if (hi >= 0 && !open) {
      open = true;
      bx0 = lo, bx1 = hi + 1, by0 = y;
    } else if (hi >= 0) {
      bx0 = std::min(bx0, lo), bx1 = std::max(bx1, hi + 1);
    } else if (open) {
      out.push_back({bx0, by0, bx1 - bx0, y - by0});
      open = false;
    }
  }
  if (out.size() - first > kMaxBands) {
    // Too ragged to be worth cutting up: one box around it all.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = 0, y1 = 0;
    for (size_t i = first; i < out.size(); ++i) {
      x0 = std::min(x0, out[i].x), y0 = std::min(y0, out[i].y);
      x1 = std::max(x1, out[i].x + out[i].w), y1 = std::max(y1, out[i].y + out[i].h);
    }
    out.resize(first);
    out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
}

// ---- Canvas ----

bool SceneRenderer::OutsideTarget(const Node& n, const Affine& m) const {
  if (n.Get<Dropdown>()) return false;  // an open list hangs outside the box
  float hx = n.size.x / 2, hy = n.size.y / 2;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 p : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) {
    Vec2 q = m.Apply(p);
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  return maxX < float(clip_.x) || minX > float(clip_.x + clip_.w) || maxY < float(clip_.y) ||
         minY > float(clip_.y + clip_.h);
}

void SceneRenderer::DrawCanvas(const Node& n, const Affine& parent) {
  if (!n.active || n.destroyed()) return;
  ++stats_.canvasNodes;
  Affine m = parent * Local(n);
  // Panels wait off screen (x = -2000) while closed: their pictures and texts are not drawn,
  // so a closed panel costs no text rendering. Children are still visited; they may lie inside.
  if (!OutsideTarget(n, m)) DrawNodeContent(n, m);
  if (n.children().empty()) return;
  if (!n.clipChildren) {
    for (const auto& c : n.children()) DrawCanvas(*c, m);
    return;
  }
  // Children are cut to this node's rectangle (its bounding box when rotated).
  const ClipRect saved = clip_, savedNode = nodeClip_;
  if (!ChildClip(n, m, clip_)) return;  // nothing of the children can show
  ChildClip(n, m, nodeClip_);  // holds clip_, so it is not empty either
  SetClip(clip_);
  for (const auto& c : n.children()) DrawCanvas(*c, m);
  clip_ = saved;
  nodeClip_ = savedNode;
  SetClip(saved);
}

bool SceneRenderer::ChildClip(const Node& n, const Affine& m, ClipRect& clip) const {
  const float hx = n.size.x / 2, hy = n.size.y / 2;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 p : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) {
    const Vec2 q = m.Apply(p);
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
  const int x0 = std::max(clip.x, int(std::clamp(std::lround(minX), -100000L, 100000L)));
  const int y0 = std::max(clip.y, int(std::clamp(std::lround(minY), -100000L, 100000L)));
  const int x1 = std::min(clip.x + clip.w, int(std::clamp(std::lround(maxX), -100000L, 100000L)));
  const int y1 = std::min(clip.y + clip.h, int(std::clamp(std::lround(maxY), -100000L, 100000L)));
  if (x1 <= x0 || y1 <= y0) return false;
  clip = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void SceneRenderer::SetClip(const ClipRect& c) {
  if (outputScale_ != 1.f && !software_ && !(baseClip_.w == kTargetW && baseClip_.h == kTargetH)) {
    // Drawing a part of a layer again at a scaled output: SDL rounds a clip's corner and its
    // size down each on its own, so a node's clip cut to the part may let a pixel through that
    // the node's own clip does not, or the other way round. Each is rounded as SDL rounds it
    // when everything is drawn, and the two are met in output pixels: the part then shows
    // pixel for pixel what a drawing of everything shows there.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    auto round = [&](const ClipRect& r) {
      return SDL_Rect{int(std::floor(double(r.x) * sx)), int(std::floor(double(r.y) * sy)),
                      int(std::floor(double(r.w) * sx)), int(std::floor(double(r.h) * sy))};
    };
    const SDL_Rect a = round(nodeClip_), b = round(baseClip_);
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    const SDL_Rect rc{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetScale(r_, 1, 1);
    SDL_RenderSetClipRect(r_, &rc);
    SDL_RenderSetScale(r_, sx, sy);
  } else if (c.x == 0 && c.y == 0 && c.w == kTargetW && c.h == kTargetH) {
    SDL_RenderSetClipRect(r_, nullptr);
  } else {
    const SDL_Rect rc{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(r_, &rc);
  }
}

void SceneRenderer::DrawNodeContent(const Node& n, const Affine& m) {
  const Image* img = n.Get<Image>();
  if (img) {
    DrawImage(n, *img, m);
  } else if (const Sprite* s = n.Get<Sprite>(); s && s->color.a > 0 && n.size.x > 0 && n.size.y > 0) {
    float hx = n.size.x / 2, hy = n.size.y / 2;
    DrawPicture(s->picture.empty() ? nullptr : PictureSlot(s->picture), -hx, -hy, hx, hy, m, s->color);
  }
  if (const Toggle* t = n.Get<Toggle>(); t && !img) DrawToggle(n, *t, m);
  if (const Dropdown* d = n.Get<Dropdown>()) {
    DrawDropdownBox(n, *d, m);
    if (d->expanded && !d->options.empty()) openLists_.push_back({&n, m});
  }
  if (const Text* t = n.Get<Text>()) {
    TextStyle st{t->fontSize, t->color, t->halign, t->valign, t->wrap, t->bold, t->shrinkToFit};
    DrawText(t->text, st, n.size, m, t->language < 0 ? language_ : t->language);
  }
}

void SceneRenderer::DrawImage(const Node& n, const Image& img, const Affine& m) {
  float fill = img.fillAmount;
  if (img.color.a == 0 || !(fill > 0) || n.size.x <= 0 || n.size.y <= 0) return;
  fill = std::min(fill, 1.f);
  float x0 = -n.size.x / 2, x1 = n.size.x / 2, y0 = -n.size.y / 2, y1 = n.size.y / 2;
  if (!OnScreen(x0, y0, x1, y1, m)) return;
  PictureTexture* slot = img.picture.empty() ? nullptr : PictureSlot(img.picture);
  SDL_Texture* tex = slot ? slot->texture : nullptr;
  if (!tex) {
    DrawRoundRect(x0, y0, x1, y1, img.cornerRadius, m, img.color, fill, img.fillMethod);
    return;
  }
  if (fill >= 1.f) {
    DrawPicture(slot, x0, y0, x1, y1, m, img.color);
    return;
  }
  SetTextureBlend(tex, slot->blend, true);
  if (img.fillMethod == FillMethod::Radial) {
    DrawRadial(tex, x0, y0, x1, y1, fill, m, img.color);
  } else {
    Grid g;
    g.x = {x0, x1}, g.u = {0, 1}, g.nx = 2;
    g.y = {y0, y1}, g.v = {1, 0}, g.ny = 2;
    if (img.fillMethod == FillMethod::Horizontal) CropLines(g.x, g.u, g.nx, x0 + (x1 - x0) * fill);
    else CropLines(g.y, g.v, g.ny, y0 + (y1 - y0) * fill);
    DrawGrid(tex, g, m, img.color);
  }
}

void SceneRenderer::DrawText(std::string_view text, const TextStyle& st, Vec2 size, const Affine& m, int language) {
  float q[4];
  TextEntry* e = PlaceText(text, st, size, m, language, q);
  if (!e) return;
  ++stats_.texts;
  const float tx0 = q[0], ty0 = q[1], tx1 = q[2], ty1 = q[3];
  if (software_ && (st.color.r != 255 || st.color.g != 255 || st.color.b != 255)) {
    if (SDL_Texture* tinted = TintedText(*e, st.color)) {
      DrawQuad(tinted, tx0, ty0, tx1, ty1, m, {255, 255, 255, st.color.a});
      return;
    }
  }
  DrawQuad(e->texture, tx0, ty0, tx1, ty1, m, st.color);
}

Affine SceneRenderer::LocalTransform(const Node& n) { return Local(n); }
Affine SceneRenderer::ScreenTransform() { return kScreen; }

SceneRenderer::TextEntry* SceneRenderer::PlaceText(std::string_view text, const TextStyle& st, Vec2 size,
                                                   const Affine& m, int language, float q[4]) {
  if (text.empty() || st.color.a == 0 || !(st.fontSize > 0)) return nullptr;
  // A text that keeps to its box is not laid out while the box is out of sight.
  if (st.shrinkToFit && size.x > 0 && size.y > 0 && !OnScreen(-size.x / 2, -size.y / 2, size.x / 2, size.y / 2, m))
    return nullptr;
  const float s = outputScale_;
  int px = int(std::clamp(std::lround(st.fontSize * s), 1L, 1024L));
  int boxW = size.x > 0 ? int(std::clamp(std::lround(size.x * s), 1L, 100000L)) : 0;
  int boxH = size.y > 0 ? int(std::clamp(std::lround(size.y * s), 1L, 100000L)) : 0;
  int flags = (st.bold ? kBold : 0) | (st.wrap ? kWrap : 0) | (st.shrinkToFit ? kShrink : 0) | int(st.halign) << 3;
  TextEntry* e = TextTexture(text, language, px, boxW, boxH, flags, st.halign);
  if (!e || !e->texture) return nullptr;
  float w = std::max(0.f, size.x), h = std::max(0.f, size.y);
  float bw = float(e->block.width) / s, bh = float(e->block.height) / s;
  float left = -w / 2 + (w - bw) * AlignX(st.halign);
  float top = h / 2 - (h - bh) * AlignY(st.valign);
  float tx0 = left - float(e->block.originX) / s;
  float ty1 = top + float(e->block.originY) / s;
  // Unscaled and unrotated: put texels on whole output pixels, so the glyphs stay sharp.
  float sc = std::fabs(m.a) + std::fabs(m.d);
  if (NearlyZero(m.b, sc) && NearlyZero(m.c, sc) && std::fabs(std::fabs(m.a) - 1) < 1e-3f &&
      std::fabs(std::fabs(m.d) - 1) < 1e-3f) {
    Vec2 p = m.Apply({tx0, ty1});
    tx0 += (std::round(p.x * s) / s - p.x) / m.a;
    ty1 += (std::round(p.y * s) / s - p.y) / m.d;
  }
  q[0] = tx0, q[1] = ty1 - float(e->height) / s, q[2] = tx0 + float(e->width) / s, q[3] = ty1;
  return e;
}

void SceneRenderer::DrawToggle(const Node& n, const Toggle& t, const Affine& m) {
  float w = n.size.x, h = n.size.y;
  if (w <= 0 || h <= 0) return;
  float th = std::min(h, w / 1.9f) * 0.8f, tw = th * 1.9f;
  Color track = t.isOn ? kSwitchOn : kSwitchOff;
  Color knob = kSwitchKnob;
  if (!t.interactable) track.a = knob.a = 128;
  DrawRoundRect(-tw / 2, -th / 2, tw / 2, th / 2, th / 2, m, track);
  float d = th * 0.8f;
  float kx = t.isOn ? tw / 2 - th / 2 : -tw / 2 + th / 2;
  DrawRoundRect(kx - d / 2, -d / 2, kx + d / 2, d / 2, d / 2, m, knob);
}

void SceneRenderer::DrawDropdownBox(const Node& n, const Dropdown& d, const Affine& m) {
  float w = n.size.x, h = n.size.y;
  if (w <= 0 || h <= 0) return;
  if (!n.Get<Image>()) {
    DrawRoundRect(-w / 2, -h / 2, w / 2, h / 2, h * 0.18f, m, kDropBorder);
    float b = std::min(2.f, h * 0.1f);
    DrawRoundRect(-w / 2 + b, -h / 2 + b, w / 2 - b, h / 2 - b, h * 0.18f - b, m, kDropFill);
  }
  float arrowX = w / 2 - h * 0.45f, a = h * 0.14f;
  if (d.expanded) DrawTriangle({arrowX - a, -a / 2}, {arrowX + a, -a / 2}, {arrowX, a / 2}, m, kDropText);
  else DrawTriangle({arrowX - a, a / 2}, {arrowX + a, a / 2}, {arrowX, -a / 2}, m, kDropText);
  if (d.value >= 0 && d.value < int(d.options.size())) {
    float pad = h * 0.25f, right = arrowX - a * 2;
    float bw = right - (-w / 2 + pad);
    if (bw > 0) {
      TextStyle st{h * 0.45f, kDropText, HAlign::Left, VAlign::Middle, false, false, true};
      Affine box = m * Affine::Make({-w / 2 + pad + bw / 2, 0}, 0, {1, 1});
      DrawText(d.options[size_t(d.value)], st, {bw, h}, box, language_);
    }
  }
}

void SceneRenderer::DrawDropdownList(const Node& n, const Dropdown& d, const Affine& m) {
  float w = n.size.x, h = n.size.y;
  if (w <= 0 || h <= 0 || d.options.empty()) return;
  // One card under the box: a soft shadow, a light border, thin lines between the rows and the
  // chosen row tinted with a bar at its left. Rows keep OptionOffsetY, which touches use too.
  const int count = int(d.options.size());
  const float top = d.OptionOffsetY(0) + h / 2, bottom = d.OptionOffsetY(count - 1) - h / 2;
  const float radius = std::min(h * 0.18f, 12.f);
  const float shadow = std::max(2.f, h * 0.08f);
  DrawRoundRect(-w / 2 - 1, bottom - shadow, w / 2 + 1, top - shadow * 0.5f, radius + 2, m, kDropShadow);
  DrawRoundRect(-w / 2, bottom, w / 2, top, radius, m, kDropListBorder);
  const float b = std::min(1.5f, h * 0.05f);
  DrawRoundRect(-w / 2 + b, bottom + b, w / 2 - b, top - b, radius - b, m, kDropFill);
  for (int i = 0; i < count; ++i) {
    const float cy = d.OptionOffsetY(i);
    if (i == d.value) {
      // The first and last rows keep the card's rounded corners.
      const float r = (i == 0 || i == count - 1) ? radius - b : 0.f;
      DrawRoundRect(-w / 2 + b, cy - h / 2 + (i == count - 1 ? b : 0), w / 2 - b, cy + h / 2 - (i == 0 ? b : 0), r, m,
                    kDropSelected);
      const float bar = std::max(3.f, h * 0.06f);
      DrawRoundRect(-w / 2 + b, cy - h * 0.3f, -w / 2 + b + bar, cy + h * 0.3f, bar / 2, m, kDropAccent);
    }
    if (i > 0) DrawRoundRect(-w / 2 + h * 0.2f, cy + h / 2 - 0.5f, w / 2 - h * 0.2f, cy + h / 2 + 0.5f, 0, m, kDropLine);
    float pad = h * 0.25f, bw = w - 2 * pad;
    if (bw <= 0) continue;
    TextStyle st{h * 0.45f, kDropText, HAlign::Left, VAlign::Middle, false, i == d.value, true};
    Affine row = m * Affine::Make({0, cy}, 0, {1, 1});
    DrawText(d.options[size_t(i)], st, {bw, h}, row, language_);
  }
}

// ---- Primitives ----

SDL_FRect SceneRenderer::Snap(SDL_FRect r) const {
  // The software renderer cuts positions and sizes to whole pixels separately; rounding the
  // edges first keeps rectangles where they belong and neighbours touching.
  if (!software_ || outputScale_ != 1.f) return r;
  float x0 = std::round(r.x), y0 = std::round(r.y);
  return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

void SceneRenderer::SetDrawBlend(bool blend) {
  // Opaque fills need no blending, which the software renderer does far faster.
  if (drawBlend_ == int(blend)) return;
  drawBlend_ = int(blend);
  SDL_SetRenderDrawBlendMode(r_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

bool SceneRenderer::OnScreen(float x0, float y0, float x1, float y1, const Affine& m) const {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
    Vec2 q = m.Apply(p);
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  // Not-a-number compares false everywhere and is rejected here as well.
  return maxX >= float(clip_.x) && minX <= float(clip_.x + clip_.w) && maxY >= float(clip_.y) &&
         minY <= float(clip_.y + clip_.h);
}

void SceneRenderer::DrawQuad(SDL_Texture* tex, float x0, float y0, float x1, float y1, const Affine& m, Color c) {
  if (c.a == 0) return;
  if (!OnScreen(x0, y0, x1, y1, m)) return;
  float sc = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
  const bool axisAligned = NearlyZero(m.b, sc) && NearlyZero(m.c, sc);
  if (!tex && axisAligned) {
    // A plain rectangle: a fill, several times faster than stretching a texture in software.
    Vec2 p0 = m.Apply({x0, y1}), p1 = m.Apply({x1, y0});
    SDL_FRect dst = Snap({std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)});
    if (c.a < 255 && software_ && outputScale_ == 1.f && FillBlended(dst, c)) return;
    SetDrawBlend(c.a < 255);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r_, &dst);
    return;
  }
  if (tex && axisAligned) {
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    Vec2 p0 = m.Apply({x0, y1}), p1 = m.Apply({x1, y0});  // local top left, bottom right
    SDL_FRect dst = Snap({std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)});
    int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) SDL_RenderCopyF(r_, tex, nullptr, &dst);
    else SDL_RenderCopyExF(r_, tex, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  if (tex && NearlyZero(m.a * m.c + m.b * m.d, sx * sy * 10)) {
    // Rotated (perhaps mirrored), not skewed: one rotated copy.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    Vec2 ctr = m.Apply({(x0 + x1) / 2, (y0 + y1) / 2});
    float w = (x1 - x0) * sx, h = (y1 - y0) * sy;
    float angle = std::atan2(m.b, m.a);
    // After rotating, the texture's downward axis is (-sin, cos); the picture's is minus the
    // local y axis. When they disagree the picture is mirrored.
    bool mirrored = (-std::sin(angle)) * -m.c + std::cos(angle) * -m.d < 0;
    SDL_FRect dst{ctr.x - w / 2, ctr.y - h / 2, w, h};
    // Quarter turns (floor cells) come out of the trigonometry a hair off; exact ones let
    // renderers take their fast path for them.
    double deg = double(angle) * 180.0 / double(kPi);
    double quarter = std::round(deg / 90.0) * 90.0;
    if (std::fabs(deg - quarter) < 1e-3) deg = quarter;
    SDL_RenderCopyExF(r_, tex, nullptr, &dst, deg, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  Grid g;
  g.x = {x0, x1}, g.u = {0, 1}, g.nx = 2;
  g.y = {y0, y1}, g.v = {1, 0}, g.ny = 2;
  DrawGrid(tex, g, m, c);
}

bool SceneRenderer::FillBlended(const SDL_FRect& r, Color c) {
  // The software renderer blends a fill several times slower than it blends a copy of an opaque
  // texture with a constant alpha: a see-through panel is copied from rows of its colour.
  constexpr int kRows = 64;
  if (!(r.x > -1e6f && r.x < 1e6f && r.y > -1e6f && r.y < 1e6f && r.w < 1e6f && r.h < 1e6f)) return false;
  // Whole pixels as the fill would take them.
  const int x = int(r.x), y = int(r.y), w = std::max(int(r.w), 1), h = std::max(int(r.h), 1);
  const int x0 = std::max(x, clip_.x), x1 = std::min(x + w, clip_.x + clip_.w);
  const int y0 = std::max(y, clip_.y), y1 = std::min(y + h, clip_.y + clip_.h);
  if (x1 <= x0 || y1 <= y0) return true;
  const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  auto it = std::find_if(fills_.begin(), fills_.end(), [&](const FillTexture& f) { return f.rgb == rgb; });
  if (it == fills_.end()) {
    if (fills_.size() >= 16) {
      auto older = [](const FillTexture& a, const FillTexture& b) { return a.lastFrame < b.lastFrame; };
      auto oldest = std::min_element(fills_.begin(), fills_.end(), older);
      SDL_DestroyTexture(oldest->texture);
      fills_.erase(oldest);
    }
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kTargetW, kRows);
    if (!t) return false;
    scratch_.assign(size_t(kTargetW) * kRows, 0xFF000000u | rgb);
    SDL_UpdateTexture(t, nullptr, scratch_.data(), kTargetW * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    fills_.push_back({rgb, t, frame_});
    it = fills_.end() - 1;
  }
  it->lastFrame = frame_;
  SDL_SetTextureAlphaMod(it->texture, c.a);
  for (int top = y0; top < y1; top += kRows) {
    const int rows = std::min(kRows, y1 - top);
    const SDL_Rect src{0, 0, x1 - x0, rows}, dst{x0, top, x1 - x0, rows};
    SDL_RenderCopy(r_, it->texture, &src, &dst);
  }
  return true;
}

void SceneRenderer::DrawGrid(SDL_Texture* tex, const Grid& g, const Affine& m, Color c) {
  if (g.nx < 2 || g.ny < 2 || c.a == 0) return;
  std::array<SDL_Vertex, 16> verts;
  std::array<int, 54> idx;
  const SDL_Color col{c.r, c.g, c.b, c.a};
  // Rows top to bottom and columns left to right on the target: the software renderer then sees
  // each cell as a rectangle and copies it, instead of rasterising two triangles (several times
  // slower).
  // Where it copies, it cuts positions to whole pixels one by one, which would open gaps between
  // cells: at 1:1 the lines go to whole pixels first; scaled, the cells stay triangles.
  bool flipX = m.Apply({g.x[size_t(g.nx - 1)], g.y[0]}).x < m.Apply({g.x[0], g.y[0]}).x;
  bool flipY = m.Apply({g.x[0], g.y[size_t(g.ny - 1)]}).y < m.Apply({g.x[0], g.y[0]}).y;
  float sc = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
  const bool axisAligned = NearlyZero(m.b, sc) && NearlyZero(m.c, sc);
  const bool snap = software_ && axisAligned && outputScale_ == 1.f;
  if (software_ && axisAligned && !snap) flipY = !flipY;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i < g.nx; ++i) {
      size_t gi = size_t(flipX ? g.nx - 1 - i : i), gj = size_t(flipY ? g.ny - 1 - j : j);
      Vec2 p = m.Apply({g.x[gi], g.y[gj]});
      if (snap) p = {std::round(p.x), std::round(p.y)};
      verts[size_t(j * g.nx + i)] = SDL_Vertex{{p.x, p.y}, col, {g.u[gi], g.v[gj]}};
    }
  int n = 0;
  for (int j = 0; j + 1 < g.ny; ++j)
    for (int i = 0; i + 1 < g.nx; ++i) {
      int a = j * g.nx + i, b = a + 1, d = a + g.nx, e = d + 1;
      idx[size_t(n++)] = a, idx[size_t(n++)] = b, idx[size_t(n++)] = e;
      idx[size_t(n++)] = a, idx[size_t(n++)] = e, idx[size_t(n++)] = d;
    }
  if (tex) {
    // The vertex colour carries the tint here; the texture's own must not tint twice.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    SetDrawBlend(true);  // untextured geometry blends by the renderer's draw mode
  }
  SDL_RenderGeometry(r_, tex, verts.data(), g.nx * g.ny, idx.data(), n);
}

void SceneRenderer::DrawRoundRect(float x0, float y0, float x1, float y1, float radius, const Affine& m, Color c,
                                  float fill, FillMethod method) {
  float w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || c.a == 0 || !(fill > 0)) return;
  fill = std::min(fill, 1.f);
  float r = std::isfinite(radius) ? std::clamp(radius, 0.f, std::min(w, h) / 2) : 0.f;
  if (method == FillMethod::Radial && fill < 1.f) {
    // A pie does not follow the rounded corners.
    DrawRadial(nullptr, x0, y0, x1, y1, fill, m, c);
    return;
  }
  float rpx = r * std::min(m.ScaleX(), m.ScaleY()) * outputScale_;
  if (rpx < 0.5f) {
    if (fill < 1.f) {
      if (method == FillMethod::Horizontal) x1 = x0 + w * fill;
      else y1 = y0 + h * fill;
    }
    DrawQuad(nullptr, x0, y0, x1, y1, m, c);
    return;
  }
  if (!OnScreen(x0, y0, x1, y1, m)) return;
  // Nine pieces in one mesh: corners from a disc picture, edges and middle from its centre lines.
  Grid g;
  g.x = {x0, x0 + r, x1 - r, x1}, g.u = {0, 0.5f, 0.5f, 1}, g.nx = 4;
  g.y = {y0, y0 + r, y1 - r, y1}, g.v = {1, 0.5f, 0.5f, 0}, g.ny = 4;
  if (fill < 1.f) {
    if (method == FillMethod::Horizontal) CropLines(g.x, g.u, g.nx, x0 + w * fill);
    else CropLines(g.y, g.v, g.ny, y0 + h * fill);
  } else if (software_ && outputScale_ == 1.f && DrawBoxBaked(g, m, c, rpx)) {
    return;
  }
  DrawGrid(DiscTexture(rpx), g, m, c);
}

bool SceneRenderer::DrawBoxBaked(const Grid& g, const Affine& m, Color c, float rpx) {
  // The software renderer stretches each of the nine pieces into scratch surfaces on every
  // draw. A whole box is drawn once into a texture of its own by the same mesh and then copied,
  // as long as it keeps its size, corners and colour.
  const float sc = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
  if (!NearlyZero(m.b, sc) || !NearlyZero(m.c, sc) || g.nx != 4 || g.ny != 4) return false;
  // The grid lines on the target, where DrawGrid puts them.
  BoxKey key{};
  float xs[4], ys[4];
  for (size_t i = 0; i < 4; ++i) {
    xs[i] = std::round(m.Apply({g.x[i], g.y[0]}).x);
    ys[i] = std::round(m.Apply({g.x[0], g.y[i]}).y);
    if (!(std::fabs(xs[i]) < 1e6f && std::fabs(ys[i]) < 1e6f)) return false;
  }
  const int X0 = int(std::min(xs[0], xs[3])), X1 = int(std::max(xs[0], xs[3]));
  const int Y0 = int(std::min(ys[0], ys[3])), Y1 = int(std::max(ys[0], ys[3]));
  const int W = X1 - X0, H = Y1 - Y0;
  if (W <= 0 || H <= 0) return true;
  if (int64_t(W) * int64_t(H) > int64_t(kTargetW) * kTargetH) return false;
  if (X1 <= clip_.x || X0 >= clip_.x + clip_.w || Y1 <= clip_.y || Y0 >= clip_.y + clip_.h) return true;
  for (size_t i = 0; i < 4; ++i) key.x[i] = int(xs[i]) - X0, key.y[i] = int(ys[i]) - Y0;
  SDL_Texture* disc = DiscTexture(rpx);
  if (!disc) return false;
  key.disc = disc;
  key.rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.key == key; });
  if (it == boxes_.end()) {
    const size_t bytes = size_t(W) * size_t(H) * 4;
    if (boxes_.size() >= kMaxBoxes || boxBytes_ + bytes > kMaxBoxBytes) TrimBoxes(0);
    if (boxes_.size() >= kMaxBoxes || boxBytes_ + bytes > kMaxBoxBytes) return false;
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    if (!t) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    if (SDL_SetRenderTarget(r_, t) != 0) {
      SDL_DestroyTexture(t);
      return false;
    }
    // The pieces are copied as they are, transparent corners and all, so that drawing the
    // texture blends them once, as drawing the mesh would.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    drawBlend_ = -1;
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_NONE);
    DrawGrid(disc, g, Affine{1, 0, 0, 1, -float(X0), -float(Y0)} * m, {c.r, c.g, c.b, 255});
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r_, previous);  // brings back the viewport and the window's clip
    // A layer texture as the target loses its clip on the way: it is set again.
    if (previous) {
      const SDL_Rect rc{clip_.x, clip_.y, clip_.w, clip_.h};
      SDL_RenderSetClipRect(r_, clip_.w == kTargetW && clip_.h == kTargetH ? nullptr : &rc);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    boxes_.push_back({key, t, frame_, bytes});
    boxBytes_ += bytes;
    ++stats_.bakes;
    it = boxes_.end() - 1;
  }
  it->lastFrame = frame_;
  SDL_SetTextureAlphaMod(it->texture, c.a);
  // The middle piece is the colour itself: filled, which is many times cheaper than blending a
  // copy of it. Only the rim with its rounded corners is copied from the texture.
  const int ix0 = std::min(key.x[1], key.x[2]), ix1 = std::max(key.x[1], key.x[2]);
  const int iy0 = std::min(key.y[1], key.y[2]), iy1 = std::max(key.y[1], key.y[2]);
  if (ix1 <= ix0 || iy1 <= iy0) {
    const SDL_Rect dst{X0, Y0, W, H};
    SDL_RenderCopy(r_, it->texture, nullptr, &dst);
    return true;
  }
  const SDL_Rect rim[4] = {
      {0, 0, W, iy0}, {0, iy1, W, H - iy1}, {0, iy0, ix0, iy1 - iy0}, {ix1, iy0, W - ix1, iy1 - iy0}};
  for (const SDL_Rect& part : rim) {
    if (part.w <= 0 || part.h <= 0) continue;
    const SDL_Rect dst{X0 + part.x, Y0 + part.y, part.w, part.h};
    SDL_RenderCopy(r_, it->texture, &part, &dst);
  }
  const SDL_FRect middle{float(X0 + ix0), float(Y0 + iy0), float(ix1 - ix0), float(iy1 - iy0)};
  if (c.a < 255 && FillBlended(middle, c)) return true;
  SetDrawBlend(c.a < 255);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r_, &middle);
  return true;
}

void SceneRenderer::TrimBoxes(uint64_t maxAge) {
  for (size_t i = 0; i < boxes_.size();) {
    if (frame_ - boxes_[i].lastFrame <= maxAge) {
      ++i;
      continue;
    }
    SDL_DestroyTexture(boxes_[i].texture);
    boxBytes_ -= boxes_[i].bytes;
    boxes_[i] = boxes_.back();
    boxes_.pop_back();
  }
}

void SceneRenderer::DrawRadial(SDL_Texture* tex, float x0, float y0, float x1, float y1, float amount,
                               const Affine& m, Color c) {
  if (c.a == 0 || !(amount > 0)) return;
  amount = std::min(amount, 1.f);
  float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  if (hw <= 0 || hh <= 0) return;
  Vec2 ctr{(x0 + x1) / 2, (y0 + y1) / 2};
  // Angles run clockwise from the top; the ray at angle t leaves the box where it meets an edge.
  auto edgePoint = [&](float t) {
    float dx = std::sin(t), dy = std::cos(t);
    float kx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    float ky = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    float k = std::min(kx, ky);
    return Vec2{ctr.x + dx * k, ctr.y + dy * k};
  };
  float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  float sweep = amount * 2 * kPi;
  std::array<Vec2, 7> pts;
  int np = 0;
  pts[size_t(np++)] = {ctr.x, ctr.y + hh};
  for (float a : corners)
    if (a < sweep) pts[size_t(np++)] = edgePoint(a);
  pts[size_t(np++)] = edgePoint(sweep);

  std::array<SDL_Vertex, 8> verts;
  std::array<int, 18> idx;
  const SDL_Color col{c.r, c.g, c.b, c.a};
  auto vertex = [&](Vec2 p) {
    Vec2 q = m.Apply(p);
    return SDL_Vertex{{q.x, q.y}, col, {(p.x - x0) / (x1 - x0), (y1 - p.y) / (y1 - y0)}};
  };
  verts[0] = vertex(ctr);
  for (int i = 0; i < np; ++i) verts[size_t(i + 1)] = vertex(pts[size_t(i)]);
  int n = 0;
  for (int i = 0; i + 1 < np; ++i) idx[size_t(n++)] = 0, idx[size_t(n++)] = i + 1, idx[size_t(n++)] = i + 2;
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  } else {
    SetDrawBlend(true);
  }
  SDL_RenderGeometry(r_, tex, verts.data(), np + 1, idx.data(), n);
}

void SceneRenderer::DrawTriangle(Vec2 a, Vec2 b, Vec2 c, const Affine& m, Color col) {
  const SDL_Color sc{col.r, col.g, col.b, col.a};
  Vec2 pa = m.Apply(a), pb = m.Apply(b), pc = m.Apply(c);
  SDL_Vertex v[3] = {{{pa.x, pa.y}, sc, {0, 0}}, {{pb.x, pb.y}, sc, {0, 0}}, {{pc.x, pc.y}, sc, {0, 0}}};
  SetDrawBlend(true);
  SDL_RenderGeometry(r_, nullptr, v, 3, nullptr, 0);
}

// ---- Textures ----

namespace {

// Converts to ARGB8888, the format every SDL renderer draws from without converting again (the
// software renderer scales other formats several times slower). Transparent pixels take the
// colour of their visible neighbours, so linear filtering pulls no dark fringes into the edges.
void ToArgbBled(const Picture& p, std::vector<uint32_t>& out) {
  const int w = p.width, h = p.height;
  out.resize(p.pixels.size());
  auto argb = [](uint32_t rgba) { return (rgba & 0xFF) << 24 | rgba >> 8; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t px = p.pixels[size_t(y) * size_t(w) + size_t(x)];
      uint32_t& o = out[size_t(y) * size_t(w) + size_t(x)];
      o = argb(px);
      if (px & 0xFF) continue;
      unsigned r = 0, g = 0, b = 0, n = 0;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        uint32_t q = p.pixels[size_t(ny[k]) * size_t(w) + size_t(nx[k])];
        if (!(q & 0xFF)) continue;
        r += q >> 24, g += (q >> 16) & 0xFF, b += (q >> 8) & 0xFF, ++n;
      }
      if (n) o = (r / n) << 16 | (g / n) << 8 | (b / n);
    }
}

SDL_Texture* UploadPicture(SDL_Renderer* r, const Picture& p, std::vector<uint32_t>& scratch) {
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() != size_t(p.width) * size_t(p.height)) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
  if (!t) return nullptr;
  ToArgbBled(p, scratch);
  SDL_UpdateTexture(t, nullptr, scratch.data(), p.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

bool Opaque(const Picture& p) {
  for (uint32_t px : p.pixels)
    if ((px & 0xFF) != 0xFF) return false;
  return !p.pixels.empty();
}

}  // namespace

SceneRenderer::PictureTexture* SceneRenderer::PictureSlot(const std::string& name) {
  const Picture* p = pictures_.Get(name);
  if (!p) return nullptr;
  auto it = pictureTextures_.find(name);
  if (it == pictureTextures_.end()) it = pictureTextures_.emplace(name, PictureTexture{}).first;
  PictureTexture& slot = it->second;
  if (slot.version == p->version) return &slot;
  ReleaseBaked(slot);
  if (slot.texture) SDL_DestroyTexture(slot.texture);
  slot.texture = UploadPicture(r_, *p, scratch_);
  slot.version = p->version;  // a failed upload is not retried until the picture changes
  slot.picture = p;
  slot.width = p->width;
  slot.height = p->height;
  slot.opaque = Opaque(*p);
  slot.blend = 1;
  return &slot;
}

void SceneRenderer::SetTextureBlend(SDL_Texture* tex, int& current, bool blend) {
  if (current == int(blend)) return;
  current = int(blend);
  SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void SceneRenderer::DrawPicture(PictureTexture* slot, float x0, float y0, float x1, float y1, const Affine& m,
                                Color c) {
  if (c.a == 0) return;
  if (!slot || !slot->texture) {
    DrawQuad(nullptr, x0, y0, x1, y1, m, c);
    return;
  }
  if (software_ && outputScale_ == 1.f) {
    if (DrawPictureSoftware(*slot, x0, y0, x1, y1, m, c)) return;
    // The software renderer's turned copies need blending (it would mask them otherwise).
    SetTextureBlend(slot->texture, slot->blend, true);
  } else {
    // An opaque picture covers what lies beneath whether blended or not; not blending is cheaper.
    SetTextureBlend(slot->texture, slot->blend, !(slot->opaque && c.a == 255) || software_);
  }
  DrawQuad(slot->texture, x0, y0, x1, y1, m, c);
}

bool SceneRenderer::DrawPictureSoftware(PictureTexture& slot, float x0, float y0, float x1, float y1, const Affine& m,
                                        Color c) {
  const float sc = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
  const bool straight = NearlyZero(m.b, sc) && NearlyZero(m.c, sc);
  const bool turned = !straight && NearlyZero(m.a, sc) && NearlyZero(m.d, sc);
  if (!straight && !turned) return false;
  const Vec2 p0 = m.Apply({x0, y0}), p1 = m.Apply({x1, y1});
  const float fx0 = std::min(p0.x, p1.x), fx1 = std::max(p0.x, p1.x);
  const float fy0 = std::min(p0.y, p1.y), fy1 = std::max(p0.y, p1.y);
  // Not a number draws nothing; a rectangle reaching so far out that whole pixels no longer
  // count is left to the general path, which clips it.
  if (!std::isfinite(fx0) || !std::isfinite(fx1) || !std::isfinite(fy0) || !std::isfinite(fy1)) return true;
  constexpr float kFar = 1e6f;
  if (fx0 < -kFar || fx1 > kFar || fy0 < -kFar || fy1 > kFar) return false;
  // Edges on whole pixels, as Snap puts them, so neighbouring cells touch.
  const int X0 = int(std::lround(fx0)), X1 = int(std::lround(fx1));
  const int Y0 = int(std::lround(fy0)), Y1 = int(std::lround(fy1));
  const int W = X1 - X0, H = Y1 - Y0;
  if (W <= 0 || H <= 0) return true;
  if (X1 <= clip_.x || X0 >= clip_.x + clip_.w || Y1 <= clip_.y || Y0 >= clip_.y + clip_.h) return true;
  // Where the picture's rightward (local +x) and downward (local -y) directions point on the
  // target: bit 0 right points left, bit 1 down points up, bit 2 right points along y.
  const int orient = straight ? (m.a < 0 ? 1 : 0) | (m.d > 0 ? 2 : 0) : 4 | (m.b < 0 ? 1 : 0) | (m.c > 0 ? 2 : 0);
  if (int64_t(W) * int64_t(H) <= kBakeMaxPixels) {
    if (Baked* b = BakedTexture(slot, W, H, orient)) {
      SDL_SetTextureColorMod(b->texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(b->texture, c.a);
      SetTextureBlend(b->texture, b->blend, !(slot.opaque && c.a == 255));
      const SDL_Rect dst{X0, Y0, W, H};
      SDL_RenderCopy(r_, b->texture, nullptr, &dst);
      return true;
    }
  }
  if (!straight) return false;
  DrawCropped(slot, X0, Y0, X1, Y1, orient, c, clip_);
  return true;
}

void SceneRenderer::DrawCropped(PictureTexture& slot, double X0, double Y0, double X1, double Y1, int orient, Color c,
                                const ClipRect& region) {
  // Only the texels in the region are stretched (a floor background seen up close is many
  // times the view), with a margin of at least two pixels so that the filtering at the cut
  // matches the whole picture's and the renderer's rounding loses nothing inside the region.
  const int tw = slot.width, th = slot.height;
  if (tw <= 0 || th <= 0 || !(X1 > X0) || !(Y1 > Y0)) return;
  const bool flipX = orient & 1, flipY = orient & 2;
  const double sx = (X1 - X0) / tw, sy = (Y1 - Y0) / th;
  const double vx0 = std::max(X0, double(region.x)), vx1 = std::min(X1, double(region.x + region.w));
  const double vy0 = std::max(Y0, double(region.y)), vy1 = std::min(Y1, double(region.y + region.h));
  if (!(vx1 > vx0) || !(vy1 > vy0)) return;
  auto texels = [](double from, double to, double scale, int n, int& t0, int& t1) {
    const int margin = std::max(1, int(std::ceil(2 / scale)));
    t0 = int(std::clamp(std::floor(from / scale) - margin, 0.0, double(n)));
    t1 = int(std::clamp(std::ceil(to / scale) + margin, 0.0, double(n)));
  };
  int u0, u1, v0, v1;
  if (flipX) texels(X1 - vx1, X1 - vx0, sx, tw, u0, u1);
  else texels(vx0 - X0, vx1 - X0, sx, tw, u0, u1);
  if (flipY) texels(Y1 - vy1, Y1 - vy0, sy, th, v0, v1);
  else texels(vy0 - Y0, vy1 - Y0, sy, th, v0, v1);
  if (u1 <= u0 || v1 <= v0) return;
  const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
  const double dx0 = flipX ? X1 - u1 * sx : X0 + u0 * sx, dy0 = flipY ? Y1 - v1 * sy : Y0 + v0 * sy;
  const SDL_FRect dst{float(dx0), float(dy0), float((u1 - u0) * sx), float((v1 - v0) * sy)};
  SDL_SetTextureColorMod(slot.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(slot.texture, c.a);
  SetTextureBlend(slot.texture, slot.blend, !(slot.opaque && c.a == 255));
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0) SDL_RenderCopyF(r_, slot.texture, &src, &dst);
  else SDL_RenderCopyExF(r_, slot.texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

SceneRenderer::Baked* SceneRenderer::BakedTexture(PictureTexture& slot, int w, int h, int orient) {
  for (Baked& b : slot.baked)
    if (b.w == w && b.h == h && b.orient == orient) {
      b.lastFrame = frame_;
      return &b;
    }
  const size_t bytes = size_t(w) * size_t(h) * 4;
  if (bakedBytes_ + bytes > kMaxBakedBytes) TrimBaked(0);
  if (bakedBytes_ + bytes > kMaxBakedBytes) return nullptr;  // this frame alone needs more: drawn directly
  if (!slot.source) {
    const Picture* p = slot.picture;
    if (!p || p->width <= 0 || p->height <= 0) return nullptr;
    slot.source = SDL_CreateRGBSurfaceWithFormat(0, p->width, p->height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!slot.source) return nullptr;
    ToArgbBled(*p, scratch_);
    for (int y = 0; y < p->height; ++y)
      std::memcpy(static_cast<uint8_t*>(slot.source->pixels) + size_t(y) * size_t(slot.source->pitch),
                  scratch_.data() + size_t(y) * size_t(p->width), size_t(p->width) * 4);
  }
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  // Stretched as the renderer stretches (the same linear filter), then turned: a quarter turn or
  // a mirror only moves whole pixels.
  const bool swap = orient & 4;
  const int sw = swap ? h : w, sh = swap ? w : h;
  bool ok;
  if (orient == 0) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    ok = out && SDL_SoftStretchLinear(slot.source, nullptr, out, nullptr) == 0;
    if (out) SDL_FreeSurface(out);
  } else {
    scratch_.resize(size_t(sw) * size_t(sh));
    SDL_Surface* tmp =
        SDL_CreateRGBSurfaceWithFormatFrom(scratch_.data(), sw, sh, 32, sw * 4, SDL_PIXELFORMAT_ARGB8888);
    ok = tmp && SDL_SoftStretchLinear(slot.source, nullptr, tmp, nullptr) == 0;
    if (tmp) SDL_FreeSurface(tmp);
    if (ok) {
      // Target pixel (x, y) shows stretched pixel (i, j): i runs along the picture's right, j down.
      const bool flipRight = orient & 1, flipDown = orient & 2;
      const ptrdiff_t stepRight = flipRight ? -1 : 1, stepDown = flipDown ? -ptrdiff_t(sw) : ptrdiff_t(sw);
      const ptrdiff_t firstRight = flipRight ? sw - 1 : 0, firstDown = flipDown ? ptrdiff_t(sh - 1) * sw : 0;
      const ptrdiff_t dx = swap ? stepDown : stepRight, dy = swap ? stepRight : stepDown;
      const uint32_t* in = scratch_.data() + firstRight + firstDown;
      for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        const uint32_t* from = in + ptrdiff_t(y) * dy;
        for (int x = 0; x < w; ++x) row[x] = from[ptrdiff_t(x) * dx];
      }
    }
  }
  SDL_UnlockTexture(t);
  if (!ok) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++stats_.bakes;
  bakedBytes_ += bytes;
  slot.baked.push_back({t, w, h, orient, 1, frame_});
  return &slot.baked.back();
}

void SceneRenderer::ReleaseBaked(PictureTexture& slot) {
  for (Baked& b : slot.baked) {
    SDL_DestroyTexture(b.texture);
    bakedBytes_ -= size_t(b.w) * size_t(b.h) * 4;
  }
  slot.baked.clear();
  if (slot.source) SDL_FreeSurface(slot.source);
  slot.source = nullptr;
}

void SceneRenderer::TrimBaked(uint64_t maxAge) {
  // Drops what has not been drawn for more than maxAge frames (0: everything not drawn this frame).
  for (auto& [name, slot] : pictureTextures_) {
    auto& v = slot.baked;
    for (size_t i = 0; i < v.size();) {
      if (frame_ - v[i].lastFrame <= maxAge) {
        ++i;
        continue;
      }
      SDL_DestroyTexture(v[i].texture);
      bakedBytes_ -= size_t(v[i].w) * size_t(v[i].h) * 4;
      v[i] = v.back();
      v.pop_back();
    }
  }
}

SDL_Texture* SceneRenderer::DiscTexture(float radiusPx) {
  // Three sizes keep both small and large corners smooth without mipmaps.
  static constexpr int kRadii[3] = {8, 32, 128};
  size_t i = 0;
  while (i + 1 < discs_.size() && float(kRadii[i]) < radiusPx) ++i;
  if (!discs_[i]) {
    int r = kRadii[i];
    Picture p = MakePicture(2 * r, 2 * r, {255, 255, 255, 0});
    Raster(p).FillCircle(float(r), float(r), float(r), {255, 255, 255, 255});
    std::vector<uint32_t> scratch;
    discs_[i] = UploadPicture(r_, p, scratch);
  }
  return discs_[i];
}

SceneRenderer::TextEntry* SceneRenderer::TextTexture(std::string_view text, int language, int pixelSize, int boxW,
                                                     int boxH, int flags, HAlign halign) {
  TextKey probe{text, language, pixelSize, boxW, boxH, flags};
  if (auto it = textIndex_.find(probe); it != textIndex_.end()) {
    ++stats_.textHits;
    textLru_.splice(textLru_.begin(), textLru_, it->second);
    return &*it->second;
  }
  ++stats_.textMisses;
  TextRequest req;
  req.text = text;
  req.language = language;
  req.bold = flags & kBold;
  req.pixelSize = pixelSize;
  req.boxWidth = boxW;
  req.boxHeight = boxH;
  req.wrap = flags & kWrap;
  req.shrinkToFit = flags & kShrink;
  req.halign = halign;
  textLru_.emplace_front();
  TextEntry& e = textLru_.front();
  e.text = std::string(text);
  e.key = {e.text, language, pixelSize, boxW, boxH, flags};
  // A text that draws nothing is remembered as well, so it is not laid out again every frame.
  if (SDL_Surface* surf = fonts_.RenderText(req, &e.block)) {
    e.texture = SDL_CreateTextureFromSurface(r_, surf);
    if (e.texture) {
      e.width = surf->w;
      e.height = surf->h;
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      textBytes_ += size_t(e.width) * size_t(e.height) * 4;
      if (software_ && surf->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(surf) == 0) {
        e.coverage.resize(size_t(e.width) * size_t(e.height));
        for (int y = 0; y < e.height; ++y) {
          const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) +
                                                              size_t(y) * size_t(surf->pitch));
          for (int x = 0; x < e.width; ++x) e.coverage[size_t(y) * size_t(e.width) + size_t(x)] = uint8_t(row[x] >> 24);
        }
        SDL_UnlockSurface(surf);
        textBytes_ += e.coverage.size();
      }
    }
    SDL_FreeSurface(surf);
  }
  textIndex_.emplace(e.key, textLru_.begin());
  TrimTextCache();
  return &textLru_.front();
}

void SceneRenderer::TrimTextCache() {
  while (textLru_.size() > 1 && (textLru_.size() > textCacheMaxEntries_ || textBytes_ > textCacheMaxBytes_)) {
    TextEntry& old = textLru_.back();
    textIndex_.erase(old.key);
    DestroyText(old);
    textLru_.pop_back();
  }
}

void SceneRenderer::DestroyText(TextEntry& e) {
  const size_t bytes = size_t(e.width) * size_t(e.height) * 4;
  if (e.texture) {
    textBytes_ -= bytes;
    SDL_DestroyTexture(e.texture);
  }
  if (e.tinted) {
    textBytes_ -= bytes;
    SDL_DestroyTexture(e.tinted);
  }
  textBytes_ -= e.coverage.size();
  e.texture = e.tinted = nullptr;
  e.coverage.clear();
}

SDL_Texture* SceneRenderer::TintedText(TextEntry& e, Color c) {
  const uint32_t rgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  if (e.tinted && e.tint == rgb) return e.tinted;
  if (e.coverage.size() != size_t(e.width) * size_t(e.height) || e.coverage.empty()) return nullptr;
  if (!e.tinted) {
    e.tinted = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, e.width, e.height);
    if (!e.tinted) return nullptr;
    SDL_SetTextureBlendMode(e.tinted, SDL_BLENDMODE_BLEND);
    textBytes_ += size_t(e.width) * size_t(e.height) * 4;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(e.tinted, nullptr, &pixels, &pitch) != 0) return nullptr;
  // The glyphs are white: in a colour, each pixel is that colour with the glyphs' coverage.
  for (int y = 0; y < e.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
    const uint8_t* a = e.coverage.data() + size_t(y) * size_t(e.width);
    for (int x = 0; x < e.width; ++x) row[x] = uint32_t(a[x]) << 24 | rgb;
  }
  SDL_UnlockTexture(e.tinted);
  e.tint = rgb;
  return e.tinted;
}

}  // namespace mk::sdl
