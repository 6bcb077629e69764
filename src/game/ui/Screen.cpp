/*
 * Builds the main screen's node tree once, as a frame that other code fills, moves and answers.
 * BuildScreen runs the builders in stacking order, and these share a few helpers that turn a
 * parent node, a position and a caption into panels, buttons and pages. Node names are the
 * contract: contents, popup messages and the refund price are reached by name, so a renamed node
 * is lost to its users. Sliding panels hang on a bare pivot parked off screen, while the mode bars
 * and the credits are switched by their active flag. Taps go out through callbacks to ClsBtnClick,
 * ClsClick, PopupManager or the restart hook, and captions are taken in the language selected
 * while building.
 */
#include "game/ui/Screen.h"

#include <array>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/defs/TextIds.h"
#include "game/state/ClsData.h"
#include "game/state/LangText.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"
#include "platform/scene.h"

namespace mk {

namespace {

using style::kChrome;
using style::kChromeLight;
using style::kPanel;
using style::kText;
using style::kTextOnDark;

// ---- Captions ---------------------------------------------------------------------------------
// The language tables have no words for these; our own, one per language (en, ko, ja, zh).
enum CaptionId { kBuild, kRotate, kDelete, kResearch, kHelp, kSettings, kBoost, kUpgrade, kCredits, kCaptionCount };
// Rows follow the order of CaptionId and columns the language index, so a new caption needs its
// enum entry and its row at the same place. A row left out at the end would still compile and hold
// null pointers, which Caption would turn into a std::string, and that is undefined.
constexpr std::array<std::array<const char*, 4>, kCaptionCount> kCaptions = {{
    {"Build", "건설", "建設", "建造"},
    {"Rotate", "회전", "回転", "旋转"},
    {"Delete", "삭제", "削除", "删除"},
    {"Research", "연구", "研究", "研究"},
    {"Help", "도움말", "ヘルプ", "帮助"},
    {"Settings", "설정", "設定", "设置"},
    {"Boost", "부스트", "ブースト", "加速"},
    {"Upgrade", "강화", "強化", "升级"},
    {"Credits", "크레딧", "クレジット", "鸣谢"},
}};

// An index outside 0 to 3 falls back to 0, English, which keeps the column lookup in Caption
// within the table.
int Language() {
  const int l = ClsData::G_LangSelect;
  return l >= 0 && l < 4 ? l : 0;
}
// The word is looked up at the moment of the call. The builders put the result into labels, so a
// later change of language does not reach a label already built.
std::string Caption(CaptionId id) { return kCaptions[size_t(id)][size_t(Language())]; }
// ---- Builders -----------------------------------------------------------------------------------

// A node that only places its children: the panel switch moves it, its children are the look.
Node* Pivot(Node* parent, const std::string& name, Vec2 pos) {
  // Only the position is set. Children are placed relative to this point, so moving the pivot
  // carries the whole panel with it.
  Node* n = parent->AddChild(name);
  n->position = pos;
  return n;
}

// The call of one ClsBtnClick handler, made when tapped (the handler object comes later).
std::function<void()> Manager(void (PopupManager::*h)()) {
  // Captures just the PopupManager method and reads the instance at each tap. The screen can
  // therefore be built before the manager exists, and a tap without one does nothing.
  return [h] {
    if (PopupManager::instance) (PopupManager::instance->*h)();
  };
}

// A round button with only a picture: close (X) on panel headers.
Node* IconButton(Node* parent, const std::string& name, Vec2 pos, float size, Color color, const std::string& icon,
                 std::function<void()> onClick) {
  // The button is square, so a corner radius of half its side makes it a circle.
  Node* b = style::Button(parent, name, pos, {size, size}, color, "", std::move(onClick));
  b->Get<Image>()->cornerRadius = size / 2;
  style::Picture(b, name + ".icon", {0, 0}, {size * 0.52f, size * 0.52f}, icon);
  return b;
}

// A wide button with a picture on the left of its caption.
Node* ActionButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color, const std::string& icon,
                   const std::string& caption, std::function<void()> onClick) {
  // The button is made with an empty caption of its own; picture and words are added as children,
  // so that both can be placed side by side.
  Node* b = style::Button(parent, name, pos, size, color, "", std::move(onClick));
  // Without a caption the picture moves to the middle and grows a little, from 0.46 to 0.5 of the
  // height. The close buttons of the common popups use this.
  if (caption.empty()) {
    style::Picture(b, name + ".icon", {0, 0}, {size.y * 0.5f, size.y * 0.5f}, icon);
    return b;
  }
  // The 40 is a margin of 16 at each end plus a gap of 8 between picture and words. For a 270 x
  // 116 button the picture is 53.36 wide and starts at -119, the words start at -57.64 and are
  // 176.64 wide, so they end at 119, 16 short of the right edge.
  const float iconSize = size.y * 0.46f;
  const float textW = size.x - iconSize - 40;
  const float left = -size.x / 2 + 16;
  style::Picture(b, name + ".icon", {left + iconSize / 2, 0}, {iconSize, iconSize}, icon);
  Bold(style::Label(b, name + ".caption", {left + iconSize + 8 + textW / 2, 0}, {textW, size.y - 16}, caption,
                    style::kFontTitle, kTextOnDark));
  return b;
}

// The bottom menu's big buttons: a picture over a caption.
void MenuButton(Node* bar, const std::string& name, float x, const std::string& icon, const std::string& caption,
                std::function<void()> onClick) {
  // The button sits 4 above the bar's middle: in the 166 high bar its 146 leave 14 free below and
  // 6 above.
  Node* b = style::Button(bar, name, {x, 4}, {134, 146}, kChromeLight, "", std::move(onClick));
  style::Picture(b, name + ".icon", {0, 20}, {80, 80}, icon);
  Bold(style::Label(b, name + ".caption", {0, -48}, {128, 40}, caption, 26, kTextOnDark));
}

// A full-canvas shade that takes the touches behind a popup.
void Shade(Node* popup, const std::string& name) {
  // Must be added before the popup's card, since later siblings lie on top. As a child of the
  // popup it moves and hides with it, and so blocks touches only while the popup is there.
  style::Panel(popup, name + ".shade", {0, 0}, {900, 1700}, style::kShade, 0);
}

// A tall panel under the top bar: a header with its title and close button over a content area.
// Returns the content area.
Node* Sheet(Node* pivot, Vec2 offset, Vec2 size, const std::string& title, const std::string& closeName,
            std::function<void()> onClose) {
  // Every part takes its name from the pivot, so two sheets need pivots with different names.
  const std::string& name = pivot->name;
  Node* sheet = style::Panel(pivot, name + ".sheet", offset, size, kPanel);
  constexpr float kHeader = 124;
  Node* header = style::Panel(sheet, name + ".header", {0, size.y / 2 - kHeader / 2}, {size.x, kHeader}, kChrome);
  // The header is decoration and takes no touches itself; the close button on it still does.
  header->Get<Image>()->raycastTarget = false;
  // The title starts 45 from the left edge and ends 145 from the right one. The close button
  // begins 116 from the right edge, which leaves 29 between them at any sheet width.
  Bold(style::Label(header, name + ".title", {-50, 0}, {size.x - 190, kHeader - 24}, title, style::kFontTitle,
                    kTextOnDark, HAlign::Left));
  IconButton(header, closeName, {size.x / 2 - 66, 0}, 100, style::kCancel, IconName(Icon::Close), std::move(onClose));
  // The owners of the contents find this node by its name: the research list, for one, is built
  // into the content node of its sheet.
  Node* content = sheet->AddChild(name + defs::node::kContentSuffix);
  // Shifting the middle down by half the header centres the area in what is left below it, with a
  // margin of 20 on each side. An 830 x 1380 sheet gets a content area of 790 x 1216, from 546
  // down to -670, under a header that ends at 566.
  content->position = {0, -kHeader / 2};
  content->size = {size.x - 40, size.y - kHeader - 40};
  return content;
}

// ---- Pieces of the screen -------------------------------------------------------------------------

void BuildBottomMenu(Node& canvas) {
  Node* bar = style::Panel(&canvas, defs::node::kMenuBar, {0, -687}, {kCanvasWidth, 166}, kChrome, 0);
  struct Entry {
    const char* name;
    const char* icon;
    std::string caption;
    std::function<void()> onClick;
  };
  // The order here is the order on the bar from left to right.
  const Entry entries[] = {
      {"ClsBtnClick.PopupBaseCellList", IconName(Icon::Build), Caption(kBuild), Handler(&ClsBtnClick::PopupBaseCellList)},
      {"ClsBtnClick.Popuppan02040002Click", IconName(Icon::Rotate), Caption(kRotate),
       Handler(&ClsBtnClick::Popuppan02040002Click)},
      {"ClsBtnClick.Popuppan02040003Click", IconName(Icon::Delete), Caption(kDelete),
       Handler(&ClsBtnClick::Popuppan02040003Click)},
      {"ClsBtnClick.Popuppan02040001Click", IconName(Icon::Factory), Lang(text::kFactory),
       Handler(&ClsBtnClick::Popuppan02040001Click)},
      {"ClsBtnClick.Popuppan02040004Click", IconName(Icon::Research), Caption(kResearch),
       Handler(&ClsBtnClick::Popuppan02040004Click)},
      {"ClsBtnClick.Btn02040006Click", IconName(Icon::Info), Caption(kHelp), Handler(&ClsBtnClick::Btn02040006Click)},
  };
  // The step follows the number of entries, but the buttons keep their fixed width of 134, so more
  // entries bring them closer together until they overlap.
  const float step = kCanvasWidth / float(std::size(entries));
  for (size_t i = 0; i < std::size(entries); ++i) {
    // Each button is centred in its own step. With six entries the third and fourth stand half a
    // step left and right of the middle.
    const float x = -kCanvasWidth / 2 + step * (float(i) + 0.5f);
    MenuButton(bar, entries[i].name, x, entries[i].icon, entries[i].caption, entries[i].onClick);
  }
  // The bar's top edge is at -687 + 83 = -604, and the 6 high line around -601 starts exactly
  // there. It is a sibling of the bar, not a child, so hiding or moving the bar leaves the line
  // where it is.
  Node* line = style::Panel(&canvas, defs::node::kMenuLine, {0, -601}, {kCanvasWidth, 6}, style::kGold, 0);
  line->Get<Image>()->raycastTarget = false;
}

// A bar along the bottom edge for a floor mode, with a coloured edge on top.
Node* ModeBar(Node& canvas, const std::string& name, float height, Color edge) {
  // The middle lies half the bar's height above the canvas's lower edge, so a bar of any height
  // stands on that edge. The 8 high line is flush with the top: in a 220 high bar it runs from 102
  // to 110.
  Node* bar = style::Panel(&canvas, name, {0, -kCanvasHeight / 2 + height / 2}, {kCanvasWidth, height}, kChrome, 0);
  Node* line = style::Panel(bar, name + ".line", {0, height / 2 - 4}, {kCanvasWidth, 8}, edge, 0);
  line->Get<Image>()->raycastTarget = false;
  // The bar starts hidden, and the callers add their children to it in that state.
  bar->SetActive(false);
  return bar;
}

// Places the picture above and the word below one point: the picture ends 20 under it and the word
// begins 28 under it.
void ModeBadge(Node* bar, const std::string& name, Vec2 pos, const std::string& icon, const std::string& caption) {
  style::Picture(bar, name + ".icon", {pos.x, pos.y + 22}, {84, 84}, icon);
  Bold(style::Label(bar, name + ".mode", {pos.x, pos.y - 48}, {150, 40}, caption, 26, kTextOnDark));
}

void BuildRotateBar(Node& canvas) {
  Node* bar = ModeBar(canvas, defs::node::kTurnBadge, 220, Color::Rgb(0x7CC4FF));
  ModeBadge(bar, defs::node::kTurnBadge, {-338, -4}, IconName(Icon::Rotate), Caption(kRotate));
  // The hint fills the room between badge and button: it runs from -250 to 170, the badge's word
  // ends at -263 and the button begins at 205.
  style::Label(bar, "Text02040002", {-40, -4}, {420, 170}, Lang(text::kTapCellToTurn), style::kFontBody, kTextOnDark,
               HAlign::Left);
  // This bar has a single button. It looks like an OK, yet it calls the cancel handler.
  ActionButton(bar, "ClsBtnClick.Popuppan02040002CancelClick", {305, -4}, {200, 120}, style::kOk, IconName(Icon::Ok), "OK",
               Handler(&ClsBtnClick::Popuppan02040002CancelClick));
}

void BuildDeleteBar(Node& canvas) {
  // Taller than the rotate bar because it has two rows: the hint around 64, and the refund with
  // the two buttons around -66.
  Node* bar = ModeBar(canvas, defs::node::kDeleteBadge, 270, style::kCancel);
  style::Picture(bar, "pan02040003.icon", {-338, 64}, {84, 84}, IconName(Icon::Delete));
  style::Label(bar, "Text02040003", {60, 64}, {620, 100}, Lang(text::kTapCellToDelete), style::kFontBody, kTextOnDark,
               HAlign::Left);
  // The refund of the marked cells: "+ $ 2,100".
  Node* refund = style::Panel(bar, "pan02040003.refund", {-160, -66}, {470, 104}, kChromeLight);
  refund->Get<Image>()->raycastTarget = false;
  Bold(style::Label(refund, "pan02040003.plus", {-200, 0}, {40, 80}, "+", 44, style::kGold));
  Node* coin = style::Panel(refund, "pan02040003.coin", {-150, 0}, {52, 52}, style::kGold, 26);
  coin->Get<Image>()->raycastTarget = false;
  Bold(style::Label(coin, "pan02040003.coinSign", {0, 0}, {52, 52}, "$", 36, Color::Rgb(0x5A3B00)));
  Node* price =
      Bold(style::Label(refund, defs::node::kRefundPrice, {50, 0}, {320, 84}, "0", 44, style::kGold, HAlign::Left));
  // A long amount must stay on one line, since the strip has height for just one.
  price->Get<Text>()->wrap = false;
  // Cancel and OK have separate handlers here, unlike on the rotate bar. The refund strip ends at
  // 75, this button covers 94 to 206 and the OK begins at 231.
  IconButton(bar, "ClsBtnClick.Popuppan02040003CancelClick", {150, -66}, 112, style::kCancel, IconName(Icon::Close),
             Handler(&ClsBtnClick::Popuppan02040003CancelClick));
  ActionButton(bar, "ClsBtnClick.Popuppan02040003OKClick", {316, -66}, {170, 112}, style::kOk, IconName(Icon::Ok), "OK",
               Handler(&ClsBtnClick::Popuppan02040003OKClick));
}

// Sheets slide in at (0, 465): the sheet hangs below that point from just under the top bar
// to the bottom edge.
constexpr Vec2 kSheetOffset{0, -520};
// With the pivot at 465 the sheet's middle is at 465 - 520 = -55, so it reaches from 635 down to
// -745.
constexpr Vec2 kSheetSize{830, 1380};

Node* TallPanel(Node& canvas, const std::string& name, const std::string& title, const std::string& closeName,
                std::function<void()> onClose) {
  // The parked pivot already has the height of its open place, so it differs from kSheetAt only in
  // x.
  Node* pivot = Pivot(&canvas, name, {screen::kOffX, screen::kSheetAt.y});
  return Sheet(pivot, kSheetOffset, kSheetSize, title, closeName, std::move(onClose));
}

// Builds a button name, not a call. Several sheets close through the same PopupManager method, and
// the panel's name at the end keeps their buttons apart.
std::string BackToFloor(const std::string& panel) {
  return "PopupManager.PopManagerPopuppan02040004CancelClick." + panel;
}

// The panels' contents come from their owners (factory list, research), built into
// "<panel>Content" after the screen.
void BuildFactoryList(Node& canvas) {
  TallPanel(canvas, defs::node::kFactorySheet, Lang(text::kFactory), "ClsBtnClick.Popuppan02040001CancelClick",
            Handler(&ClsBtnClick::Popuppan02040001CancelClick));
}

void BuildResearch(Node& canvas) {
  TallPanel(canvas, defs::node::kResearchSheet, Caption(kResearch), "ClsBtnClick.Popuppan02040004CancelClick",
            Handler(&ClsBtnClick::Popuppan02040004CancelClick));
}

void BuildSettings(Node& canvas) {
  Node* content =
      TallPanel(canvas, defs::node::kSettingsSheet, Caption(kSettings), BackToFloor(defs::node::kSettingsSheet),
                Manager(&PopupManager::PopManagerPopuppan02040004CancelClick));
  // Placed from the lower edge of the content area: with a height of 1216 the middle is at -608 +
  // 70 = -538, which leaves 15 under the button. The tap is a lambda because Manager only takes
  // methods without arguments.
  ActionButton(content, "PopupManager.pan02Setposition.27", {0, -content->size.y / 2 + 70}, {420, 110},
               style::kAccent, IconName(Icon::InfoDark), Caption(kCredits), [] {
                 if (PopupManager::instance) PopupManager::instance->pan02Setposition(defs::kPanCredits, true);
               });
}

// The boost and upgrade panels hang below (0, 700), under the row of boost buttons, and leave
// the bottom menu free.
constexpr Vec2 kCardOffset{0, -650};
// With the pivot at 700 the card's middle is at 50 and it reaches from 550 to -450, well above the
// menu's line, whose top is at -598.
constexpr Vec2 kCardSize{800, 1000};
// A page's look, relative to the panel's own point.
constexpr Vec2 kPageOffset{0, -730};
// The page's middle lies 80 below the card's. Measured from the card's middle it runs from 320 to
// -480, which leaves 56 under the header and 20 above the card's lower edge.
constexpr Vec2 kPageSize{750, 800};

// The boost and upgrade cards close through one handler; their close buttons differ only in the
// end of their names.
std::function<void()> CloseMoneyPanels() { return Handler(&ClsBtnClick::BtnMoneyCancel); }

// A page of the boost or upgrade panel: an optional title, its description, and room below
// for what the page offers.
void Page(Node* pageNode, Vec2 offset, const std::string& titleName, const std::string& title,
          const std::string& descName, const std::string& desc) {
  Node* page = style::Panel(pageNode, pageNode->name + ".page", offset, kPageSize, Color::Rgb(0xFFFFFF));
  // This is the upper limit of what is still free, and it moves down as parts are placed. It
  // starts at 370, and a title takes 90 of it.
  float top = kPageSize.y / 2 - 30;
  if (!titleName.empty()) {
    Bold(style::Label(page, titleName, {0, top - 40}, {kPageSize.x - 60, 70}, title, style::kFontTitle, kText));
    top -= 90;
  }
  style::Label(page, descName, {0, top - 90}, {kPageSize.x - 60, 170}, desc, 34, kText);
  Node* content = page->AddChild(pageNode->name + "Content");
  // With a title the free height starts at 280 and the content runs from 80 to -370, so it is 450
  // high. Without one it starts at 370 and the content runs from 170 to -370, 540 high.
  const float contentTop = top - 200, bottom = -kPageSize.y / 2 + 30;
  content->position = {0, (contentTop + bottom) / 2};
  content->size = {kPageSize.x - 60, contentTop - bottom};
}

void BuildMoney(Node& canvas) {
  Node* pivot = Pivot(&canvas, defs::node::kMoneyCard, {screen::kOffX, screen::kCardAt.y});
  Sheet(pivot, kCardOffset, kCardSize, Caption(kBoost), "ClsBtnClick.BtnMoneyCancel.pan0202Money", CloseMoneyPanels());
  const char* descNames[] = {"AdBoosterdesc", "DoubeAddesc", "DoubeSpeedAddesc"};
  // The first is written with the amount it pays.
  const int descEntries[] = {-1, text::kAdDoublesIncomeFor3Hours, text::kAdDoublesSpeedFor3Hours};
  for (int k = 0; k < 3; ++k) {
    // The pages are told apart by place, not by the active flag: the first starts in view and the
    // other two start away. They hang on the pivot beside the sheet, not in its content area, and
    // lie over it because they are added later.
    const Vec2 at = k == 0 ? screen::kMoneyPageAt : screen::kMoneyPageAway;
    Node* page = Pivot(pivot, "PanMoney0" + std::to_string(k + 1), at);
    // The page's look sits so that a page at (-280, 0) is centred on the panel.
    Page(page, kPageOffset - screen::kMoneyPageAt, "", "", descNames[k], Lang(descEntries[k]));
  }
}

void BuildUpgrade(Node& canvas) {
  Node* pivot = Pivot(&canvas, defs::node::kUpgradeCard, {screen::kOffX, screen::kCardAt.y});
  Sheet(pivot, kCardOffset, kCardSize, Caption(kUpgrade), "ClsBtnClick.BtnMoneyCancel.pan0202UP", CloseMoneyPanels());
  for (int k = 1; k <= 2; ++k) {
    const std::string id = "0" + std::to_string(k);
    // Both pages stand at the same point, so only one may be active at a time or the second would
    // cover the first.
    Node* pageNode = Pivot(pivot, defs::node::kUpgradeCard + id, {0, 0});
    Page(pageNode, kPageOffset, "TxtUP" + id + "Title",
         Lang(k == 1 ? text::kUpgradeIdleTitle : text::kUpgradeSalesTitle), "TxtUP" + id + "Desc",
         Lang(k == 1 ? text::kUpgradeIdleDesc : text::kUpgradeSalesDesc));
    // The first page is the one shown until something switches them.
    pageNode->SetActive(k == 1);
  }
}

void BuildTallSpares(Node& canvas) {
  // Panel 5 has no content of its own yet; panel 6 carries the help pages.
  TallPanel(canvas, defs::node::kBlankSheet, "", BackToFloor(defs::node::kBlankSheet),
            Manager(&PopupManager::PopManagerPopuppan02040004CancelClick));
  // Closes through the same PopupManager method as the settings sheet.
  TallPanel(canvas, defs::node::kHelpSheet, Caption(kHelp), BackToFloor(defs::node::kHelpSheet),
            Manager(&PopupManager::PopManagerPopuppan02040004CancelClick));
}

// Shown as it stands in every language; only the title above it is translated. The line breaks are
// part of the layout.
constexpr const char* kCreditsText =
    "MEKANOVA\n\n"
    "Noto Sans CJK\nSIL Open Font License 1.1\n\n"
    "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer\nzlib License\n\n"
    "OpenSSL\nApache License 2.0\n\n"
    "libcurl\ncurl License";

void BuildCredits(Node& canvas) {
  // Stands at its final place from the start and is hidden by its active flag, unlike the sheets,
  // which wait off screen.
  Node* pan = Pivot(&canvas, defs::node::kCredits, {0, 0});
  Shade(pan, defs::node::kCredits);
  Node* card = style::Panel(pan, "PanLisenceCredit.card", {0, -20}, {760, 1000}, kPanel);
  // Repeats the measures of a Sheet header by hand: the middle is at 500 - 62 = 438, and the close
  // button at 380 - 66 = 314.
  Node* header = style::Panel(card, "PanLisenceCredit.header", {0, 438}, {760, 124}, kChrome);
  header->Get<Image>()->raycastTarget = false;
  Bold(style::Label(header, "PanLisenceCredit.title", {-50, 0}, {570, 100}, Caption(kCredits), style::kFontTitle,
                    kTextOnDark, HAlign::Left));
  IconButton(header, "PanLisenceCredit.close", {314, 0}, 100, style::kCancel, IconName(Icon::Close), [] {
    if (PopupManager::instance) PopupManager::instance->pan02Setposition(defs::kPanCredits, false);
  });
  style::Label(card, "PanLisenceCredit.text", {0, -60}, {680, 820}, kCreditsText, style::kFontBody, kText);
  pan->SetActive(false);
}

// One common popup: a shade, a card with its message, and a row of two buttons.
struct PopupButton {
  std::string name;
  Color color;
  std::string icon;
  // Empty for a button that shows only its picture.
  std::string caption;
  std::function<void()> onClick;
};

Node* CommonPopup(Node& canvas, const std::string& name, const std::string& textName, const PopupButton& left,
                  const PopupButton& right, const std::string& leftHolder = "") {
  // The popup waits at its closed place with its shade, so the shade comes into view only together
  // with the card.
  Node* pop = Pivot(&canvas, name, screen::kPopupClosed);
  Shade(pop, name);
  Node* card = style::Panel(pop, name + ".card", {0, 0}, {740, 540}, kPanel);
  Node* band = style::Panel(card, name + ".band", {0, 250}, {690, 10}, style::kGold, 5);
  band->Get<Image>()->raycastTarget = false;
  // Left empty here; the message is put in through the label's name.
  style::Label(card, textName, {0, 80}, {660, 300}, "", 36, kText);
  Node* leftParent = card;
  // The holder sits at the card's middle, so the button's coordinates mean the same with or
  // without it. Hiding the holder takes away the left button alone.
  if (!leftHolder.empty()) leftParent = Pivot(card, leftHolder, {0, 0});
  const Vec2 size{270, 116};
  ActionButton(leftParent, left.name, {-screen::kPopupOkX, -172}, size, left.color, left.icon, left.caption,
               left.onClick);
  ActionButton(card, right.name, {screen::kPopupOkX, -172}, size, right.color, right.icon, right.caption,
               right.onClick);
  return pop;
}

// The common popups lie over every panel, the start panel too: an update notice can come
// before the player has started. Raised once everything is built.
struct PopupsOnTop : Behaviour {
  void Start() override {
    Node& canvas = node->scene()->canvas();
    // Each one raised goes above the one before, so the third popup ends on top. A node found
    // deeper in the tree is left alone, as raising it would only reorder it within its own parent.
    // The store row raises the same three names in the same order after the sale popup, so they
    // stay above it whichever runs last.
    for (const char* name : {"imgPopupCom01", "imgPopupCom02", "imgPopupCom03"})
      if (Node* n = canvas.FindChild(name); n && n->parent() == &canvas) n->SetAsLastSibling();
  }
};

void BuildCommonPopups(Node& canvas) {
  // The number at the end of the name keeps the buttons that share PopupMessageClick apart.
  const PopupButton close1{"ClsClick.PopupMessageClick.1", style::kCancel, IconName(Icon::Close), "",
                           &ClsClick::PopupMessageClick};
  const PopupButton ok1{"ClsClick.PopupCom01OKClick", style::kOk, IconName(Icon::Ok), "OK",
                        &ClsClick::PopupCom01OKClick};
  Node* pop1 = CommonPopup(canvas, "imgPopupCom01", "txtPopupCom01", close1, ok1, "imgPopupCom01Cancel");
  // One such behaviour raises all three popups, so the other two carry none.
  pop1->Add<PopupsOnTop>();

  const PopupButton boost{"ClsClick.PopupBoostClick", Color::Rgb(0xD99A1E), IconName(Icon::Boost), Caption(kBoost),
                          &ClsClick::PopupBoostClick};
  // The OK here does the same as the close buttons of the other two popups: it calls
  // PopupMessageClick.
  const PopupButton ok2{"ClsClick.PopupMessageClick.2", style::kOk, IconName(Icon::Ok), "OK",
                        &ClsClick::PopupMessageClick};
  CommonPopup(canvas, "imgPopupCom02", "txtPopupCom02", boost, ok2);

  const PopupButton close3{"ClsClick.PopupMessageClick.3", style::kCancel, IconName(Icon::Close), "",
                           &ClsClick::PopupMessageClick};
  // The hook is read at the tap, so it may be set after the screen is built.
  const PopupButton restart{"FactoryBtn.GameRestartClick", style::kOk, IconName(Icon::Ok), "OK", [] {
                              if (ScreenHooks::onRestart) ScreenHooks::onRestart();
                            }};
  CommonPopup(canvas, "imgPopupCom03", "txtPopupCom03", close3, restart);
}

}  // namespace

// Must run before the builders that look up their panels by name. Call it once per scene: a second
// call would add every node again under the same names.
void BuildScreen(Scene& scene) {
  Node& canvas = scene.canvas();
  // Bottom first, then the panels that slide over it, then what lies over everything.
  BuildBottomMenu(canvas);
  BuildRotateBar(canvas);
  BuildDeleteBar(canvas);
  BuildFactoryList(canvas);
  BuildResearch(canvas);
  BuildTallSpares(canvas);
  BuildUpgrade(canvas);
  BuildMoney(canvas);
  BuildSettings(canvas);
  BuildCredits(canvas);
  BuildCommonPopups(canvas);
}

}  // namespace mk
