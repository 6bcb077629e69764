/*
 * Builds two full-height panels, one for achievements and one for the leaderboard, and fills them
 * with text each time they are shown. The builders create hidden nodes under fixed names, and the
 * Show and Hide methods find them again by those names, so the build has to come first and the
 * names must match on both sides. Titles and conditions come from a table of goals combined with
 * text templates in the shown language. Failures while showing or hiding end in a log line, and an
 * open panel closes itself when the screen level changes.
 */
#include "game/ui/ServicePanels.h"
#include "game/defs/FactoryDefs.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "game/state/Engine.h"
#include "game/ui/Game.h"
#include "game/state/ClsData.h"
#include "game/state/ClsStart.h"
#include "game/state/Com01.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"
#include "platform/decimal.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

using style::kChrome;
using style::kText;
using style::kTextMuted;
using style::kTextOnDark;

// ---- Texts ----------------------------------------------------------------------------------------
// Our own words, one per language (en, ko, ja, zh); "@@@" takes an item name or an amount,
// "###" a factory name.
enum TextId {
  // The values are row numbers of kTexts, so a new id needs its row at the same place there,
  // before kTextCount.
  kTitleAchievements, kTitleLeaderboard, kUnlocked, kLocked, kBoardName, kBoardNote, kRank, kPlayer, kScore,
  kNoScore, kProduceTitle, kProduceCond, kBuiltTitle, kBuiltCond, kEarnTitle, kEarnCond, kTextCount
};
// A row left out at the end would still compile and hold null pointers, which Say must not turn
// into a string.
constexpr const char* kTexts[kTextCount][4] = {
    {"Achievements", "업적", "実績", "成就"},
    {"Leaderboard", "리더보드", "ランキング", "排行榜"},
    {"Unlocked", "달성", "達成", "已解锁"},
    {"Locked", "미달성", "未達成", "未解锁"},
    {"Most gold", "최고 골드", "最高ゴールド", "最高金币"},
    {"Your highest gold is posted once it reaches 10,000,000.", "최고 골드가 10,000,000 이상이 되면 등록됩니다.",
     "最高ゴールドが10,000,000以上になると登録されます。", "最高金币达到10,000,000后登记。"},
    {"Rank", "순위", "順位", "排名"},
    {"Player", "플레이어", "プレイヤー", "玩家"},
    {"Gold", "골드", "ゴールド", "金币"},
    {"No score yet.", "아직 기록이 없습니다.", "まだ記録がありません。", "暂无记录。"},
    {"@@@ production", "@@@ 생산", "@@@の生産", "@@@生产"},
    {"Produce your first @@@ to open the ### factory.", "@@@ 첫 생산 시 ### 공장이 열립니다.",
     "@@@を初めて生産すると###工場が開きます。", "首次生产@@@后开放###工厂。"},
    {"### factory", "### 공장", "###工場", "###工厂"},
    {"Finish building the ### factory.", "### 공장의 건설을 완료하세요.", "###工場の建設を完了する。",
     "完成###工厂的建造。"},
    {"Earn @@@", "@@@ 골드 달성", "@@@ゴールド達成", "赚取@@@金币"},
    {"Have @@@ gold at one time.", "골드를 한 번에 @@@ 보유하세요.", "ゴールドを一度に@@@保有する。",
     "同时持有@@@金币。"},
};


// What unlocks each kind: producing the item that opens a factory, finishing a factory, or
// holding an amount of gold (10^exponent).
enum class Goal { Produce, Built, Earn };
// The final product of a factory, which opens the next one.
constexpr int Final(int factory) { return defs::kFactories[size_t(factory)].finalProduct; }
// Which fields count depends on the goal; the others are filled with 0 and not read.
struct Achievement {
  Goal goal;
  int factory;   // Produce, Built
  int item;      // Produce
  int exponent;  // Earn
};
// The position is the achievement kind and also the index into the unlocked flags, so reordering
// entries would show a flag beside the wrong goal. Kind 0, for example, is producing the final
// product of factory 0, which opens factory 1; kind 1 is holding 10^7 gold.
constexpr Achievement kAchievementTable[GPGSIds::kAchievementCount] = {
    {Goal::Produce, 1, Final(0), 0},  {Goal::Earn, 0, 0, 7},      {Goal::Built, 1, 0, 0},    {Goal::Earn, 0, 0, 8},
    {Goal::Produce, 2, Final(1), 0},  {Goal::Earn, 0, 0, 9},      {Goal::Built, 2, 0, 0},    {Goal::Earn, 0, 0, 10},
    {Goal::Produce, 3, Final(2), 0}, {Goal::Earn, 0, 0, 11},     {Goal::Built, 3, 0, 0},    {Goal::Earn, 0, 0, 12},
    {Goal::Produce, 4, Final(3), 0}, {Goal::Earn, 0, 0, 13},     {Goal::Built, 4, 0, 0},    {Goal::Produce, 5, Final(4), 0},
    {Goal::Built, 5, 0, 0},
};

