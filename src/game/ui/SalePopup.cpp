#include "game/ui/SalePopup.h"

#include <array>
#include <exception>
#include <functional>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/Icons.h"
#include "game/ui/NodeHelpers.h"
#include "game/ui/Style.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {

using style::Label;
using style::Panel;
using style::SetText;

constexpr int kSlots = 5;
constexpr float kRefresh = 0.25f;  // seconds between two looks at the storage
constexpr Color kWell = Color::Rgb(0x33495F);
constexpr Color kCardWell = Color::Rgb(0x2B3A4A);
constexpr Color kWhite = Color::Rgb(0xFFFFFF);
constexpr Color kMutedOnDark = Color::Rgb(0x9FB3C8);
constexpr Color kCoinInk = Color::Rgb(0x5A3B00);

// The store row sits on top of the assembler bar, whose face ends at this height, and
// covers the bar's top line with its own.
constexpr float kBarTop = -515;
constexpr float kRowBottom = kBarTop - 6, kRowTop = -405;
constexpr float kSlotW = 160, kSlotH = 92, kSlotGap = 8;

struct Slot {
  int item = 0;
  int count = 0;
};

// The five slots of a cell, or nothing when the index names no cell of the floor.
bool ReadSlots(int cellIdx, std::array<Slot, kSlots>& out) {
  Factory* f = Factory::instance;
  if (!f || cellIdx < 0 || size_t(cellIdx) >= f->LstClsCellInfo.size()) return false;
  auto& s = out;
  f->GetCellInfoSave(cellIdx, s[0].item, s[0].count, s[1].item, s[1].count, s[2].item, s[2].count, s[3].item,
                     s[3].count, s[4].item, s[4].count);
  return true;
}

std::string ItemPicture(int item) {
  try {
    if (PopupManager::instance && item > 0) return PopupManager::instance->SendBaseItemImage(item);
  } catch (const std::exception&) {
  }
  return "item.0";
}

std::string ItemName(int item) {
  try {
    if (PopupManager::instance && item > 0) return PopupManager::instance->SendBaseItemName(item);
  } catch (const std::exception&) {
  }
  return "";
}

// What the slot sells for: the price times the count, doubled while double income runs.
Decimal SaleValue(const Slot& s) {
  try {
    if (!PopupManager::instance || s.item <= 0) return Decimal(0);
    Decimal v = PopupManager::instance->SendItemOutPutPrice(s.item) * Decimal(s.count);
    if (ClsData::G_DoubleAD01TimeRest > 0) v = v * Decimal(2);
    return v;
  } catch (const std::exception&) {
    return Decimal(0);
  }
}

void SetPicture(Node* n, const std::string& picture, Color tint = kWhite) {
  if (!n) return;
  if (Image* img = n->Get<Image>()) {
    img->picture = picture;
    img->color = tint;
  }
}

// The label keeps to one line.
Node* OneLine(Node* label) {
  label->Get<Text>()->wrap = false;
  return label;
}

// A gold coin with its sign, as the other money displays draw it.
void Coin(Node* parent, const std::string& name, Vec2 pos, float size) {
  Node* coin = NoTouch(Panel(parent, name, pos, {size, size}, style::kGold, size / 2));
  Bold(Label(coin, name + ".sign", {0, 0}, {size, size}, "$", size * 0.7f, kCoinInk));
}

// ---- The store row ------------------------------------------------------------------------

// True on the first update after the node was hidden: what it shows may be out of date.
struct Resumed {
  long seen = -10;
  bool operator()() {
    const long f = Engine::runtime ? Engine::runtime->frameCount() : 0;
    const bool back = f != seen + 1 && f != seen;
    seen = f;
    return back;
  }
};

struct StorePlace {
  Node* picture = nullptr;
  Node* count = nullptr;
};

// Shows what each slot of the tapped assembler holds, a few times a second and at once when
// another cell is chosen; the blueprint, which lies under the bar, gets the row's room.
struct StoreRow : Behaviour {
  Node* row = nullptr;
  Node* info = nullptr;  // the information and blueprint panel, built after the bar
  std::array<StorePlace, kSlots> places;
  int shownCell = -2;
  float wait = 0;
  Resumed resumed;

