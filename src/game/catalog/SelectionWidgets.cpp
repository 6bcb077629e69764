/*
 * Carries the player's choice of a work cell, material or product from the lists to the bars. A
 * tap on a row or button checks that the choice is allowed, hides a panel, announces the number
 * through the event hub and sets the next level mode. The displays listening there store the
 * number in ClsData and redraw themselves from the catalog. Item buttons also listen to a list
 * kept in this file, which tells them when a research has changed what is available. Listeners
 * join in Awake and leave in their destructors, so a display must have been created before a tap
 * can reach it.
 */
#include "game/catalog/SelectionWidgets.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "game/catalog/PopupManager.h"
#include "game/defs/CellKindDefs.h"
#include "game/defs/LevelMode.h"
#include "game/defs/NodeNames.h"
#include "game/defs/PanelDefs.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/defs/Look.h"

namespace mk {

namespace {

void LogError(const char* where, const std::exception& e) {
  Com01::ShowLog(std::string(where) + " Error=" + e.what(), true, 1);
}

// Throws instead of answering null, so a tap without a catalog ends in the caller's catch and is
// logged.
PopupManager& Catalog() {
  if (!PopupManager::instance) throw std::runtime_error("the catalog is not in the scene");
  return *PopupManager::instance;
}

ClsDelegateData& Hub() {
  if (!ClsDelegateData::instance) throw std::runtime_error("the event hub is not in the scene");
  return *ClsDelegateData::instance;
}

void Panel(int kind, bool show) { Catalog().pan02Setposition(kind, show); }

void SetPicture(Node* n, const std::string& picture) {
  if (!n) return;
  if (Image* img = n->Get<Image>()) img->picture = picture;
}

void SetColor(Node* n, Color c) {
  if (!n) return;
  if (Text* t = n->Get<Text>()) t->color = c;
}

// A local static is built on first use, so the list exists whenever the first row registers,
// whatever the initialisation order of other files.
std::vector<BaseCell*>& RowList() {
  static std::vector<BaseCell*> rows;
  return rows;
}

// The research announcement's listeners: the live material and separator buttons.
HandlerList<int, int>& ItemPopUPWorkList() {
  static HandlerList<int, int> list;
  return list;
}

}  // namespace

std::string ItemNumberText(int idx) { return idx > 0 ? "No." + std::to_string(idx) : std::string(); }

std::string QuantityText(int qty) { return qty == 0 ? std::string() : std::to_string(qty); }

// ---------------------------------------------------------------------------
// BaseCell

const std::vector<BaseCell*>& BaseCell::rows() { return RowList(); }

void BaseCell::Awake() {
  nameText = node->FindChild(defs::node::kBuildRowName);
  descText = node->FindChild(defs::node::kBuildRowDesc);
  priceText = node->FindChild(defs::node::kBuildRowPrice);
  cellImage = node->FindChild(defs::node::kBuildRowPicture);
  RowList().push_back(this);  // AddbasecellScriptToList
}

BaseCell::~BaseCell() { Retire(); }

// Erasing by value keeps the order of the remaining rows and does nothing when the row is already
// gone, so the destructor may follow an earlier call.
void BaseCell::Retire() { std::erase(RowList(), this); }

void BaseCell::SetBaseCell(const std::string& Name, const Decimal& price, int kind, const std::string& Desc) {
  style::SetText(nameText, Name);
  style::SetText(descText, Desc);
  style::SetText(priceText, price.ToString());  // plain digits: the tap reads it back
  cellKind = kind;
  price_ = price;
  priced_ = true;
  // The picture comes last and has its own catch: if the catalog fails, the row still has its
  // texts, kind and price and can be tapped.
  try {
    SetPicture(cellImage, Catalog().SendBaseCellImage(kind));
  } catch (const std::exception& e) {
    LogError("BaseCell::SetBaseCell", e);
  }
}

// A price the player cannot pay is shown in red, so a row that will not react says why.
void BaseCell::Update(float) {
  // Before SetBaseCell has run there is no price to compare, so the colour stays as it was made.
  if (!priced_) return;
  SetColor(priceText, ClsData::G_Money >= price_ ? style::kText : style::kPriceRed);
}

void BaseCell::btnClick() {
  try {
    const Text* t = priceText ? priceText->Get<Text>() : nullptr;
    if (!t) throw std::runtime_error("the row has no price text");
    const Decimal price = Decimal::Parse(t->text);
    // Money equal to the price is enough: with 5000 a row of 5000 is accepted, with 4999 the tap
    // ends here and the list stays open. Nothing is deducted at this point.
    if (ClsData::G_Money < price) return;
    Panel(defs::kPanWorkCellList, false);
    Hub().RunBaseCellImageChange(cellKind);
    ClsData::G_PopUpFlag = false;
    ClsData::G_LevelMode = level::kCellPicked;
  } catch (const std::exception& e) {
    LogError("BaseCell::btnClick", e);
  }
}

// ---------------------------------------------------------------------------
// CellChange

void CellChange::Awake() { ClsDelegateData::BaseCellImageChange.Add(this, &CellChange::BaseCellImageChange); }

CellChange::~CellChange() { ClsDelegateData::RemoveAll(this); }

void CellChange::BaseCellImageChange(int kind) {
  // Stored before the catalog is asked, so the choice holds even if the picture or name lookup
  // throws.
  ClsData::G_CurrCellKind = kind;
  PopupManager& pm = Catalog();
  SetPicture(cellImage, pm.SendBaseCellImage(kind));
  style::SetText(cellNameText, pm.SendBaseCellName(kind));
}

// ---------------------------------------------------------------------------
// BaseItem

int BaseItem::ItemFromName(const std::string& name) {
  // Only the part after the last dot counts, or the whole name if it has none. In
  // "BaseItem.btnClick.57" the last dot is at 17, so reading starts at 18.
  size_t start = name.find_last_of('.');
  start = start == std::string::npos ? 0 : start + 1;
  // A name ending in a dot has no number. More than six digits are refused, which keeps the value
  // at 999999 or less and the sum below within int.
  if (start >= name.size() || name.size() - start > 6) return -1;
  int v = 0;
  for (size_t i = start; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    // For "57": 0 * 10 + 5 = 5, then 5 * 10 + 7 = 57.
    v = v * 10 + (name[i] - '0');
  }
  return v;
}

void BaseItem::Awake() {
  // Both subscriptions come before anything that can throw, so a button with an unreadable name is
  // still removed by BaseItemClearsetting.
  ItemPopUPWorkList().Add(this, &BaseItem::ItemPopUPWork);
  ClsDelegateData::BaseItemClearsetting.Add(this, &BaseItem::BaseItemClearsetting);
  sflag = true;
  itemImage = node->FindChild(defs::node::kItemRowPicture);
  itemNameText = node->FindChild(defs::node::kItemRowName);
  itemIdxText = node->FindChild(defs::node::kItemRowNumber);
  LockObject = node->FindChild(defs::node::kItemRowLock);
  try {
    itemidx = ItemFromName(node->name);
    if (itemidx < 0) throw std::invalid_argument("no item number in '" + node->name + "'");
    PopupManager& pm = Catalog();
    SetPicture(itemImage, pm.SendBaseItemImage(itemidx));
    style::SetText(itemNameText, pm.SendBaseItemName(itemidx));
    style::SetText(itemIdxText, ItemNumberText(itemidx));
    // at() throws for a number outside the catalog; the catch then leaves isalive false.
    itemKind = pm.LstItemInfo.at(static_cast<size_t>(itemidx)).kind;
    isalive = pm.GetItemAlive(itemidx);
    if (LockObject) LockObject->SetActive(!isalive);
  } catch (const std::exception& e) {
    LogError("BaseItem::Start", e);
  }
}

BaseItem::~BaseItem() {
  // The research list belongs to this file and not to the hub, so it needs its own removal; a
  // later announcement would otherwise call a destroyed button.
  ItemPopUPWorkList().RemoveTarget(this);
  ClsDelegateData::RemoveAll(this);
}

void BaseItem::btnClick() {
  try {
    // A locked button asks the catalog again before refusing, so an item that became available
    // since the last check opens on this very tap. Item 0 skips the check.
    if (itemidx != 0 && !isalive) {
      isalive = Catalog().GetItemAlive(itemidx);
      if (!isalive) return;
      if (LockObject) LockObject->SetActive(false);
    }
    ClsData::G_PopUpFlag = false;
    const int kind = ClsData::G_CurrCellKind;
    if (kind == defs::kCellInput || kind == defs::kCellSeparator) {
      // The separator list stays open: its second item can be picked right away.
      Panel(kind == defs::kCellInput ? defs::kPanMaterialList : defs::kPanProductPopup, false);
      // Arrow kind 3 fills the second place, which ItemChange3 keeps in G_CurrItemIdx3; other
      // values go to ItemChange and G_CurrItemIdx.
      if (ClsData::G_CurrItemArrowKind == 3) Hub().RunBaseItemImageChange3(itemidx);
      else Hub().RunBaseItemImageChange(itemidx);
      ClsData::G_LevelMode = level::kMaterialChoice;
    } else {
      Panel(defs::kPanProductPopup, false);
      Hub().RunBaseProductImageChange(itemidx);
      ClsData::G_LevelMode = level::kProductChoice;
    }
  } catch (const std::exception& e) {
    LogError("BaseItem::btnClick", e);
  }
}

void BaseItem::BaseItemClearsetting() {
  // The node lives until the end of the frame, so the button leaves both lists now and is not
  // called in between.
  ClsDelegateData::BaseItemClearsetting.Remove(this, &BaseItem::BaseItemClearsetting);
  ItemPopUPWorkList().Remove(this, &BaseItem::ItemPopUPWork);
  node->scene()->Destroy(node);
}

void BaseItem::ItemPopUPWork(int workKind, int Ritemidx) {
  // The announcement reaches every live button. For (1, 57) only the buttons of item 57 go on, and
  // there may be one in each list.
  if (workKind != 1 || Ritemidx != itemidx) return;
  // Caught per button, so one failing lookup does not keep the remaining listeners from being
  // called.
  try {
    isalive = Catalog().GetItemAlive(itemidx);
    if (LockObject) LockObject->SetActive(!isalive);
  } catch (const std::exception& e) {
    LogError("BaseItem::ItemPopUPWork", e);
  }
}

void RaiseItemPopUPWork(int workKind, int Ritemidx) {
  try {
    ItemPopUPWorkList().Fire(workKind, Ritemidx);
  } catch (const std::exception& e) {
    LogError("PopupManager::ItemPopUPWork", e);
  }
}

std::size_t ItemPopUPWorkListeners() { return ItemPopUPWorkList().Count(); }

// ---------------------------------------------------------------------------
// ItemChange, ItemChange3

void ItemChange::Awake() { ClsDelegateData::BaseItemImageChange.Add(this, &ItemChange::BaseItemImageChange); }

ItemChange::~ItemChange() { ClsDelegateData::RemoveAll(this); }

void ItemChange::BaseItemImageChange(int idx) {
  ClsData::G_CurrItemIdx = idx;
  PopupManager& pm = Catalog();
  SetPicture(itemImage, pm.SendBaseItemImage(idx));
  style::SetText(itemNameText, pm.SendBaseItemName(idx));
}

void ItemChange3::Awake() { ClsDelegateData::BaseItemImageChange3.Add(this, &ItemChange3::BaseItemImageChange3); }

ItemChange3::~ItemChange3() { ClsDelegateData::RemoveAll(this); }

void ItemChange3::BaseItemImageChange3(int idx) {
  // Kept apart from G_CurrItemIdx, so the two items of a separator can differ.
  ClsData::G_CurrItemIdx3 = idx;
  PopupManager& pm = Catalog();
  SetPicture(itemImage, pm.SendBaseItemImage(idx));
  style::SetText(itemNameText, pm.SendBaseItemName(idx));
}

// ---------------------------------------------------------------------------
// Products

std::array<int, 3> ShowRecipe(const RecipeNodes& w, int product) {
  PopupManager& pm = Catalog();
  // Checked first, so a bad number changes nothing on screen.
  const PopupManager::ClsItem& row = pm.LstItemInfo.at(static_cast<size_t>(product));
  style::SetText(w.number, "NO." + std::to_string(product));
  SetPicture(w.picture, pm.SendBaseItemImage(product));
  style::SetText(w.name, pm.SendBaseItemName(product));
  const std::array<int, 3> ing = {row.Subitem1idx, row.Subitem2idx, row.Subitem3idx};
  const std::array<int, 3> qty = {row.Subitem1qty, row.Subitem2qty, row.Subitem3qty};
  // All three places are rewritten, empty ones too, so nothing of the previous product remains.
  // With ingredients 12, 30, 0 and quantities 2, 1, 0 the third place gets the picture of item 0
  // and blank texts.
  for (size_t n = 0; n < 3; ++n) {
    const int s = ing[n];
    SetPicture(w.ingPicture[n], pm.SendBaseItemImage(s > 0 ? s : 0));
    style::SetText(w.ingName[n], s > 0 ? pm.SendBaseItemName(s) : std::string());
    style::SetText(w.ingNo[n], s > 0 ? "NO." + std::to_string(s) : std::string());
    style::SetText(w.ingNeed[n], s > 0 ? QuantityText(qty[n]) : std::string());
    if (w.ingStore[n]) {
      std::string store;
      // Opened from the top bar there is no selected cell, and nothing in store.
      if (s > 0 && Factory::instance && ClsData::G_CurrCellIdx >= 0)
        store = Factory::instance->GetCellItemQty(ClsData::G_CurrCellIdx, s);
      style::SetText(w.ingStore[n], store);
    }
  }
  // The plain numbers from the catalog row, where a 0 stays 0 although its text is blank.
  return qty;
}

void ProductChange::Awake() {
  // Despite its name the handler listens to the product event, not to the item event that
  // ItemChange uses.
  ClsDelegateData::BaseProductImageChange.Add(this, &ProductChange::BaseItemImageChange);
}

ProductChange::~ProductChange() { ClsDelegateData::RemoveAll(this); }

void ProductChange::BaseItemImageChange(int idx) {
  // The same field that ItemChange writes: a chosen product and a chosen first material replace
  // each other.
  ClsData::G_CurrItemIdx = idx;
  Show(idx);
}

void ProductChange::Show(int idx) {
  // Gathers the separate members into arrays, so that index n means the same ingredient in each of
  // them.
  RecipeNodes w;
  w.number = txtPopup03ItemNo;
  w.picture = pImage;
  w.name = pNameText;
  w.ingPicture = {item01Image, item02Image, item03Image};
  w.ingName = {item01NameText, item02NameText, item03NameText};
  w.ingNeed = {item1QtyText, item2QtyText, item3QtyText};
  w.ingNo = itemNoText;
  w.ingStore = itemStoreText;
  const std::array<int, 3> q = ShowRecipe(w, idx);
  // Reached only when ShowRecipe has returned. For a number outside the catalog it throws first,
  // and the old quantities stay with the old display.
  item1Qty = q[0];
  item2Qty = q[1];
  item3Qty = q[2];
}

}  // namespace mk
