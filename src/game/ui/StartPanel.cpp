#include "game/ui/StartPanel.h"

#include <array>
#include <cmath>
#include <vector>

#include "game/defs/NodeNames.h"
#include "game/state/ClsData.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

// The invitation under the title breathes, so the panel reads as waiting for a tap.
struct Pulse : Behaviour {
  float t = 0;
  void Update(float dt) override {
    t += dt;
    float k = 0.5f + 0.5f * std::sin(t * 3.0f);
    if (Text* text = node->Get<Text>()) text->color.a = uint8_t(120 + 135 * k);
  }
};

// Our own caption for the start panel, one per language.
constexpr std::array<const char*, 4> kTapToStart = {"Tap to start", "터치하여 시작", "タップしてスタート", "点击开始"};

void Gear(Raster& r, float cx, float cy, float outer, float inner, int teeth, Color c, Color hole) {
  std::vector<Vec2> pts;
  for (int i = 0; i < teeth; ++i) {
    float a0 = 2 * kPi * float(i) / float(teeth);
    float step = 2 * kPi / float(teeth);
    // Each tooth: a flat top on the outer ring, the gap on the inner ring.
    const float shape[4][2] = {{0.0f, inner}, {0.18f, outer}, {0.50f, outer}, {0.68f, inner}};
    for (auto& s : shape) {
      float a = a0 + s[0] * step;
      pts.push_back({cx + std::cos(a) * s[1], cy + std::sin(a) * s[1]});
    }
  }
  r.FillPolygon(pts, c);
  r.FillCircle(cx, cy, inner * 0.45f, hole);
}

}  // namespace

void RegisterStartPictures(PictureRegistry& pictures) {
  Picture p = MakePicture(512, 512);
  Raster r(p);
  const Color gold = Color::Rgb(0xF2B233), dark = Color::Rgb(0x1B2A3A), steel = Color::Rgb(0x9FB3C8);
  Gear(r, 210, 200, 150, 118, 12, gold, dark);
  Gear(r, 372, 128, 74, 56, 9, steel, dark);
  // The belt: a rounded band with rollers and boxes riding on it.
  r.FillRoundRect(40, 380, 432, 70, 35, Color::Rgb(0x3A4A5C));
  for (int i = 0; i < 6; ++i) r.FillCircle(80.f + float(i) * 70.f, 415, 20, Color::Rgb(0x56687C));
  r.FillRoundRect(110, 318, 64, 58, 8, Color::Rgb(0xD9822B));
  r.FillRoundRect(300, 318, 64, 58, 8, Color::Rgb(0x5FA8D3));
  pictures.Put("start.emblem", std::move(p));
}

void BuildStartPanel(Scene& scene) {
  Node* pan = scene.canvas().AddChild(defs::node::kStartPanel);
  pan->size = {kCanvasWidth, kCanvasHeight};
  auto& bg = pan->Add<Image>();
  bg.color = Color::Rgb(0x1B2A3A);

  Node* band = pan->AddChild("StartBand");
  band->position = {0, 170};
  band->size = {kCanvasWidth, 300};
  auto& bandImg = band->Add<Image>();
  bandImg.color = Color::Rgb(0x24384D);
  bandImg.raycastTarget = false;

  Node* emblem = pan->AddChild("StartEmblem");
  emblem->position = {0, 470};
  emblem->size = {380, 380};
  auto& em = emblem->Add<Image>();
  em.picture = "start.emblem";
  em.raycastTarget = false;

  Node* title = pan->AddChild("StartTitle");
  title->position = {0, 210};
  title->size = {780, 160};
  auto& t = title->Add<Text>();
  t.text = "MEKANOVA";
  t.fontSize = 120;
  t.bold = true;
  t.color = Color::Rgb(0xF2B233);
  t.wrap = false;

  Node* sub = pan->AddChild("StartSubtitle");
  sub->position = {0, 110};
  sub->size = {780, 60};
  auto& s = sub->Add<Text>();
  s.text = "FACTORY  ·  BUILD  ·  PRODUCE";
  s.fontSize = 34;
  s.color = Color::Rgb(0x9FB3C8);
  s.wrap = false;

  Node* invite = pan->AddChild("StartInvite");
  invite->position = {0, -420};
  invite->size = {760, 90};
  auto& it = invite->Add<Text>();
  int lang = ClsData::G_LangSelect;
  it.text = kTapToStart[size_t(lang >= 0 && lang < 4 ? lang : 0)];
  it.fontSize = 54;
  it.color = Color::Rgb(0xFFFFFF);
  invite->Add<Pulse>();

  // The whole panel is the start button.
  Node* button = pan->AddChild(defs::node::kStartButton);
  button->size = {kCanvasWidth, kCanvasHeight};
  button->Add<Button>();
}

}  // namespace mk