// Used directly as a column of kTexts, without a range check, so it has to be 0 to 3.
int Language() { return ClsStart::languageShown; }
std::string Say(TextId id) { return kTexts[id][Language()]; }

// Replaces the first occurrence of each marker and leaves the text alone where a marker is absent,
// which is why callers can pass "" for the one their template lacks. Searching by marker rather
// than by position lets each language put the item and the factory in its own word order.
std::string Fill(std::string s, const std::string& a, const std::string& b) {
  if (size_t at = s.find("@@@"); at != std::string::npos) s.replace(at, 3, a);
  if (size_t at = s.find("###"); at != std::string::npos) s.replace(at, 3, b);
  return s;
}

// An index outside the loaded language table gives an empty name, so the title loses its item word
// instead of reading past the table.
std::string ItemName(int item) {
  const auto& names = ClsData::G_LangItem_S;
  return item >= 0 && size_t(item) < names.size() ? names[size_t(item)] : std::string();
}

// Multiplies up from 1, so exponent 7 gives 10000000 and exponent 0 gives 1, then formats the
// result without decimals.
std::string Amount(int exponent) {
  Decimal v = 1;
  for (int i = 0; i < exponent; ++i) v *= 10;
  return v.FormatN0();
}

// A bad kind throws here. ShowAchievements would log it through Guarded, but a direct caller of
// AchievementTitle or AchievementCondition receives the exception.
const Achievement& Entry(int kind) {
  if (kind < 0 || kind >= GPGSIds::kAchievementCount) throw std::out_of_range("no achievement kind " + std::to_string(kind));
  return kAchievementTable[kind];
}

// Throws for a missing runtime as well as a missing node, so code inside Guarded can use the
// reference without checks and the first gap ends the whole operation.
Node& Need(const std::string& name) {
  Node* n = Engine::runtime ? Engine::scene().canvas().FindChild(name) : nullptr;
  if (!n) throw std::runtime_error("no screen object " + name);
  return *n;
}

template <class F>
void Guarded(const char* op, F&& f) {
  // Whatever f changed before the throw stays changed. The Show methods therefore open their panel
  // as the last step: a failed fill may leave some texts written, but does not bring up a
  // half-filled panel.
  try {
    f();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ServicePanels::") + op + " Error=" + e.what(), true, 1);
  }
}

// ---- Pictures -------------------------------------------------------------------------------------
constexpr int kIcon = 128;

// A round speech bubble with a star: the promotion of the maker's other app.
Picture Bubble() {
  Picture p = MakePicture(kIcon, kIcon);
  Raster r(p);
  const Color rim = Color::Rgb(0xFFFFFF), fill = Color::Rgb(0x2F80C8);
  // The white tail and disc go down first and the smaller blue ones over them. The disc radii 54
  // and 47 leave a rim of 7 pixels.
  r.FillPolygon(std::vector<Vec2>{{88, 96}, {116, 122}, {102, 84}}, rim);
  r.FillCircle(60, 58, 54, rim);
  r.FillPolygon(std::vector<Vec2>{{90, 94}, {110, 114}, {99, 86}}, fill);
  r.FillCircle(60, 58, 47, fill);
  std::vector<Vec2> star;
  // Ten points, 36 degrees apart, alternate between radius 32 and 13, which makes five tips; the
  // first lies at (60, 28).
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + float(i) * kPi / 5;
    const float rad = i % 2 == 0 ? 32.f : 13.f;
    star.push_back({60 + rad * std::cos(a), 60 + rad * std::sin(a)});
  }
  r.FillPolygon(star, style::kGold);
  return p;
}

