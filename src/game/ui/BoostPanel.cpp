#include "game/ui/BoostPanel.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

using style::kChrome;
using style::kChromeLight;
using style::kText;
using style::kTextMuted;
using style::kTextOnDark;

// Words the text table has none for: en, ko, ja, zh.
enum Word { kTake, kStart, kTimeLeft, kReadyIn, kReady, kWordCount };
constexpr std::array<std::array<const char*, 4>, kWordCount> kWords = {{
    {"Take", "받기", "受け取る", "领取"},
    {"Start", "시작", "開始", "开始"},
    {"Time left", "남은 시간", "残り時間", "剩余时间"},
    {"Ready in", "다음까지", "次まで", "冷却中"},
    {"Ready", "준비 완료", "準備完了", "已就绪"},
}};

std::string Say(Word w) {
  const int l = ClsData::G_LangSelect >= 0 && ClsData::G_LangSelect < 4 ? ClsData::G_LangSelect : 0;
  return kWords[size_t(w)][size_t(l)];
}

// A round gold coin; its dollar sign is a text over it.
Picture Coin() {
  Picture p = MakePicture(96, 96);
  Raster r(p);
  r.FillCircle(48, 48, 44, Color::Rgb(0xB8841F));
  r.FillCircle(48, 46, 40, style::kGold);
  r.StrokeCircle(48, 46, 31, 4, Color::Rgb(0xFFD978));
  return p;
}

// A lightning bolt: double speed.
Picture Bolt() {
  Picture p = MakePicture(96, 96);
  Raster r(p);
  r.FillPolygon(std::vector<Vec2>{{56, 4}, {18, 54}, {44, 54}, {34, 92}, {78, 38}, {52, 38}, {64, 4}},
                Color::Rgb(0x7CC4FF));
  return p;
}

struct Page {
  const char* name;       // the page node of BuildScreen
  const char* timeName;   // what the page shows: wait left or time left
  Word timeWord;
  const char* runName;
  void (ClsBtnClick::*run)();
  Word runWord;
  const char* picture;
  bool doubled;
};

constexpr Page kPages[] = {
    {defs::node::kMoneyPage1, "AdBoosterTime", kReadyIn, "ClsBtnClick.BtnAdRunClick", &ClsBtnClick::BtnAdRunClick,
     kTake, "boost.coin", false},
    {defs::node::kMoneyPage2, "Txt0202DoubleTime", kTimeLeft, "ClsBtnClick.BtnDoubleAdRunClick",
     &ClsBtnClick::BtnDoubleAdRunClick, kStart, "boost.coin", true},
    {defs::node::kMoneyPage3, "Txt0202DoubleSpeedTime", kTimeLeft, "ClsBtnClick.BtnDoubleSpeedAdRunClick",
     &ClsBtnClick::BtnDoubleSpeedAdRunClick, kStart, "boost.bolt", true},
};

// A picture with "x2" on its corner when the boost doubles something.
void BoostBadge(Node* parent, const std::string& name, Vec2 pos, float size, const Page& page) {
  Node* pic = style::Picture(parent, name, pos, {size, size}, page.picture);
  if (page.picture == std::string("boost.coin"))
    Bold(style::Label(pic, name + ".sign", {0, size * 0.02f}, {size, size}, "$", size * 0.62f,
                      Color::Rgb(0x5A3B00)));
  if (!page.doubled) return;
  Node* x2 = style::Panel(parent, name + ".x2", {pos.x + size * 0.36f, pos.y - size * 0.32f},
                          {size * 0.62f, size * 0.4f}, style::kCancel, size * 0.2f);
  x2->Get<Image>()->raycastTarget = false;
  Bold(style::Label(x2, name + ".x2.text", {0, 0}, x2->size, "x2", size * 0.3f, kTextOnDark));
}

