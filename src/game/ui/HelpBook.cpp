/*
 * Builds the four help pages with their number buttons and fits them to the node the book hangs
 * in. BuildHelpBook makes the nodes with provisional sizes; FitHelpBook then reads the parent's
 * size and sets the real ones, so it has to run again after the book moves or its parent changes
 * size. FitHelpBook finds the nodes by name and the page layout counts on the order of children,
 * so building and fitting must change together. EnsureHelpPageSlot supplies the second place where
 * the book can hang.
 */
#include "game/ui/HelpBook.h"

#include <algorithm>
#include <string>

#include "game/ui/ClsInfoHelp.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"

namespace mk {

namespace {

constexpr float kContentWidth = ClsInfoHelp::kPageWidth;  // one page, before the book is fitted

// Title and prefix are node names, not texts to show; count is the number of items, numbered from
// 01.
struct HelpPageDef {
  const char* title;
  const char* itemPrefix;
  int count;
};
constexpr HelpPageDef kHelpPages[ClsInfoHelp::kHelpPages] = {
    {"TxtHtP01Title", "TxtHtP01", 11},
    {"TxtHtP02Title", "TxtHtP02", 6},
    {"TxtHtP03Title", "TxtHtP03", 5},
    {"TxtHtP04Title", "TxtHtP04", 5},
};
// The first page explains the screen's parts: each line gets the picture of what it explains.
constexpr Icon kPage1Icons[11] = {Icon::CoinGlyph,   Icon::InfoGlyph,     Icon::DoubleGlyph, Icon::AdGlyph,
                                  Icon::GridGlyph,   Icon::BuildGlyph,    Icon::RotateGlyph, Icon::DeleteGlyph,
                                  Icon::SettingsGlyph, Icon::ResearchGlyph, Icon::MoveGlyph};

// Item names need two digits: 7 gives "07", 11 gives "11".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr float kPageButtonsH = 88;
constexpr float kPageTitleH = 104;
// The desktop keys close the first page, under the buttons they stand for.
constexpr const char* kKeysCard = "TxtHtP01KeysCard";
constexpr float kKeysTitleH = 40;

// Lays a page out for a view of w x vh: the title band, then the items sharing the rest.
void LayoutHelpPage(Node& page, float w, float vh, int count) {
  page.size = {w, vh};
  const auto& kids = page.children();
  if (kids.empty()) return;
  const float top = vh / 2 - 12;
  Node* title = kids[0].get();
  title->size = {w - 32, kPageTitleH};
  title->position = {0, top - kPageTitleH / 2};
  if (!title->children().empty()) title->children()[0]->size = {w - 72, kPageTitleH - 12};
  // With vh 1000, top is 488, so the items start at y 372 and the bottom limit is -492.
  float y = top - kPageTitleH - 12;
  float bottom = -vh / 2 + 8;
  Node* keys = kids.back()->name == kKeysCard ? kids.back().get() : nullptr;
  if (keys) {
    // Four lines of keys and their title; the page's other cards share what is left.
    const float keysH = std::clamp((y - bottom) * 0.22f, 150.f, 210.f);
    keys->size = {w - 32, keysH - 8};
    keys->position = {0, bottom + keysH / 2};
    const auto& parts = keys->children();
    if (parts.size() >= 2) {
      parts[0]->size = {keys->size.x - 32, kKeysTitleH};
      parts[0]->position = {0, keys->size.y / 2 - 6 - kKeysTitleH / 2};
      parts[1]->size = {keys->size.x - 32, keys->size.y - kKeysTitleH - 18};
      parts[1]->position = {0, -kKeysTitleH / 2 - 4};
    }
    bottom += keysH;
  }
  // Page 1 in that 1000 high view: of 864 units the keys take 190, leaving 674 for 11 cards, about
  // 61 apiece. Six cards without a keys card would get 144 and are held to 120, which leaves the
  // foot of the page blank. At the floor of 40 the cards can run past the bottom, where the view
  // clips them.
  const float itemH = std::clamp((y - bottom) / float(std::max(1, count)), 40.f, 120.f);
  for (size_t i = 1; i < kids.size(); ++i) {
    Node* card = kids[i].get();
    if (card == keys) continue;
    card->size = {w - 32, itemH - 8};
    card->position = {0, y - itemH / 2};
    const auto& parts = card->children();
    if (parts.size() >= 2) {
      // The badge sits 44 in from the card's left edge; the text starts at 96 and ends 16 short of
      // the right edge.
      parts[0]->position.x = -card->size.x / 2 + 44;
      Node* text = parts[1].get();
      text->size = {card->size.x - 112, card->size.y - 6};
      text->position.x = 40;
    }
    y -= itemH;
  }
}

}  // namespace

// Works in the slot's coordinates, where the book hangs from y 0 down to -h. A slot without a
// width falls back to the width of one page. In a slot 830 wide the four buttons are 200 wide,
// with three gaps of 10.
void FitHelpBook(Node& book) {
  Node* slot = book.parent();
  Node* view = book.FindChild("Pan0202InfoSub4View");
  if (!slot || !view) return;
  const float w = slot->size.x > 0 ? slot->size.x : kContentWidth;
  const float h = slot->size.y;
  const float bw = (w - 3 * 10) / 4;
  for (int i = 0; i < ClsInfoHelp::kHelpPages; ++i) {
    const std::string name = "ClsInfoHelp.Pan0202InfoSub4Btn" + std::to_string(i + 1) + "Click";
    if (Node* b = book.FindChild(name)) {
      b->position = {-w / 2 + bw / 2 + float(i) * (bw + 10), -8 - kPageButtonsH / 2};
      b->size = {bw, kPageButtonsH};
      if (Node* cap = b->FindChild(name + ".caption")) cap->size = {bw - 16, kPageButtonsH - 8};
    }
  }
  // The buttons end at -96; the view starts 8 below them, at -104.
  Span(view, -kPageButtonsH - 16, -h, w);
  for (int p = 0; p < ClsInfoHelp::kHelpPages; ++p)
    if (Node* page = view->FindChild("Pan0202InfoSub4Page" + std::to_string(p + 1)))
      LayoutHelpPage(*page, w, view->size.y, kHelpPages[p].count);
}

Node* BuildHelpBook(Node* parent) {
  Node* book = parent->AddChild("Pan0202InfoSub4");
  // Page buttons: numbers read in any language; the chosen one's caption turns red.
  const float w = (kContentWidth - 3 * 10) / 4;
  for (int i = 0; i < ClsInfoHelp::kHelpPages; ++i) {
    const std::string name = "ClsInfoHelp.Pan0202InfoSub4Btn" + std::to_string(i + 1) + "Click";
    const int page = i + 1;
    style::Button(book, name, {-kContentWidth / 2 + w / 2 + float(i) * (w + 10), -8 - kPageButtonsH / 2},
                  {w, kPageButtonsH}, style::kChromeLight, std::to_string(page),
                  [page] {
                    // Looked up at the press, since Game builds the panels before it creates this
                    // controller.
                    if (ClsInfoHelp::instance) ClsInfoHelp::instance->Pan0202InfoSub4Click(page);
                  },
                  44);
  }
  // Page 1 is the one showing until a page button is pressed.
  if (Node* first = book->FindChild("ClsInfoHelp.Pan0202InfoSub4Btn1Click.caption"))
    first->Get<Text>()->color = Color::Rgb(0xFF5A4E);
  if (Node* first = book->FindChild("ClsInfoHelp.Pan0202InfoSub4Btn1Click")) first->Get<Image>()->color = style::kChrome;
  Node* view = style::Panel(book, "Pan0202InfoSub4View", {0, -400}, {kContentWidth, 600}, style::kPanelLine, 16);
  view->clipChildren = true;
  // The pages stand side by side on the strip and the view clips off the others: moving the strip
  // by minus two page widths brings page 3 into view.
  Node* strip = view->AddChild("Pan0202InfoSub4Content");
  for (int p = 0; p < ClsInfoHelp::kHelpPages; ++p) {
    const HelpPageDef& def = kHelpPages[p];
    Node* page = strip->AddChild("Pan0202InfoSub4Page" + std::to_string(p + 1));
    page->position = {ClsInfoHelp::kPageWidth * float(p), 0};
    Node* band = style::Panel(page, "Pan0202InfoSub4Page" + std::to_string(p + 1) + "Band", {0, 0},
                              {kContentWidth - 32, kPageTitleH}, style::kChrome, 14);
    TextBox(band, def.title, {0, 0}, {kContentWidth - 72, kPageTitleH - 12}, 32, style::kTextOnDark, HAlign::Center,
            true);
    for (int i = 1; i <= def.count; ++i) {
      Node* card = style::Panel(page, std::string(def.itemPrefix) + TwoDigits(i) + "Card", {0, 0},
                                {kContentWidth - 32, 80}, style::kPanel, 12);
      NoTouch(card);
      // Badge first, text second: LayoutHelpPage tells the two apart by their order in the card.
      Node* badge = style::Panel(card, card->name + "Badge", {-(kContentWidth - 32) / 2 + 44, 0}, {60, 60},
                                 p == 0 ? style::kAccent : style::kGold, 30);
      NoTouch(badge);
      if (p == 0) {
        style::Picture(badge, badge->name + "Icon", {0, 0}, {40, 40}, IconName(kPage1Icons[i - 1]));
      } else {
        Node* num = style::Label(badge, badge->name + "No", {0, 0}, {56, 56}, std::to_string(i), 30, style::kChrome);
        num->Get<Text>()->bold = true;
      }
      TextBox(card, std::string(def.itemPrefix) + TwoDigits(i), {40, 0}, {kContentWidth - 144, 70}, 27,
              style::kText);
    }
    if (p == 0) {
      // Has to be the page's last child, as LayoutHelpPage looks for it there; added earlier it
      // would be laid out as one more item.
      Node* keys = NoTouch(style::Panel(page, kKeysCard, {0, 0}, {kContentWidth - 32, 160}, style::kPanel, 12));
      TextBox(keys, "TxtHtP01KeysTitle", {0, 50}, {kContentWidth - 64, kKeysTitleH}, 27, style::kText, HAlign::Left,
              true);
      TextBox(keys, "TxtHtP01Keys", {0, -20}, {kContentWidth - 64, 110}, 24, style::kTextMuted);
    }
  }
  return book;
}

Node* EnsureHelpPageSlot(Scene& scene) {
  Node* host = scene.Find("pan02040006Content");
  if (!host) return nullptr;
  // A slot made before is returned as it is, so it keeps the size the host had at the first call.
  if (Node* slot = host->FindChild("Pan02040006HelpSlot")) return slot;
  // The book hangs from the top of the panel's content area and fills it.
  Node* slot = host->AddChild("Pan02040006HelpSlot");
  slot->position = {0, host->size.y / 2};
  slot->size = host->size;
  return slot;
}

}  // namespace mk