// ---- Panels ---------------------------------------------------------------------------------------
// The look of the game's tall panels: a sheet from just under the top bar to the bottom edge,
// a header with the title and a round close button.
constexpr Vec2 kPivot{0, 465};
// Relative to the pivot. With the pivot at 465 the sheet's centre lies at -55 on the canvas, so
// its 1380 units reach from 635 down to -745.
constexpr Vec2 kSheetOffset{0, -520};
constexpr Vec2 kSheetSize{830, 1380};
constexpr float kHeader = 124;

// A service screen belongs to the panel it was opened from: when the screen level changes
// under it (the back key closed the settings panel), it closes too rather than stay over the
// floor on its own.
struct ServiceScreen : Behaviour {
  // Written by Open at each showing; the 0 here is only a start value while the panel is still
  // hidden.
  int openedAtLevel = 0;
  void Update(float) override {
    // Compares for inequality, so a step to a deeper level closes the panel just as a step back
    // does.
    if (ClsData::G_LevelMode != openedAtLevel) node->SetActive(false);
  }
};

// The level is stored before the node becomes active, because Update would otherwise compare
// against the level of an earlier showing and close the panel at once. GetOrAdd finds the
// component that Sheet attached.
void Open(Node& panel) {
  panel.GetOrAdd<ServiceScreen>().openedAtLevel = ClsData::G_LevelMode;
  panel.SetActive(true);
}

// Builds pivot, sheet, header and content in that nesting and returns the content, not the pivot.
// Showing and hiding act on the pivot, which carries the plain name; the title and header are
// found later through the suffixes added to it.
Node* Sheet(Scene& scene, const std::string& name, const std::string& closeName, std::function<void()> onClose) {
  Node* pivot = scene.canvas().AddChild(name);
  pivot->position = kPivot;
  pivot->Add<ServiceScreen>();
  Node* sheet = style::Panel(pivot, name + ".sheet", kSheetOffset, kSheetSize, style::kPanel);
  Node* header = style::Panel(sheet, name + ".header", {0, kSheetSize.y / 2 - kHeader / 2}, {kSheetSize.x, kHeader},
                              kChrome);
  header->Get<Image>()->raycastTarget = false;
  Bold(style::Label(header, name + ".title", {-120, 0}, {kSheetSize.x - 330, kHeader - 24}, "", style::kFontTitle,
                    kTextOnDark, HAlign::Left));
  Node* close = style::Button(header, closeName, {kSheetSize.x / 2 - 66, 0}, {100, 100}, style::kCancel, "",
                              std::move(onClose));
  // Half of the button's 100 units, which turns the square into a circle.
  close->Get<Image>()->cornerRadius = 50;
  style::Picture(close, closeName + ".icon", {0, 0}, {52, 52}, IconName(Icon::Close));
  Node* content = sheet->AddChild(name + "Content");
  // Half the header's height down, which centres the content in the space below the header. Its
  // height is 1380 - 124 - 40 = 1216, leaving 20 units free above and below.
  content->position = {0, -kHeader / 2};
  content->size = {kSheetSize.x - 40, kSheetSize.y - kHeader - 40};
  pivot->SetActive(false);
  return content;
}

constexpr float kRowStep = 70, kRowHeight = 64;