  // The sale popup is modal: it goes over every panel and button built after it, below only
  // the common popups, which stay on top of everything. The bar opens before the popup can.
  void Start() override {
    Node& canvas = node->scene()->canvas();
    for (const char* name : {defs::node::kSaleCard, "imgPopupCom01", "imgPopupCom02", "imgPopupCom03"})
      if (Node* n = canvas.FindChild(name); n && n->parent() == &canvas) n->SetAsLastSibling();
    info = canvas.FindChild(defs::node::kInfoSheet);
  }

  void Update(float dt) override {
    if (row) row->SetActive(!(info && info->ActiveInHierarchy() && info->position.x > -1000 && info->position.x < 1000));
    wait -= dt;
    if (!resumed() && wait > 0 && shownCell == ClsData::G_CurrCellIdx) return;
    wait = kRefresh;
    shownCell = ClsData::G_CurrCellIdx;
    std::array<Slot, kSlots> slots{};  // all free when no cell is chosen
    ReadSlots(shownCell, slots);
    for (size_t i = 0; i < places.size(); ++i) {
      const bool held = slots[i].item > 0;
      SetPicture(places[i].picture, ItemPicture(slots[i].item), held ? kWhite : Color::Rgb(0xFFFFFF, 110));
      SetText(places[i].count, held ? Decimal(slots[i].count).FormatN0() : "");
    }
  }
};

void BuildStoreRow(Scene& scene) {
  Node* bar = scene.canvas().FindChild(defs::node::kProductBar);
  if (!bar) return;
  const float h = kRowTop - kRowBottom, y = (kRowTop + kRowBottom) / 2;
  Node* row = Panel(bar, "pan020403.store", {0, y}, {kCanvasWidth, h}, style::kChrome, 0);
  NoTouch(Panel(row, "pan020403.store.line", {0, h / 2 - 2}, {kCanvasWidth, 4}, style::kGold, 0));

  void (ClsBtnClick::*ops[kSlots])() = {&ClsBtnClick::PopupPan020403SellClick01, &ClsBtnClick::PopupPan020403SellClick02,
                                        &ClsBtnClick::PopupPan020403SellClick03, &ClsBtnClick::PopupPan020403SellClick04,
                                        &ClsBtnClick::PopupPan020403SellClick05};
  auto& watch = bar->AddChild("pan020403.storeWatch")->Add<StoreRow>();
  watch.row = row;
  const float slotY = -3;  // the row's middle, under its top line
  for (int n = 1; n <= kSlots; ++n) {
    const std::string k = std::to_string(n);
    const std::string name = "ClsBtnClick.PopupPan020403SellClick0" + k;
    const float x = (float(n) - 3) * (kSlotW + kSlotGap);
    Node* b = style::Button(row, name, {x, slotY}, {kSlotW, kSlotH}, style::kChromeLight, "", Handler(ops[n - 1]));
    NoTouch(Panel(b, name + ".well", {-38, 0}, {78, 78}, kWell, 12));
    Node* pic = style::Picture(b, name + ".image", {-38, 0}, {70, 70}, "item.0");
    Node* mark = NoTouch(Panel(b, name + ".badge", {-70, 30}, {30, 30}, style::kGold, 15));
    Bold(Label(mark, name + ".badge.text", {0, 0}, {30, 30}, k, 20, kCoinInk));
    Node* count = OneLine(Bold(Label(b, name + ".count", {36, 0}, {72, 60}, "", 28, kWhite)));
    watch.places[size_t(n - 1)] = {pic, count};
  }
}

// ---- The sale popup -----------------------------------------------------------------------

// Keeps the popup's item, count and value in step with the slot while it is open.
struct SaleCard : Behaviour {
  Node* picture = nullptr;
  Node* name = nullptr;
  Node* count = nullptr;
  Node* value = nullptr;
  int shownCell = -2, shownSlot = -2;
  float wait = 0;
  Resumed resumed;

