// Frames composed from kept layers must show what a drawing of everything shows, after any
// change, and a frame in which nothing changed must draw nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/offscreen.h"
#include "platform/wallclock.h"

namespace mk::sdl {
namespace {

// The canvas layer of the software renderer is worked out from two drawings and blended back:
// its rounding may move a see-through pixel by a level or two, never more.
constexpr int kTolerance = 3;

class LayersTest : public ::testing::Test {

 public:  // the cases below change the scene through it
  LayersTest()
      : clock_(LocalDateTime::FromFields(2024, 1, 1, 0, 0, 0)), runtime_(&clock_), composed_(pictures_), full_(pictures_) {
    Picture cell = MakePicture(64, 64, {90, 96, 110, 255});
    Raster(cell).FillRoundRect(4, 4, 56, 56, 10, {170, 176, 186, 255});
    Raster(cell).FillPolygon(std::vector<Vec2>{{20, 16}, {46, 32}, {20, 48}}, {250, 190, 40, 255});
    pictures_.Put("cell", cell);
    Picture belt = MakePicture(64, 64, {40, 42, 48, 255});
    Raster(belt).Line({16, 32}, {48, 32}, 8, {250, 200, 30, 255});
    pictures_.Put("belt", belt);
    Picture item = MakePicture(32, 32);
    Raster(item).FillCircle(16, 16, 14, {220, 70, 80, 255});
    pictures_.Put("item", item);
    Picture other = MakePicture(32, 32);
    Raster(other).FillCircle(16, 16, 14, {60, 200, 90, 255});
    pictures_.Put("other", other);
    BuildScene();
  }

  Scene& scene() { return runtime_.scene(); }

  void BuildScene() {
    Scene& s = scene();
    s.background = {20, 24, 30, 255};
    s.camera.orthographicSize = 12;
    floor_ = s.world().AddChild("floor");
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 5; ++c) {
        Node* n = floor_->AddChild("cell");
        n->position = {(float(c) - 2) * 2.7f, (float(r) - 4) * 2.7f};
        n->size = {2.7f, 2.7f};
        n->rotation = float((r + c) % 4) * 90.f;
        n->Add<Sprite>().picture = "cell";
      }
    for (int i = 0; i < 30; ++i) {
      Node* n = floor_->AddChild("item");
      n->position = {float(i % 6) * 1.1f - 3, float(i / 6) * 1.7f - 4};
      n->size = {1.3f, 1.3f};
      auto& sp = n->Add<Sprite>();
      sp.picture = i % 3 ? "item" : "other";
      sp.order = 10;
      sp.moves = true;
      items_.push_back(n);
    }
    // Items drawn from one array, over the cells and among the item nodes' places.
    Node* drawer = floor_->AddChild("batch");
    batch_ = &drawer->Add<SpriteBatch>();
    batch_->size = {1.3f, 1.3f};
    batch_->order = 10;
    const uint16_t red = batch_->LookOf("1", "item"), green = batch_->LookOf("2", "other");
    for (uint32_t i = 0; i < 24; ++i)
      batch_->instances.push_back({{float(i % 6) * 1.1f - 2.4f, float(i / 6) * 1.7f + 1.2f}, i, i % 4 ? red : green});
    Node& cv = s.canvas();
    top_ = cv.AddChild("top");
    top_->position = {0, 700};
    top_->size = {850, 140};
    top_->Add<Image>().color = {20, 30, 45, 200};  // the floor shows through the top bar
    Node* m = top_->AddChild("money");
    m->size = {500, 60};
    money_ = &m->Add<Text>();
    money_->text = "100,000";
    money_->fontSize = 48;
    money_->color = {255, 255, 255, 255};
    label_ = cv.AddChild("label");
    label_->position = {0, -600};
    label_->size = {400, 70};
    Text& lt = label_->Add<Text>();
    lt.text = "\xe8\xa8\xad\xe5\xae\x9a \xe5\xb7\xa5\xe5\xa0\xb4";  // the same letters, drawn by each language's face
    lt.fontSize = 44;
    lt.color = {240, 240, 240, 255};
    panel_ = cv.AddChild("panel");
    panel_->position = {-2000, 0};  // closed panels wait off screen
    panel_->size = {700, 500};
    panel_->clipChildren = true;
    auto& pi = panel_->Add<Image>();
    pi.color = {245, 245, 248, 235};
    pi.cornerRadius = 24;
    Node* row = panel_->AddChild("row");
    row->size = {600, 40};
    Text& rt = row->Add<Text>();
    rt.text = "Research: products and materials";
    rt.color = {30, 30, 30, 255};
    Node* sw = panel_->AddChild("switch");
    sw->position = {0, -150};
    sw->size = {120, 60};
    toggle_ = &sw->Add<Toggle>();
  }