void BuildAchievements(Scene& scene) {
  Node* content = Sheet(scene, ServicePanels::kAchievements, "ServicePanels.HideAchievements",
                        &ServicePanels::HideAchievements);
  // How many are unlocked, in the header beside the title.
  Node* header = scene.canvas().FindChild(std::string(ServicePanels::kAchievements) + ".header");
  Bold(style::Label(header, "GamesAchievements.count", {200, 0}, {150, 80}, "", 36, style::kGold, HAlign::Right));
  const float w = content->size.x;
  // Centres the block of rows: 17 rows of 70 take 1190 of the 1216 units, so 13 stay free at each
  // end. The top is then 608 - 13 = 595 and the first row's centre 560.
  const float top = content->size.y / 2 - (content->size.y - kRowStep * GPGSIds::kAchievementCount) / 2;
  for (int k = 0; k < GPGSIds::kAchievementCount; ++k) {
    // ShowAchievements rebuilds the same id from the kind to reach the row's title, desc, state,
    // badge and icon.
    const std::string id = "GamesAchievement." + std::to_string(k);
    Node* row = style::Panel(content, id, {0, top - kRowStep * (float(k) + 0.5f)}, {w, kRowHeight}, Color::Rgb(0xFFFFFF),
                             12);
    row->Get<Image>()->raycastTarget = false;
    Node* badge = style::Panel(row, id + ".badge", {-w / 2 + 40, 0}, {50, 50}, kTextMuted, 25);
    badge->Get<Image>()->raycastTarget = false;
    style::Picture(badge, id + ".icon", {0, 0}, {32, 32}, IconName(Icon::LockBadge));
    // Keeps 80 units for the badge on the left and 170 for the state on the right; of a width of
    // 790 the texts get 540.
    const float textLeft = -w / 2 + 80, textW = w - 80 - 170;
    Bold(style::Label(row, id + ".title", {textLeft + textW / 2, 14}, {textW, 30}, "", 26, kText, HAlign::Left));
    style::Label(row, id + ".desc", {textLeft + textW / 2, -15}, {textW, 28}, "", 22, kTextMuted, HAlign::Left);
    Bold(style::Label(row, id + ".state", {w / 2 - 85, 0}, {150, 40}, "", 24, kTextMuted, HAlign::Right));
  }
}

// Lays out a single score row, whose rank is the fixed text "1", since the board shows just this
// player. The headings, the name and the score stay empty until ShowLeaderboard writes them.
void BuildLeaderboard(Scene& scene) {
  Node* content = Sheet(scene, ServicePanels::kLeaderboard, "ServicePanels.HideLeaderboard",
                        &ServicePanels::HideLeaderboard);
  const float w = content->size.x, top = content->size.y / 2;
  Bold(style::Label(content, "GamesLeaderboard.name", {0, top - 50}, {w - 40, 60}, "", 38, kText));
  style::Label(content, "GamesLeaderboard.note", {0, top - 115}, {w - 40, 60}, "", 24, kTextMuted);
  // Columns: rank, player, score.
  const float rankX = -w / 2 + 70, playerX = -w / 2 + 150, scoreX = w / 2 - 30;
  const float headY = top - 190;
  Node* head = style::Panel(content, "GamesLeaderboard.head", {0, headY}, {w, 56}, kChrome, 12);
  head->Get<Image>()->raycastTarget = false;
  Bold(style::Label(head, "GamesLeaderboard.head.rank", {rankX, 0}, {110, 44}, "", 26, kTextOnDark));
  Bold(style::Label(head, "GamesLeaderboard.head.player", {playerX + 160, 0}, {320, 44}, "", 26, kTextOnDark,
                    HAlign::Left));
  Bold(style::Label(head, "GamesLeaderboard.head.score", {scoreX - 140, 0}, {280, 44}, "", 26, kTextOnDark,
                    HAlign::Right));
  const float rowY = headY - 100;
  Node* row = style::Panel(content, "GamesLeaderboard.row", {0, rowY}, {w, 110}, Color::Rgb(0xFFFFFF), 12);
  row->Get<Image>()->raycastTarget = false;
  Node* medal = style::Panel(row, "GamesLeaderboard.medal", {rankX, 0}, {70, 70}, style::kGold, 35);
  medal->Get<Image>()->raycastTarget = false;
  Bold(style::Label(medal, "GamesLeaderboard.rank", {0, 0}, {60, 60}, "1", 34, Color::Rgb(0x5A3B00)));
  style::Label(row, "GamesLeaderboard.player", {playerX + 160, 0}, {320, 80}, "", 32, kText, HAlign::Left);
  Node* score = Bold(style::Label(row, "GamesLeaderboard.score", {scoreX - 140, 0}, {280, 80}, "", 34, kText,
                                  HAlign::Right));
  // A long amount has to stay on one line in its column.
  score->Get<mk::Text>()->wrap = false;
  // Shares the place of the score row; ShowLeaderboard makes exactly one of the two active.
  style::Label(content, "GamesLeaderboard.empty", {0, rowY}, {w - 40, 80}, "", 30, kTextMuted);
}

void SetText(const std::string& name, const std::string& s) { style::SetText(&Need(name), s); }

}  // namespace

void RegisterServicePictures(PictureRegistry& pictures) {
  pictures.Put("service.bubble", Bubble());
}