// The clock shows no time once the wait is over or the boost is not running; the word before
// it then says the boost is ready instead of announcing a time that is not there.
struct ReadyWord : Behaviour {
  Node* word = nullptr;
  Node* time = nullptr;
  Word waiting = kTimeLeft;
  void Update(float) override {
    const Text* t = time ? time->Get<Text>() : nullptr;
    Text* w = word ? word->Get<Text>() : nullptr;
    if (!t || !w) return;
    const std::string want = Say(t->text.empty() ? kReady : waiting);
    if (w->text != want) w->text = want;
  }
};

void FillPage(Scene& scene, const Page& page) {
  Node* content = scene.Find(std::string(page.name) + "Content");
  if (!content) return;
  BoostBadge(content, std::string(page.name) + ".badge", {0, 170}, 150, page);

  // The time line: a track with a fill for the free money's wait, a plain line for the others.
  Node* track = style::Panel(content, std::string(page.name) + ".track", {0, 20}, {600, 76},
                             Color::Rgb(0xE4E9EF), 38);
  track->Get<Image>()->raycastTarget = false;
  if (page.name == std::string(defs::node::kMoneyPage1)) {
    Node* fill = style::Panel(track, "AdBoosterObjSub", {0, 0}, {600, 76}, Color::Rgb(0xF7D487), 38);
    fill->Get<Image>()->raycastTarget = false;
    fill->Get<Image>()->fillAmount = 0;
  }
  Node* word = style::Label(track, std::string(page.name) + ".timeWord", {-140, 0}, {290, 60}, Say(page.timeWord), 28,
                            kTextMuted, HAlign::Left);
  Node* time = Bold(style::Label(track, page.timeName, {150, 0}, {270, 60}, "", 34, kText, HAlign::Right));
  auto& ready = track->AddChild(std::string(page.name) + ".readyWatch")->Add<ReadyWord>();
  ready.word = word;
  ready.time = time;
  ready.waiting = page.timeWord;

  Node* run = style::Button(content, page.runName, {0, -150}, {440, 120}, style::kOk, Say(page.runWord),
                            Handler(page.run), 40);
  (void)run;
}

// The three open buttons under the top bar, left half; each shows its boost's time.
void BuildOpenButtons(Scene& scene) {
  Node* bar = scene.canvas().AddChild(defs::node::kBoostRow);
  bar->position = {-212, 610};
  bar->size = {425, 80};
  struct Open {
    const char* name;
    void (ClsBtnClick::*open)();
    const char* timeName;
    const Page& page;
  };
  const Open opens[] = {
      {defs::node::kBoostOpenMoney, &ClsBtnClick::BtnAdClick, "AdBoosterTimeMenu", kPages[0]},
      {defs::node::kBoostOpenDouble, &ClsBtnClick::BtnAdDoubleClick, "TxDRest2", kPages[1]},
      {defs::node::kBoostOpenSpeed, &ClsBtnClick::BtnAdSpeedDoubleClick, "TxDRestSpeed2", kPages[2]},
  };
  float x = -142;
  for (const Open& o : opens) {
    Node* b = style::Button(bar, o.name, {x, 0}, {132, 70}, Color::Rgb(0x1B2A3A, 225), "", Handler(o.open));
    b->Get<Image>()->cornerRadius = 35;
    BoostBadge(b, std::string(o.name) + ".icon", {-38, 2}, 50, o.page);
    Node* t = Bold(style::Label(b, o.timeName, {24, 0}, {80, 56}, "", 22, kTextOnDark));
    t->Get<Text>()->wrap = false;
    x += 142;
  }
}

}  // namespace

void RegisterBoostPictures(PictureRegistry& pictures) {
  pictures.Put("boost.coin", Coin());
  pictures.Put("boost.bolt", Bolt());
}

void BuildBoostPanel(Scene& scene) {
  for (const Page& p : kPages) FillPage(scene, p);
  BuildOpenButtons(scene);
}

}  // namespace mk