  // The composed frame against everything drawn anew, pixel by pixel.
  void ExpectSameAsFullDrawing(const std::string& what) {
    ASSERT_TRUE(full_.Render(scene(), runtime_));
    int worst = 0, off = 0, wx = 0, wy = 0;
    for (int y = 0; y < 1540; ++y)
      for (int x = 0; x < 850; ++x) {
        const Color a = composed_.PixelAt(x, y), b = full_.PixelAt(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (d > kTolerance) ++off;
        if (d > worst) worst = d, wx = x, wy = y;
      }
    EXPECT_EQ(off, 0) << what << ": " << off << " pixels differ, the most by " << worst << " at (" << wx << ", "
                      << wy << ")";
  }

  void SetLanguage(int language) {
    composed_.SetLanguage(language);
    full_.SetLanguage(language);
  }

  ManualClock clock_;
  Runtime runtime_;
  PictureRegistry pictures_;
  Offscreen composed_, full_;
  Node *floor_ = nullptr, *top_ = nullptr, *label_ = nullptr, *panel_ = nullptr;
  Text* money_ = nullptr;
  Toggle* toggle_ = nullptr;
  std::vector<Node*> items_;
  SpriteBatch* batch_ = nullptr;
};

struct Change {
  const char* what;
  std::function<void(LayersTest&)> apply;
  bool floorRedrawn;  // the floor without its moving sprites has to be drawn anew
  bool wholeFrame;    // the whole frame has to be drawn, not only the parts that changed
};

std::vector<Change> Changes() {
  return {
      {"the money text changes", [](LayersTest& t) { t.money_->text = "100,350"; }, false, false},
      {"the money text fades", [](LayersTest& t) { t.money_->color.a = 140; }, false, false},
      {"the money text grows", [](LayersTest& t) { t.money_->text = "100,350,000,000,000"; }, false, false},
      {"the money text shrinks", [](LayersTest& t) { t.money_->text = "7"; }, false, false},
      {"a panel slides in", [](LayersTest& t) { t.panel_->position = {0, 100}; }, false, false},
      {"the panel slides on", [](LayersTest& t) { t.panel_->position = {30, 60}; }, false, false},
      {"a row slides half out of its panel", [](LayersTest& t) { t.panel_->children()[0]->position = {260, 235}; },
       false, false},
      {"a switch turns on", [](LayersTest& t) { t.toggle_->SetIsOnWithoutNotify(true); }, false, false},
      {"the label goes", [](LayersTest& t) { t.label_->SetActive(false); }, false, false},
      {"the label comes back over the panel",
       [](LayersTest& t) {
         t.label_->SetParent(&t.scene().canvas());  // now drawn last
         t.label_->position = {0, 80};
         t.label_->SetActive(true);
       },
       false, false},
      {"the language changes", [](LayersTest& t) { t.SetLanguage(3); }, false, true},
      {"a cell is built",
       [](LayersTest& t) {
         Node* n = t.floor_->AddChild("cell");
         n->position = {2.7f * 3, 0};
         n->size = {2.7f, 2.7f};
         n->Add<Sprite>().picture = "belt";
       },
       true, true},
      {"a cell turns", [](LayersTest& t) { t.floor_->children()[3]->rotation += 90.f; }, true, true},
      {"a cell's picture changes", [](LayersTest& t) { t.floor_->children()[7]->Get<Sprite>()->picture = "belt"; },
       true, true},
      {"the camera moves", [](LayersTest& t) { t.scene().camera.position += Vec2{1.37f, -0.61f}; }, true, true},
      {"the camera zooms out", [](LayersTest& t) { t.scene().camera.orthographicSize = 30; }, true, true},
      {"the items move", [](LayersTest& t) {
         for (Node* n : t.items_) n->position += Vec2{0.21f, 0.05f};
       },
       false, false},
      {"an item goes", [](LayersTest& t) { t.items_[4]->SetActive(false); }, false, false},
      {"an item turns", [](LayersTest& t) { t.items_[7]->rotation = 30.f; }, false, false},
      {"the batch's items move",
       [](LayersTest& t) {
         for (SpriteBatch::Instance& in : t.batch_->instances) in.position += Vec2{-0.17f, 0.09f};
       },
       false, false},
      {"one batch item moves onto another",
       [](LayersTest& t) { t.batch_->instances[3].position = t.batch_->instances[9].position; }, false, false},
      {"a batch item goes", [](LayersTest& t) { t.batch_->instances[5].look = SpriteBatch::kHidden; }, false, false},
      {"a batch item comes, on top",
       [](LayersTest& t) { t.batch_->instances.push_back({t.batch_->instances[0].position, 100, 1}); }, false, false},
      {"a batch item changes its look", [](LayersTest& t) { t.batch_->instances[10].look ^= 1; }, false, false},
      {"a look changes colour", [](LayersTest& t) { t.batch_->looks[0].color = {255, 255, 255, 120}; }, false, false},
      {"the batch moves", [](LayersTest& t) { t.batch_->node->position = {0.5f, -0.25f}; }, false, false},
      {"a picture is painted anew",
       [](LayersTest& t) {
         Picture p = MakePicture(64, 64, {200, 60, 60, 255});
         t.pictures_.Put("cell", p);
       },
       true, true},
  };
}

TEST_F(LayersTest, AFrameAfterAChangeShowsItAsAFullDrawingDoesAndAFrameWithoutOneDrawsNothing) {
  ASSERT_TRUE(composed_.ok() && full_.ok()) << composed_.error() << full_.error();
  const std::vector<Change> changes = Changes();

  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  ExpectSameAsFullDrawing("the first frame");
  for (const Change& c : changes) {
    c.apply(*this);
    ASSERT_TRUE(composed_.Compose(scene(), runtime_)) << c.what << ": no new frame";
    EXPECT_EQ(composed_.renderer()->stats().floorDrawn, c.floorRedrawn) << c.what;
    const long drawn = composed_.renderer()->stats().framePixels;
    EXPECT_EQ(drawn == 850L * 1540, c.wholeFrame) << c.what << ": " << drawn << " pixels drawn";
    EXPECT_TRUE(composed_.renderer()->layered()) << c.what;
    ExpectSameAsFullDrawing(c.what);
    EXPECT_FALSE(composed_.Compose(scene(), runtime_)) << c.what << ": a frame without a change drew";
  }
  // A panel sliding away frame after frame, then the items moving on under the still canvas.
  for (int step = 0; step < 4; ++step) {
    panel_->position.x -= 150.f;
    money_->text = std::to_string(100400 + step);
    ASSERT_TRUE(composed_.Compose(scene(), runtime_));
    ExpectSameAsFullDrawing("the panel sliding, step " + std::to_string(step));
  }
  for (Node* n : items_) n->position.y += 0.4f;
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  ExpectSameAsFullDrawing("the items moving after the slide");
}

// A text that pulses frame after frame (the start panel's invitation) is drawn straight onto
// the frame in its own parts, not through the canvas layer; items moving meanwhile and after it
// rests show as a full drawing does, and once the canvas has rested its layer is drawn again.
TEST_F(LayersTest, ATextPulsingFrameAfterFrameDrawsOnlyItsPartsAndTheLayerComesBackWhenItRests) {
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  const auto& st = composed_.renderer()->stats();
  for (int frame = 0; frame < 12; ++frame) {
    money_->color.a = uint8_t(120 + 11 * frame);
    if (frame % 3 == 2)
      for (Node* n : items_) n->position.x += 0.15f;
    const std::string what = "pulse frame " + std::to_string(frame);
    ASSERT_TRUE(composed_.Compose(scene(), runtime_)) << what;
    EXPECT_LT(st.framePixels, 850L * 1540 / 4) << what << ": only the text's parts (and the items') are drawn";
    if (frame >= 1) {
      EXPECT_FALSE(st.canvasDrawn) << what << ": the canvas layer waits while the text pulses";
    }
    ExpectSameAsFullDrawing(what);
  }
  // At rest: items still move under the still canvas, then the layer is drawn anew once.
  bool layerBack = false;
  for (int frame = 0; frame < 40 && !layerBack; ++frame) {
    for (Node* n : items_) n->position.y += 0.05f;
    const std::string what = "resting frame " + std::to_string(frame);
    ASSERT_TRUE(composed_.Compose(scene(), runtime_)) << what;
    layerBack = st.canvasDrawn;
    if (layerBack) {
      EXPECT_LT(st.framePixels, 850L * 1540 / 4) << what << ": the layer is mended in parts";
    }
    ExpectSameAsFullDrawing(what);
  }
  EXPECT_TRUE(layerBack) << "the canvas layer is drawn again after the text rests";
  // An item slides under the text: that part of the frame comes from the mended layer now.
  items_[0]->position = {0, 10.9f};
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  EXPECT_FALSE(st.canvasDrawn) << "and then kept";
  EXPECT_LT(st.framePixels, 850L * 1540 / 2);
  ExpectSameAsFullDrawing("an item under the rested text");
}

TEST_F(LayersTest, ANewParentOrAComponentAddedIsAChangeAndItemsComingAndGoingLeaveTheFloorAlone) {
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  Node* extra = scene().canvas().AddChild("badge");
  extra->position = {300, 500};
  extra->size = {80, 80};
  extra->Add<Image>().color = {250, 80, 40, 255};
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  ExpectSameAsFullDrawing("an image added");
  extra->SetParent(panel_);  // off screen with the closed panel
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  ExpectSameAsFullDrawing("moved under the closed panel");
  // An item leaves the floor for a pool beside it and comes back.
  Node* pool = scene().world().AddChild("pool");
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  EXPECT_TRUE(composed_.renderer()->stats().floorDrawn) << "a node added to the world";
  items_[0]->SetParent(pool);
  items_[0]->SetActive(false);
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  EXPECT_FALSE(composed_.renderer()->stats().floorDrawn);
  ExpectSameAsFullDrawing("an item pooled");
  items_[0]->SetParent(floor_);
  items_[0]->SetActive(true);
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  EXPECT_FALSE(composed_.renderer()->stats().floorDrawn);
  ExpectSameAsFullDrawing("an item back");
}

TEST_F(LayersTest, InvalidatingDrawsEveryLayerAgain) {
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  composed_.renderer()->Invalidate();
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  EXPECT_TRUE(composed_.renderer()->stats().floorDrawn);
  EXPECT_TRUE(composed_.renderer()->stats().canvasDrawn);
  // A renderer that lost its textures starts from nothing and still draws the same.
  composed_.renderer()->ClearCaches();
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  ExpectSameAsFullDrawing("after the textures were lost");
}

// Items stacked on one spot draw once, and the one on top is the one that shows.
TEST_F(LayersTest, StackedItemsDrawOnlyTheTopmostOfEachLook) {
  struct Case {
    const char* what;
    const char* top;
    Color shown;
  };
  const Case cases[] = {{"green on top", "other", {60, 200, 90, 255}}, {"red on top", "item", {220, 70, 80, 255}}};
  for (const Case& c : cases) {
    for (Node* n : items_) n->SetActive(false);
    batch_->node->SetActive(false);
    std::vector<Node*> stack;
    for (int i = 0; i < 60; ++i) {
      Node* n = floor_->AddChild("stacked");
      n->position = {0.3f, 0.2f};
      n->size = {1.3f, 1.3f};
      auto& sp = n->Add<Sprite>();
      sp.picture = i == 59 ? c.top : (i % 2 ? "item" : "other");
      sp.order = 10;
      sp.moves = true;
      stack.push_back(n);
    }
    ASSERT_TRUE(composed_.Compose(scene(), runtime_)) << c.what;
    const auto& st = composed_.renderer()->stats();
    EXPECT_EQ(st.moving, 60) << c.what;
    EXPECT_EQ(st.merged, 58) << c.what << ": two looks, one of each drawn";
    // World (0.3, 0.2) at 64.2 pixels a unit is target (444, 757).
    const Color at = composed_.PixelAt(444, 757);
    EXPECT_TRUE(std::abs(at.r - c.shown.r) <= 2 && std::abs(at.g - c.shown.g) <= 2 && std::abs(at.b - c.shown.b) <= 2)
        << c.what;
    ExpectSameAsFullDrawing(c.what);
    for (Node* n : stack) scene().Destroy(n);
    scene().FlushDestroyed();
  }
}

// Closing the gaps of a batch moves its instances in the array, not on the screen.
TEST_F(LayersTest, ClosingABatchsGapsDrawsNothing) {
  for (size_t i : {2u, 3u, 11u}) batch_->instances[i].look = SpriteBatch::kHidden;
  ASSERT_TRUE(composed_.Compose(scene(), runtime_));
  std::erase_if(batch_->instances, [](const SpriteBatch::Instance& in) { return in.look == SpriteBatch::kHidden; });
  EXPECT_FALSE(composed_.Compose(scene(), runtime_));
  ExpectSameAsFullDrawing("the gaps closed");
}

// The same from a batch: the later instance is the one on top, whichever came first.
TEST_F(LayersTest, StackedBatchItemsDrawOnlyTheTopmostOfEachLook) {
  struct Case {
    const char* what;
    uint16_t top;
    Color shown;
  };
  for (Node* n : items_) n->SetActive(false);
  const uint16_t red = batch_->LookOf("1", "item"), green = batch_->LookOf("2", "other");
  const Case cases[] = {{"green on top", green, {60, 200, 90, 255}}, {"red on top", red, {220, 70, 80, 255}}};
  for (const Case& c : cases) {
    batch_->instances.clear();
    for (uint32_t i = 0; i < 60; ++i)
      batch_->instances.push_back({{0.3f, 0.2f}, i, i == 59 ? c.top : (i % 2 ? red : green)});
    batch_->instances.insert(batch_->instances.begin() + 20, {{0.3f, 0.2f}, 60, SpriteBatch::kHidden});
    ASSERT_TRUE(composed_.Compose(scene(), runtime_)) << c.what;
    const auto& st = composed_.renderer()->stats();
    EXPECT_EQ(st.moving, 60) << c.what << ": a gap draws nothing";
    EXPECT_EQ(st.merged, 58) << c.what << ": two looks, one of each drawn";
    const Color at = composed_.PixelAt(444, 757);
    EXPECT_TRUE(std::abs(at.r - c.shown.r) <= 2 && std::abs(at.g - c.shown.g) <= 2 && std::abs(at.b - c.shown.b) <= 2)
        << c.what;
    ExpectSameAsFullDrawing(c.what);
  }
}


// Where OpenGL draws (a GPU, or Mesa's llvmpipe under Xvfb), the layers are blended with
// premultiplied colour; it must still show what a drawing of everything shows: at 1:1, and in a
// window of another shape, where the picture is scaled and letterboxed and the layers are kept
// at the output's size. With the frame kept (a browser canvas that preserves its drawing buffer)
// a small change draws only its parts over the last frame. Skipped where no OpenGL window can
// be made (the dummy driver).
struct GlOutput {
  const char* what;
  int w, h;
  bool kept;
};

void PrintTo(const GlOutput& o, std::ostream* os) { *os << o.what; }

class LayersGlTest : public LayersTest, public ::testing::WithParamInterface<GlOutput> {};

TEST_P(LayersGlTest, OpenGlComposesAsItDrawsEverything) {
  const GlOutput& o = GetParam();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("layers", 0, 0, o.w, o.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* r = nullptr;
  for (int i = 0; w && !r && i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl")
      r = SDL_CreateRenderer(w, i, SDL_RENDERER_ACCELERATED);
  }
  int ow = 0, oh = 0;
  if (!r || SDL_RenderSetLogicalSize(r, 850, 1540) != 0 || SDL_GetRendererOutputSize(r, &ow, &oh) != 0 ||
      ow != o.w || oh != o.h) {
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no OpenGL renderer with a " << o.w << " x " << o.h << " output here";
  }
  {
    SceneRenderer composed(r, pictures_), full(r, pictures_);
    composed.SetFrameKept(o.kept);
    std::vector<uint32_t> a(size_t(ow) * size_t(oh)), b(a.size());
    // The whole output, the bars beside the picture too.
    auto read = [&](std::vector<uint32_t>& out) {
      SDL_RenderSetLogicalSize(r, 0, 0);
      SDL_RenderSetScale(r, 1, 1);
      SDL_RenderSetViewport(r, nullptr);
      const bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), ow * 4) == 0;
      SDL_RenderSetLogicalSize(r, 850, 1540);
      return ok;
    };
    auto check = [&](const std::string& what, const Change* c) {
      ASSERT_TRUE(composed.Compose(scene(), runtime_)) << what << ": no new frame";
      EXPECT_TRUE(composed.layered()) << what;
      if (c && o.kept) {
        const long drawn = composed.stats().framePixels;
        EXPECT_EQ(drawn == 850L * 1540, c->wholeFrame) << what << ": " << drawn << " pixels drawn";
      }
      ASSERT_TRUE(read(a)) << SDL_GetError();
      // A kept frame goes on from this full drawing, which must show the same.
      full.Draw(scene(), runtime_);
      ASSERT_TRUE(read(b)) << SDL_GetError();
      int off = 0, worst = 0, wx = 0, wy = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        int d = 0;
        for (int shift = 0; shift <= 16; shift += 8)
          d = std::max(d, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        off += d > kTolerance;
        if (d > worst) worst = d, wx = int(i % size_t(ow)), wy = int(i / size_t(ow));
      }
      EXPECT_EQ(off, 0) << what << ": " << off << " pixels differ, the most by " << worst << " at (" << wx << ", "
                        << wy << ")";
    };
    check("the first frame", nullptr);
    for (const Change& c : Changes()) {
      c.apply(*this);
      composed.SetLanguage(composed_.renderer()->language());
      full.SetLanguage(composed_.renderer()->language());
      check(c.what, &c);
    }
    for (int step = 0; step < 3; ++step) {
      panel_->position.x -= 150.f;
      money_->text = std::to_string(100400 + step);
      check("the panel sliding, step " + std::to_string(step), nullptr);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// 824 x 1692 is a phone's screen at twice its CSS pixels: the picture scaled by 0.969 with bars
// above and below; 700 x 1100 puts the bars at the sides.
INSTANTIATE_TEST_SUITE_P(Outputs, LayersGlTest,
                         ::testing::Values(GlOutput{"one to one", 850, 1540, false},
                                           GlOutput{"one to one, frame kept", 850, 1540, true},
                                           GlOutput{"letterboxed", 824, 1692, false},
                                           GlOutput{"letterboxed, frame kept", 824, 1692, true},
                                           GlOutput{"bars at the sides, frame kept", 700, 1100, true}),
                         [](const ::testing::TestParamInfo<GlOutput>& i) {
                           std::string n;
                           for (const char* c = i.param.what; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
                           return n;
                         });

}  // namespace
}  // namespace mk::sdl