void BuildServicePanels(Scene& scene) {
  RegisterIcons(Game::pictures());
  BuildAchievements(scene);
  BuildLeaderboard(scene);
}

std::string ServicePanels::AchievementTitle(int kind) {
  const Achievement& a = Entry(kind);
  switch (a.goal) {
    case Goal::Produce: return Fill(Say(kProduceTitle), ItemName(a.item), "");
    case Goal::Built: return Fill(Say(kBuiltTitle), "", defs::FactoryName(a.factory, Language()));
    case Goal::Earn: return Fill(Say(kEarnTitle), Amount(a.exponent), "");
  }
  // Reached only if the goal holds a value outside the enum, as each of the three cases returns.
  return {};
}

std::string ServicePanels::AchievementCondition(int kind) {
  const Achievement& a = Entry(kind);
  switch (a.goal) {
    // The only template with both markers: the item to produce and the factory it opens, which is
    // not the factory that makes it.
    case Goal::Produce: return Fill(Say(kProduceCond), ItemName(a.item), defs::FactoryName(a.factory, Language()));
    case Goal::Built: return Fill(Say(kBuiltCond), "", defs::FactoryName(a.factory, Language()));
    case Goal::Earn: return Fill(Say(kEarnCond), Amount(a.exponent), "");
  }
  return {};
}

// Rewrites all texts, colours and icons on each call, so a changed language or a newly unlocked
// goal shows at the next opening. The panel is looked up first, so when it is missing nothing has
// been written yet.
void ServicePanels::ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>& unlocked) {
  Guarded("ShowAchievements", [&] {
    Node& panel = Need(kAchievements);
    SetText(std::string(kAchievements) + ".title", Say(kTitleAchievements));
    int count = 0;
    for (int k = 0; k < GPGSIds::kAchievementCount; ++k) {
      const bool on = unlocked[size_t(k)];
      // The flag adds 1 or 0, giving the number in the "3 / 17" style count of the header.
      count += on;
      const std::string id = "GamesAchievement." + std::to_string(k);
      SetText(id + ".title", AchievementTitle(k));
      SetText(id + ".desc", AchievementCondition(k));
      SetText(id + ".state", Say(on ? kUnlocked : kLocked));
      Need(id + ".state").Get<mk::Text>()->color = on ? style::kOk : kTextMuted;
      Need(id + ".badge").Get<Image>()->color = on ? style::kOk : kTextMuted;
      Need(id + ".icon").Get<Image>()->picture = on ? IconName(Icon::Ok) : IconName(Icon::LockBadge);
    }
    SetText("GamesAchievements.count", std::to_string(count) + " / " + std::to_string(GPGSIds::kAchievementCount));
    Open(panel);
  });
}

// The absence of a score is told by the optional, not by its value, so a posted score of 0 still
// shows the row. Text and visibility are both set for the row and the empty note, so nothing
// remains from an earlier call with the other outcome.
void ServicePanels::ShowLeaderboard(const std::string& userName, std::optional<std::int64_t> score) {
  Guarded("ShowLeaderboard", [&] {
    Node& panel = Need(kLeaderboard);
    SetText(std::string(kLeaderboard) + ".title", Say(kTitleLeaderboard));
    SetText("GamesLeaderboard.name", Say(kBoardName));
    SetText("GamesLeaderboard.note", Say(kBoardNote));
    SetText("GamesLeaderboard.head.rank", Say(kRank));
    SetText("GamesLeaderboard.head.player", Say(kPlayer));
    SetText("GamesLeaderboard.head.score", Say(kScore));
    SetText("GamesLeaderboard.player", userName);
    SetText("GamesLeaderboard.score", score ? Decimal(*score).FormatN0() : "");
    SetText("GamesLeaderboard.empty", score ? "" : Say(kNoScore));
    Need("GamesLeaderboard.row").SetActive(score.has_value());
    Need("GamesLeaderboard.empty").SetActive(!score.has_value());
    Open(panel);
  });
}

// Hides the pivot, and with it the sheet below; the texts stay in place until the next showing
// overwrites them.
void ServicePanels::HideAchievements() {
  Guarded("HideAchievements", [] { Need(kAchievements).SetActive(false); });
}

void ServicePanels::HideLeaderboard() {
  Guarded("HideLeaderboard", [] { Need(kLeaderboard).SetActive(false); });
}

}  // namespace mk