  void Update(float dt) override {
    wait -= dt;
    const int cell = ClsData::G_CurrCellIdx, slot = ClsData::G_CurrSaveIdx;
    if (!resumed() && wait > 0 && cell == shownCell && slot == shownSlot) return;
    wait = kRefresh;
    shownCell = cell;
    shownSlot = slot;
    std::array<Slot, kSlots> slots{};
    // A selection cancelled meanwhile leaves what was last shown: the OK then sells nothing.
    if (slot < 1 || slot > kSlots || !ReadSlots(cell, slots)) return;
    const Slot& s = slots[size_t(slot - 1)];
    SetPicture(picture, ItemPicture(s.item));
    SetText(name, ItemName(s.item));
    SetText(count, "\u00D7 " + Decimal(s.count).FormatN0());
    SetText(value, SaleValue(s).FormatN0());
  }
};

void BuildPopup(Scene& scene) {
  Node* pop = scene.canvas().AddChild(defs::node::kSaleCard);
  // The shade covers the whole screen: nothing else may be touched while a sale is asked.
  Panel(pop, "panPopup020403sell.shade", {0, 0}, {900, 1700}, style::kShade, 0);
  const Vec2 cardSize{660, 700};
  Node* card = Panel(pop, "panPopup020403sell.card", {0, 40}, cardSize, style::kPanel);
  const float top = cardSize.y / 2;
  NoTouch(Panel(card, "panPopup020403sell.band", {0, top - 20}, {cardSize.x - 50, 10}, style::kGold, 5));

  NoTouch(Panel(card, "panPopup020403sell.well", {0, 180}, {210, 210}, kCardWell, 22));
  Node* pic = style::Picture(card, "panPopup020403sell.image", {0, 180}, {190, 190}, "item.0");
  Node* name = Bold(Label(card, "panPopup020403sell.name", {0, 30}, {cardSize.x - 80, 70}, "", 44, style::kText));

  // The count and the value it sells for, side by side on one strip.
  Node* strip = NoTouch(Panel(card, "panPopup020403sell.strip", {0, -80}, {cardSize.x - 80, 110}, kWhite, 16));
  style::Picture(strip, "panPopup020403sell.storeIcon", {-240, 0}, {56, 56}, "cellmenu.store");
  Node* count = OneLine(Bold(Label(strip, "panPopup020403sell.count", {-130, 0}, {150, 80}, "", 38, style::kText,
                                   HAlign::Left)));
  Coin(strip, "panPopup020403sell.coin", {30, 0}, 56);
  Node* value = OneLine(Bold(Label(strip, "panPopup020403sell.value", {165, 0}, {200, 80}, "", 42, style::kText,
                                   HAlign::Left)));

  const Vec2 buttonSize{270, 116};
  Node* cancel = style::Button(card, "ClsBtnClick.PopupPan020403SellCancelClick", {-150, -250}, buttonSize,
                               style::kCancel, "", Handler(&ClsBtnClick::PopupPan020403SellCancelClick));
  style::Picture(cancel, "ClsBtnClick.PopupPan020403SellCancelClick.icon", {0, 0}, {60, 60}, IconName(Icon::Close));
  Node* ok = style::Button(card, "ClsBtnClick.PopupPan020403SellOKClick", {150, -250}, buttonSize, style::kOk, "",
                           Handler(&ClsBtnClick::PopupPan020403SellOKClick));
  style::Picture(ok, "ClsBtnClick.PopupPan020403SellOKClick.icon", {-60, 0}, {54, 54}, IconName(Icon::Ok));
  Bold(Label(ok, "ClsBtnClick.PopupPan020403SellOKClick.caption", {30, 0}, {120, 90}, "OK", style::kFontTitle,
             kWhite));

  auto& sc = pop->Add<SaleCard>();
  sc.picture = pic;
  sc.name = name;
  sc.count = count;
  sc.value = value;
  pop->SetActive(false);
}

}  // namespace

// The row and the popup draw with the item, store and button pictures that are painted already.
void RegisterSalePictures(PictureRegistry&) {}

void BuildSalePopup(Scene& scene) {
  BuildStoreRow(scene);
  BuildPopup(scene);
}

}  // namespace mk
