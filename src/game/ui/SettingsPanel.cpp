/*
 * Fills the settings sheet from top to bottom with a sound card, a game card, a restart button and
 * a card of service buttons. Each block starts 16 units below the previous one, so a changed
 * height moves all that follows. The switches, the language list and the restart button call the
 * ClsSetting component that is added to the content node, while the service buttons go to the
 * GameGoogleManager singleton.
 */
#include "game/ui/SettingsPanel.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/services/GameGoogleManager.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsSetting.h"
#include "game/ui/Style.h"
#include "platform/scene.h"

namespace mk {

namespace {

// The language tables have no words for the panel's rows; ours, in en, ko, ja, zh.
enum Word {
  // The order is that of the rows in kWords; a word added here needs its row at the same place.
  kSound, kMusic, kEffects, kGame, kTestMode, kItemPictures, kLanguage, kNextLaunch, kRestart, kService,
  kSignIn, kSignOut, kAchievements, kLeaderboard, kReportScore, kCheckVersion, kWordCount
};
constexpr std::array<std::array<const char*, 4>, kWordCount> kWords = {{
    {"Sound", "사운드", "サウンド", "声音"},
    {"Music", "배경음악", "音楽", "音乐"},
    {"Sound effects", "효과음", "効果音", "音效"},
    {"Game", "게임", "ゲーム", "游戏"},
    {"Test mode", "테스트 모드", "テストモード", "测试模式"},
    {"Item pictures on cells", "셀에 아이템 그림 표시", "セルにアイテムの絵を表示", "在单元格上显示物品图片"},
    {"Language", "언어", "言語", "语言"},
    {"Applies at the next launch", "다음 실행 때 적용됩니다", "次回の起動から反映されます", "下次启动时生效"},
    {"Restart game", "게임 다시 시작", "ゲームをやり直す", "重新开始游戏"},
    {"Games service", "게임 서비스", "ゲームサービス", "游戏服务"},
    {"Sign in", "로그인", "サインイン", "登录"},
    {"Sign out", "로그아웃", "サインアウト", "退出登录"},
    {"Achievements", "업적", "実績", "成就"},
    {"Leaderboard", "리더보드", "ランキング", "排行榜"},
    {"Report score", "점수 보내기", "スコア送信", "提交分数"},
    {"Check version", "버전 확인", "バージョン確認", "检查版本"},
}};

// The texts stay in the language of this launch, as the tables do.
std::string Say(Word w) {
  // A language outside 0 to 3 falls back to column 0, English, instead of indexing past the row.
  const int l = ClsData::G_LangSelect;
  return kWords[size_t(w)][size_t(l >= 0 && l < 4 ? l : 0)];
}

constexpr float kCardW = 750;
constexpr float kPad = 24;
constexpr float kTitleBand = 56;
constexpr float kRowH = 96;
constexpr float kLangRowH = 116;
constexpr Color kCard = Color::Rgb(0xFFFFFF);

// Takes the card's upper edge and turns it into the centre that a node's position means. Children
// are placed from the card's own centre, so its top is at +height / 2 for them.
Node* Card(Node* parent, const std::string& name, float top, float height, const std::string& title) {
  Node* card = style::Panel(parent, name, {0, top - height / 2}, {kCardW, height}, kCard);
  card->Get<Image>()->raycastTarget = false;
  Node* t = style::Label(card, name + ".title", {0, height / 2 - kTitleBand / 2 - 4}, {kCardW - 2 * kPad, 44}, title,
                         style::kFontSmall, style::kTextMuted, HAlign::Left);
  t->Get<Text>()->bold = true;
  return card;
}

// Shifted by half the padding and one padding narrower, so the line runs from -351, where the
// labels start, to the card's right edge at 375.
void Divider(Node* card, const std::string& name, float y) {
  Node* line = style::Panel(card, name, {kPad / 2, y}, {kCardW - kPad, 2}, style::kPanelLine, 0);
  line->Get<Image>()->raycastTarget = false;
}

// A row with its text on the left and a switch on the right.
Toggle& SwitchRow(Node* card, float y, const std::string& name, const std::string& label,
                  std::function<void(bool)> onChange) {
  constexpr Vec2 kSwitch{120, 64};
  // Works inward from the right edge: 375 - 24 - 60 puts the switch at 291. The label then fills
  // the space from -351 to 215, which leaves a gap of 16 before the switch.
  const float switchX = kCardW / 2 - kPad - kSwitch.x / 2;
  const float left = -kCardW / 2 + kPad, right = switchX - kSwitch.x / 2 - 16;
  style::Label(card, name + ".label", {(left + right) / 2, y}, {right - left, kRowH - 16}, label, style::kFontBody,
               style::kText, HAlign::Left);
  Node* n = card->AddChild(name);
  n->position = {switchX, y};
  n->size = kSwitch;
  Toggle& t = n->Add<Toggle>();
  t.onValueChanged = std::move(onChange);
  return t;
}

// An open list would take the next tap even after its panel slid away (the back key closes
// the panel without a tap): it closes when its box leaves the screen.
struct CloseListOffScreen : Behaviour {
  void Update(float) override {
    // Acts only on an open list, so the position is not looked up in the usual closed state.
    Dropdown* d = node->Get<Dropdown>();
    if (!d || !d->expanded) return;
    const Vec2 at = node->WorldPosition();
    // The canvas origin is its centre, so the box counts as gone once its middle passes half the
    // width or height.
    if (std::fabs(at.x) > kCanvasWidth / 2 || std::fabs(at.y) > kCanvasHeight / 2) d->expanded = false;
  }
};

}  // namespace

void BuildSettingsPanel(Scene& scene) {
  Node* content = scene.canvas().FindChild(std::string(defs::node::kSettingsSheet) + defs::node::kContentSuffix);
  if (!content) return;
  // The callbacks below hold this raw pointer, so the component must live as long as the controls
  // that call it.
  ClsSetting* setting = &content->Add<ClsSetting>();
  const float top = content->size.y / 2 - 12;

  // Sound.
  const float soundH = kTitleBand + 2 * kRowH + 8;
  Node* sound = Card(content, "pan0202Set.sound", top, soundH, Say(kSound));
  float y = soundH / 2 - kTitleBand - kRowH / 2;
  SwitchRow(sound, y, "toggleBGM", Say(kMusic), [setting](bool v) { setting->BGMToggle(v); });
  Divider(sound, "pan0202Set.sound.line", y - kRowH / 2);
  SwitchRow(sound, y - kRowH, "toggleEffect", Say(kEffects), [setting](bool v) { setting->SoundEffToggle(v); });

  // Game: test mode, item pictures, language.
  const float gameTop = top - soundH - 16;
  const float gameH = kTitleBand + 2 * kRowH + kLangRowH + 8;
  Node* game = Card(content, "pan0202Set.game", gameTop, gameH, Say(kGame));
  y = gameH / 2 - kTitleBand - kRowH / 2;
  SwitchRow(game, y, "toggleTest", Say(kTestMode), [setting](bool v) { setting->TestModeToggle(v); });
  Divider(game, "pan0202Set.game.line1", y - kRowH / 2);
  SwitchRow(game, y - kRowH, "toggleItemShow", Say(kItemPictures), [setting](bool v) { setting->ItemShowToggle(v); });
  Divider(game, "pan0202Set.game.line2", y - kRowH * 1.5f);
  {
    // The language row is taller than the switch rows, so its centre is measured from the divider
    // above it: with y = 82 the line is at -62 and the row at -120.
    const float rowY = y - kRowH * 1.5f - kLangRowH / 2;
    constexpr Vec2 kBox{280, 76};
    const float boxX = kCardW / 2 - kPad - kBox.x / 2;
    const float left = -kCardW / 2 + kPad, right = boxX - kBox.x / 2 - 16;
    style::Label(game, "dropLang.label", {(left + right) / 2, rowY + 22}, {right - left, 50}, Say(kLanguage),
                 style::kFontBody, style::kText, HAlign::Left);
    style::Label(game, "dropLang.note", {(left + right) / 2, rowY - 26}, {right - left, 36}, Say(kNextLaunch), 22,
                 style::kTextMuted, HAlign::Left);
    Node* n = game->AddChild("dropLang");
    n->position = {boxX, rowY};
    n->size = kBox;
    Dropdown& d = n->Add<Dropdown>();
    // Each language in its own words, so a player who cannot read the current one finds theirs.
    d.options = {"English", "한국어", "日本語", "中文"};
    // Passes on the position in the options, which stand in the same order as the columns of
    // kWords.
    d.onValueChanged = [setting](int v) { setting->LangSelect(v); };
    n->Add<CloseListOffScreen>();
  }

  // Restart.
  const float restartTop = gameTop - gameH - 16;
  style::Button(content, "ClsSetting.GameRestart", {0, restartTop - style::kButtonHeight / 2},
                {kCardW, style::kButtonHeight}, style::kCancel, Say(kRestart), [setting] { setting->GameRestart(); });

  // Games service.
  const float serviceTop = restartTop - style::kButtonHeight - 16;
  constexpr float kButtonH = 84, kGap = 12;
  const float serviceH = kTitleBand + 2 * kButtonH + kGap + 16;
  Node* service = Card(content, "pan0202Set.service", serviceTop, serviceH, Say(kService));
  // A plain function pointer is enough because the lambdas in the table capture nothing; they get
  // the manager as an argument when pressed.
  struct Entry {
    const char* name;
    Word caption;
    void (*call)(GameGoogleManager&);
  };
  const Entry entries[] = {
      {"Test.btnTestClick", kSignIn, [](GameGoogleManager& g) { g.SignIn(); }},
      {"Test.btnTestClick0", kSignOut, [](GameGoogleManager& g) { g.SignOut(); }},
      {"Test.btnTestClick2", kAchievements, [](GameGoogleManager& g) { g.ShowAchievementUI(); }},
      {"Test.btnTestClick3", kLeaderboard,
       [](GameGoogleManager& g) {
         // The score is reported before the board is requested, so the newest one is already
         // handed over when the board opens.
         g.ReportScore();
         g.ShowLeaderboardUI();
       }},
      {"Test.btnTestClick5", kReportScore, [](GameGoogleManager& g) { g.ReportScore(); }},
      {"Test.btnTestClick7", kCheckVersion, [](GameGoogleManager& g) { g.VersionCheck(); }},
  };
  // Three buttons and two gaps fill the padded width: (750 - 48 - 24) / 3 = 226.
  const float buttonW = (kCardW - 2 * kPad - 2 * kGap) / 3;
  const float firstRow = serviceH / 2 - kTitleBand - kButtonH / 2;
  for (size_t i = 0; i < std::size(entries); ++i) {
    // Columns lie at -238, 0 and 238. Entry 4 has i % 3 = 1 and i / 3 = 1, so it takes the middle
    // of the second row.
    const float x = (float(i % 3) - 1) * (buttonW + kGap);
    const float by = firstRow - float(i / 3) * (kButtonH + kGap);
    // The table is local to this function, so the callback keeps its own copy of the pointer, not
    // a reference into the table.
    auto call = entries[i].call;
    style::Button(service, entries[i].name, {x, by}, {buttonW, kButtonH}, style::kAccent, Say(entries[i].caption),
                  [call] {
                    // Looked up at each press, so a manager created after the panel still works,
                    // and a press without one does nothing.
                    if (GameGoogleManager::instance) call(*GameGoogleManager::instance);
                  },
                  style::kFontSmall);
  }
}

}  // namespace mk
