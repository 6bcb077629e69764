#pragma once
// Draws a scene with an SDL renderer: the world through the camera, then the canvas on top.
// The target is 850 x 1540 logical units; canvas point (x, y) is target point (x + 425, 770 - y).

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/scene.h"
#include "platform/sdl/fonts.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_FRect;

namespace mk {
class Runtime;
}

namespace mk::sdl {

class SceneRenderer {
 public:
  // A rectangle of target pixels.
  struct ClipRect {
    int x, y, w, h;
  };
  SceneRenderer(SDL_Renderer* renderer, const PictureRegistry& pictures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to the scene's background and draws world and canvas; does not present.
  void Draw(const Scene& scene, const Runtime& runtime);
  // Draws the frame from kept layers: the interface and the floor without what moves on it are
  // drawn again only when something of theirs changed, and the moving sprites over the floor
  // every frame. False when nothing visible changed since the picture it last made: then it
  // draws nothing at all (there is nothing new to present).
  bool Compose(const Scene& scene, const Runtime& runtime);
  // The next Compose draws every layer anew (the window was exposed or resized, textures lost).
  void Invalidate() { invalid_ = true; }
  // Off: every Compose that sees a change draws everything directly, as Draw does.
  void SetLayers(bool on) {
    layersWanted_ = on;
    invalid_ = true;
  }
  // Whether the last Compose drew from layers (render targets work, and the output is 1:1 or
  // drawn through OpenGL: then the layers are kept at the output's own size).
  bool layered() const { return layered_; }
  // The target keeps what the last frame left in it, as the software renderer's window and a
  // browser canvas that preserves its drawing buffer do: a frame after a small change draws
  // only the parts that changed over it. Off (OpenGL's back buffer after a swap is undefined):
  // every frame is composed whole.
  void SetFrameKept(bool kept) {
    frameKept_ = kept;
    invalid_ = true;
  }
  // The parts of the target the last Compose drew, in target pixels; empty when it drew the
  // whole frame. Only these need to be shown.
  const std::vector<ClipRect>& damage() const { return damage_; }
  // The language whose face draws texts that do not name one (Text::language -1).
  void SetLanguage(int language) { language_ = (language >= 0 && language < kLanguageCount) ? language : 0; }
  int language() const { return language_; }
  FontSet& fonts() { return fonts_; }

  // What the last Draw did, for benchmarks and tests.
  struct Stats {
    int worldSprites = 0;  // drawn (after leaving out those off screen)
    int worldHidden = 0;   // in view but wholly under opaque sprites drawn later: not drawn
    int bakes = 0;         // pictures and boxes newly made ready at their drawn size (software)
    int canvasNodes = 0;   // visited
    int texts = 0;
    int textHits = 0, textMisses = 0;
    int moving = 0;  // moving sprites in view
    int merged = 0;  // moving sprites not drawn: a later one covers exactly the same pixels
    bool floorDrawn = false, canvasDrawn = false;  // Compose drew that layer anew (or part of it)
    long framePixels = 0;  // target pixels Compose drew of the frame
  };
  const Stats& stats() const { return stats_; }
  size_t textCacheSize() const { return textLru_.size(); }
  // Textures of rendered strings kept at most (least recently used go first).
  void SetTextCacheLimits(size_t entries, size_t bytes) {
    textCacheMaxEntries_ = entries;
    textCacheMaxBytes_ = bytes;
  }
  // Drops every cached texture (for example after the renderer lost its textures).
  void ClearCaches();

 private:
  struct TextStyle {
    float fontSize;
    Color color;
    HAlign halign;
    VAlign valign;
    bool wrap, bold, shrinkToFit;
  };
  // A textured mesh of up to 4 x 4 grid lines: a whole picture is 2 x 2, a rounded box 4 x 4.
  struct Grid {
    std::array<float, 4> x{}, u{}, y{}, v{};  // local x left to right, local y bottom to top
    int nx = 0, ny = 0;
  };
  // The software renderer stretches (and turns) a texture into scratch surfaces on every draw.
  // A picture drawn at a size and quarter turn it was drawn at before is kept ready at that
  // size instead, so drawing it is one plain copy.
  struct Baked {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0, orient = 0;
    int blend = -1;  // as last set: 0 none, 1 blend
    uint64_t lastFrame = 0;
  };
  struct PictureTexture {
    SDL_Texture* texture = nullptr;
    int version = -1;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully opaque: copied without blending
    int blend = -1;
    const Picture* picture = nullptr;  // the registry's, as last uploaded
    SDL_Surface* source = nullptr;     // its converted pixels, which baked copies are made from
    std::vector<Baked> baked;
  };
  struct TextKey {
    std::string_view text;  // points into the cache entry's own string
    int language, pixelSize, boxWidth, boxHeight, flags;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    size_t operator()(const TextKey& k) const;
  };
  struct TextEntry {
    std::string text;
    TextKey key;
    SDL_Texture* texture = nullptr;
    TextBlock block;
    int width = 0, height = 0;  // texture pixels
    // Software renderer: the glyphs' coverage, and a copy already in the colour last drawn in
    // (tinting while copying is several times slower than copying).
    std::vector<uint8_t> coverage;
    SDL_Texture* tinted = nullptr;
    uint32_t tint = 0;
  };
  SDL_Texture* TintedText(TextEntry& e, Color c);
  void DestroyText(TextEntry& e);

  // Collects, sorts and culls the world; true when the coverage of the target by its opaque
  // pictures is known to the pixel (the software renderer at 1:1).
  bool PrepareWorld(const Scene& scene);
  void DrawWorld();
  void CollectWorld(const Node& n, const Affine& parent, bool moving);
  // The instances of a batch under its node's transform m, as children with moving sprites.
  void CollectBatch(const SpriteBatch& batch, const Affine& m);
  // World units to target units through the camera; false for a camera that shows nothing.
  static bool WorldView(const Scene& scene, Affine& view);
  // Hidden-surface culling over those entries of world_ (sorted keys); true as PrepareWorld.
  bool CullWorld(const std::vector<uint64_t>& order);
  void DrawWorldList(const std::vector<uint64_t>& order);
  struct WorldItem;
  void DrawWorldItem(const WorldItem& w);
  // Of moving sprites that would cover exactly the same pixels with the same look, only the
  // topmost is drawn.
  void MergeMoving(const std::vector<uint64_t>& order);
  void ClearTarget(const Scene& scene, bool exact);

  // ---- Layers ----
  // What the canvas and the floor would draw, written out: equal records draw equal pictures.
  // One drawing node of a layer: what it draws (the record's bytes) and the pixels it may touch.
  // A node's key is its address; a batch instance's has the top bit set (no address does)
  // and names the batch by the order the frame met it in, and the instance by its id.
  static uint64_t KeyOf(const void* node) { return uint64_t(reinterpret_cast<uintptr_t>(node)); }
  static uint64_t BatchKey(uint32_t batch, uint32_t id) {
    return uint64_t(1) << 63 | uint64_t(batch & 0x7FFFFFFFu) << 32 | id;
  }
  struct Entry {
    uint64_t key;
    uint32_t at, size;
    ClipRect box;
  };
  struct Entries {
    std::vector<Entry> list;
    std::vector<uint8_t> bytes;
    void clear() {
      list.clear();
      bytes.clear();
    }
  };
  // Walks the canvas as DrawCanvas does, writing an entry for each node that draws.
  void CollectCanvas(const Node& n, const Affine& parent, Entries& out);
  void AddEntry(Entries& out, uint64_t key, size_t from, ClipRect box) const;
  void CollectMoving(Entries& out);
  // Marks on `tiles` the pixels that differ between two lists of entries: those of the entries
  // not found, in the same order with the same record, in the other list.
  void Diff(const Entries& before, const Entries& now, std::vector<uint8_t>& tiles);
  static void MarkTiles(std::vector<uint8_t>& tiles, const ClipRect& r);
  static void TileRects(const std::vector<uint8_t>& tiles, std::vector<ClipRect>& out);
  void SetClip(const ClipRect& c);
  // A node's own transform, and canvas units to target units.
  static Affine LocalTransform(const Node& n);
  static Affine ScreenTransform();
  template <class T>
  static void Record(std::vector<uint8_t>& out, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
  }
  static void RecordString(std::vector<uint8_t>& out, const std::string& s) {
    Record(out, uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  bool MakeLayers();
  void DropLayers();
  bool DrawFloorLayer(const Scene& scene);
  bool DrawCanvasLayer(const Scene& scene);
  // Draws those parts of the canvas layer again (tiles of the software copy's grid).
  bool DrawCanvasLayerParts(const Scene& scene, const std::vector<ClipRect>& parts);
  void DrawFrameParts(const Scene& scene, const std::vector<ClipRect>& parts);
  void CanvasRuns();
  void DrawCanvasDirect(const Scene& scene);
  void CopyCanvasLayer();
  static ClipRect PixelSpan(float x0, float y0, float x1, float y1);
  bool Covered(const ClipRect& r) const;
  void Cover(const ClipRect& r);
  void UncoveredBands(const ClipRect& r, std::vector<ClipRect>& out) const;
  void DrawCanvas(const Node& n, const Affine& parent);
  // Cuts `clip` to what the node's rectangle (its bounding box when turned) covers under m;
  // false when nothing is left.
  bool ChildClip(const Node& n, const Affine& m, ClipRect& clip) const;
  bool OutsideTarget(const Node& n, const Affine& m) const;
  void DrawNodeContent(const Node& n, const Affine& m);
  void DrawImage(const Node& n, const Image& img, const Affine& m);
  void DrawText(std::string_view text, const TextStyle& st, Vec2 size, const Affine& m, int language);
  // Where a text's texture goes, in local units (x0, y0, x1, y1); null when nothing is drawn.
  TextEntry* PlaceText(std::string_view text, const TextStyle& st, Vec2 size, const Affine& m, int language,
                       float q[4]);
  void DrawToggle(const Node& n, const Toggle& t, const Affine& m);
  void DrawDropdownBox(const Node& n, const Dropdown& d, const Affine& m);
  void DrawDropdownList(const Node& n, const Dropdown& d, const Affine& m);

  // Low level, all in local units mapped to the target by m. A null texture is a plain colour.
  void DrawQuad(SDL_Texture* tex, float x0, float y0, float x1, float y1, const Affine& m, Color c);
  void DrawGrid(SDL_Texture* tex, const Grid& g, const Affine& m, Color c);
  // A see-through plain rectangle in the software renderer at 1:1; false when it cannot.
  bool FillBlended(const SDL_FRect& r, Color c);
  // A whole rounded box in the software renderer at 1:1, kept as a texture; false when it cannot.
  bool DrawBoxBaked(const Grid& g, const Affine& m, Color c, float rpx);
  void TrimBoxes(uint64_t maxAge);
  void DrawRoundRect(float x0, float y0, float x1, float y1, float radius, const Affine& m, Color c,
                     float fillAmount = 1.f, FillMethod method = FillMethod::Horizontal);
  void DrawRadial(SDL_Texture* tex, float x0, float y0, float x1, float y1, float amount, const Affine& m, Color c);
  void DrawTriangle(Vec2 a, Vec2 b, Vec2 c, const Affine& m, Color col);
  bool OnScreen(float x0, float y0, float x1, float y1, const Affine& m) const;

  PictureTexture* PictureSlot(const std::string& name);
  // A picture over a local rectangle; a missing picture is a plain rectangle in the colour.
  void DrawPicture(PictureTexture* slot, float x0, float y0, float x1, float y1, const Affine& m, Color c);
  // The software renderer's path for pictures turned by quarter turns only: false when it does
  // not apply (then the general path draws).
  bool DrawPictureSoftware(PictureTexture& slot, float x0, float y0, float x1, float y1, const Affine& m, Color c);
  void DrawCropped(PictureTexture& slot, double x0, double y0, double x1, double y1, int orient, Color c,
                   const ClipRect& region);
  Baked* BakedTexture(PictureTexture& slot, int w, int h, int orient);
  void ReleaseBaked(PictureTexture& slot);
  void TrimBaked(uint64_t maxAge);
  void SetTextureBlend(SDL_Texture* tex, int& current, bool blend);
  SDL_Texture* DiscTexture(float radiusPx);
  void SetDrawBlend(bool blend);
  SDL_FRect Snap(SDL_FRect r) const;
  TextEntry* TextTexture(std::string_view text, int language, int pixelSize, int boxW, int boxH, int flags,
                         HAlign halign);
  void TrimTextCache();
  float OutputScale() const;

  SDL_Renderer* r_;
  const PictureRegistry& pictures_;
  FontSet fonts_;
  int language_ = 0;
  Stats stats_;
  float outputScale_ = 1.f;

  bool software_ = false;
  int drawBlend_ = -1;  // the renderer's draw blend mode as last set: 0 none, 1 blend
  std::array<SDL_Texture*, 3> discs_{};
  std::unordered_map<std::string, PictureTexture> pictureTextures_;

  std::list<TextEntry> textLru_;  // most recently used first
  std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> textIndex_;
  size_t textBytes_ = 0;
  size_t textCacheMaxEntries_ = 600;
  size_t textCacheMaxBytes_ = size_t(64) << 20;

  // A sprite to draw: a node's, or an instance of a batch.
  struct WorldItem {
    uint64_t key;  // what the change records know it by (see KeyOf, BatchKey)
    const std::string* picture;
    Color color;
    int order;
    Vec2 size;
    Affine m;
    PictureTexture* slot = nullptr;
    int bands = 0;      // -1: hidden; more than 0: drawn only in these parts of bands_
    int firstBand = 0;
    bool moving = false;
    bool slotted = false;  // slot is known already (a batch looks its pictures up once)
    ClipRect px{0, 0, 0, 0};  // the target pixels it may touch
  };
  std::vector<WorldItem> world_;  // the sprites in view, in tree order
  std::vector<uint64_t> worldOrder_;  // drawing order then tree order, and the index into world_
  uint32_t batches_ = 0;  // batches met by this frame's walk of the world
  std::vector<PictureTexture*> lookSlots_;  // per look of the batch being collected
  std::vector<uint8_t> lookSlotted_;
  std::vector<ClipRect> bands_;
  static constexpr int kCoverWords = (850 + 63) / 64;
  std::vector<uint64_t> cover_;  // a bit per target pixel, rows of kCoverWords words
  uint64_t frame_ = 0;
  size_t bakedBytes_ = 0;
  static constexpr size_t kMaxBakedBytes = size_t(32) << 20;
  std::vector<uint32_t> scratch_;
  struct FillTexture {
    uint32_t rgb;
    SDL_Texture* texture;
    uint64_t lastFrame;
  };
  std::vector<FillTexture> fills_;  // rows of one colour, for see-through fills
  struct BoxKey {
    int x[4], y[4];  // the grid lines from the box's top left, in target pixels
    const SDL_Texture* disc;
    uint32_t rgb;  // drawn opaque; the colour's alpha applies when the box is copied
    bool operator==(const BoxKey&) const = default;
  };
  struct Box {
    BoxKey key;
    SDL_Texture* texture;
    uint64_t lastFrame;
    size_t bytes;
  };
  static constexpr size_t kMaxBoxes = 256;
  static constexpr size_t kMaxBoxBytes = size_t(32) << 20;
  std::vector<Box> boxes_;
  size_t boxBytes_ = 0;
  // Layers: the floor without its moving sprites, and the canvas over a transparent ground.
  bool layersWanted_ = true;
  bool layered_ = false;
  bool invalid_ = true;
  bool layersFailed_ = false;  // the renderer cannot keep them: everything is drawn directly
  bool frameKept_ = false;
  // The layers' size in output pixels and the scale they are drawn at (OpenGL at a scaled output).
  int layerW_ = 0, layerH_ = 0;
  float layerScale_ = 1.f;
  bool SetLayerTarget(SDL_Texture* layer);
  void CopyLayer(SDL_Texture* layer);
  // The output pixels the target covers at a scaled output, as SDL works them out.
  bool OutputViewport(int& w, int& h) const;
  SDL_Texture* floorLayer_ = nullptr;
  SDL_Texture* canvasLayer_ = nullptr;
  // Where the renderer blends premultiplied colour (OpenGL), the canvas is drawn over a
  // transparent ground and copied as it is. The software renderer's copies into a see-through
  // target do not keep its coverage, so there the canvas is drawn over black and over white,
  // read back, and its coverage and straight colour worked out from the two; that copy goes
  // by runs of tiles: wholly see-through tiles are left out, opaque ones copied unblended.
  bool premultiplied_ = false;
  SDL_Texture* canvasCopy_ = nullptr;
  std::vector<uint32_t> overWhite_;
  int canvasHot_ = 0;  // frames in a row the canvas changed: while it animates it is drawn directly
  int canvasQuiet_ = 0;  // frames in a row it did not
  // Tiles of the canvas drawn straight onto the frame since its layer was last right there (or
  // all of it): drawn into the layer once the canvas rests.
  std::vector<uint8_t> canvasStaleTiles_;
  bool canvasStaleAll_ = true;
  // Whether the canvas layer is stale anywhere in that part of the target.
  bool StaleIn(const ClipRect& r) const;
  bool canvasStale_ = true;
  struct Run {
    ClipRect rect;
    bool blend;
  };
  std::vector<Run> canvasRuns_;
  // Per tile of the software copy: 1 something shows, 2 and opaque throughout.
  std::vector<uint8_t> canvasTileKind_;
  Entries canvasEntries_, canvasEntriesNew_, movingEntries_, movingEntriesNew_;
  std::vector<uint32_t> diffIndex_;  // scratch for Diff
  std::unordered_map<uint64_t, uint32_t> diffMap_;
  std::vector<uint8_t> canvasTiles_, frameTiles_;
  std::vector<ClipRect> canvasParts_, frameParts_;
  std::vector<ClipRect> damage_;
  ClipRect baseClip_{0, 0, 850, 1540};  // the part of the target being drawn
  std::vector<uint32_t> canvasPixels_;
  std::vector<uint8_t> canvasKey_, canvasKeyNew_, floorKey_, floorKeyNew_;
  bool recording_ = false;
  std::vector<uint64_t> floorOrder_, movingOrder_;
  struct MergeKey {
    const void* slot;
    uint32_t rgba;
    int x0, y0, x1, y1;
    float a, b, c, d;  // the turn, or for a straight or quarter-turned picture only its quarter
    bool operator==(const MergeKey&) const = default;
  };
  struct MergeSlot {
    MergeKey key;
    uint32_t stamp;
  };
  std::vector<MergeSlot> merge_;
  uint32_t mergeStamp_ = 0;
  struct OpenList {
    const Node* node;
    Affine m;
  };
  std::vector<OpenList> openLists_;
  ClipRect clip_{0, 0, 850, 1540};
  // The nodes' clips alone, not cut to the part of the target being drawn (baseClip_).
  ClipRect nodeClip_{0, 0, 850, 1540};
};

}  // namespace mk::sdl
