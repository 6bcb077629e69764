/*
 * Builds two catalogs at start-up, the items and the sold work cells, and answers lookups on them
 * by number. Item rows sit at the index equal to their item number, so a lookup is a checked
 * vector access. Recipes in those rows are walked from each factory's final product down to the
 * raw materials to set the membership flags that the selection lists filter by. Some lookups let a
 * bad number throw to the caller, others log it and return a fallback, so check which kind you are
 * calling.
 */
#include "game/catalog/PopupManager.h"
#include "game/defs/CellKindDefs.h"
#include "game/defs/FactoryDefs.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "game/defs/NodeNames.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/LangTables.h"

namespace mk {

namespace {

constexpr int kCellKinds = defs::kCellKindCount;  // Cell.CellState 0..8
constexpr int kFactoryCount = defs::kFactoryCount;

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("PopupManager::") + op + " Error=" + e.what(), true, 1);
}

// Picture names are "<prefix>.<n>"; n is checked against the number of pictures.
std::string PictureName(const char* prefix, int n, int count) {
  // The valid range is 0 to count - 1: with a count of 9, 8 gives "cell.8" and 9 throws.
  if (n < 0 || n >= count) throw std::out_of_range(std::string(prefix) + " picture " + std::to_string(n));
  return std::string(prefix) + "." + std::to_string(n);
}

}  // namespace

PopupManager::ClsItem::ClsItem(int itemidx, int kind, std::string itemname, Decimal inputprice, Decimal outputprice,
                               float ptime, float rtime, Decimal rprice, bool IsAlive, int s1, int q1, int s2, int q2,
                               int s3, int q3, bool p0, bool p1, bool p2, bool p3, bool p4, bool p5, bool p6, bool p7)
    : itemidx(itemidx),
      kind(kind),
      itemname(std::move(itemname)),
      inputprice(inputprice),
      outputprice(outputprice),
      ptime(ptime),
      rtime(rtime),
      IsAlive(IsAlive),
      rprice(rprice),
      Subitem1idx(s1),
      Subitem1qty(q1),
      Subitem2idx(s2),
      Subitem2qty(q2),
      Subitem3idx(s3),
      Subitem3qty(q3),
      p0(p0),
      p1(p1),
      p2(p2),
      p3(p3),
      p4(p4),
      p5(p5),
      p6(p6),
      p7(p7) {}

// The order matters. The cell catalog must exist before its menu rows are created and then filled.
// InitItemInfo writes the built-in names, so UpdateNameLang has to follow it, and it also sets the
// membership flags that CreateBaseItem and CreateSeperatorItem filter by. The text tables and
// G_CurrFactoryIdx must be set before this runs.
void PopupManager::PopUPStart() {
  InitBaseCell();
  CreateBaseCell();
  SetBaseCell();
  InitItemInfo();
  UpdateNameLang();
  RndListStart();
  CreateBaseItem(ClsData::G_CurrFactoryIdx);
  CreateSeperatorItem(ClsData::G_CurrFactoryIdx);
  CreateRNDItem();
}

// ---------------------------------------------------------------------------
// Item catalog (the rows themselves are in ItemTable.cpp)

void PopupManager::ItemProductsetting() {
  // Each factory's final product marks everything that goes into it as made there.
  for (int pidx = 0; pidx < defs::kFactoryCount; ++pidx)
    if (const int final = defs::kFactories[size_t(pidx)].finalProduct; final > 0) ItemProductsettingIdx(pidx, final);
}

namespace {
// The membership flags, factory by factory.
constexpr bool PopupManager::ClsItem::*kFactoryFlags[] = {
    &PopupManager::ClsItem::p0, &PopupManager::ClsItem::p1, &PopupManager::ClsItem::p2, &PopupManager::ClsItem::p3,
    &PopupManager::ClsItem::p4, &PopupManager::ClsItem::p5, &PopupManager::ClsItem::p6, &PopupManager::ClsItem::p7};
// MadeIn and SetMadeIn index this array without a bounds check of its own; they test only against
// kFactoryCount.
static_assert(defs::kFactoryCount <= int(std::size(kFactoryFlags)), "a factory without a membership flag");
}  // namespace

// For a factory that makes everything, only the flags of lower-numbered factories are consulted,
// so it has to be numbered after the factories it draws on. An item with just p2 set counts for
// such a factory numbered 3, but would not for one numbered 2.
bool PopupManager::ClsItem::MadeIn(int f) const {
  if (f < 0 || f >= defs::kFactoryCount) return false;
  if (!defs::MakesEverything(f)) return this->*kFactoryFlags[f];
  for (int other = 0; other < f; ++other)
    if (this->*kFactoryFlags[other]) return true;
  return false;
}

// The complex has no flag of its own: it makes what the others make.
void PopupManager::ClsItem::SetMadeIn(int f) {
  // Numbers out of range are ignored rather than reported, and a walk for the complex therefore
  // runs through its recipe without marking anything.
  if (f >= 0 && f < defs::kFactoryCount && !defs::MakesEverything(f)) this->*kFactoryFlags[f] = true;
}

// Marks the ingredients only. The item iidx itself keeps the flags its catalog row came with.
void PopupManager::ItemProductsettingIdx(int pidx, int iidx) {
  walkPath_.assign(LstItemInfo.size(), 0);
  ItemProductsettingWalk(pidx, iidx);
}

// No visited set: a shared ingredient is marked once per path, which is cheap for these trees.
// Only the items on the current path are tracked, so a recipe that ever looped would end
// with a log line instead of overflowing the stack.
void PopupManager::ItemProductsettingWalk(int pidx, int iidx) {
  // Stays false when Row throws, so the clean-up at the end never indexes walkPath_ with a bad
  // item number.
  bool marked = false;
  try {
    const ClsItem& r = Row(iidx);
    walkPath_[static_cast<size_t>(iidx)] = 1;
    marked = true;
    for (int s : {r.Subitem1idx, r.Subitem2idx, r.Subitem3idx}) {
      if (s == 0) continue;
      // Must come before the path test: its checked access throws on a bad ingredient number,
      // which the plain walkPath_ index below would not catch.
      ItemProductsettingIdxSub(pidx, s);
      // The throw is caught in this same call, so only the remaining ingredients of this item are
      // skipped. If 10 needs 20 and 20 needs 10, the walk of 20 logs the loop and returns, and the
      // walk of 10 goes on with its next ingredient.
      if (walkPath_[static_cast<size_t>(s)]) throw std::logic_error("recipe loop at item " + std::to_string(s));
      ItemProductsettingWalk(pidx, s);
    }
  } catch (const std::exception& e) {
    LogError("ItemProductsettingIdx", e);
  }
  // Taking the item off the path again lets two products share an ingredient without it being
  // mistaken for a loop.
  if (marked) walkPath_[static_cast<size_t>(iidx)] = 0;
}

void PopupManager::ItemProductsettingIdxSub(int pidx, int iidxsub) {
  LstItemInfo.at(static_cast<size_t>(iidxsub)).SetMadeIn(pidx);
}

void PopupManager::UpdateNameLang() {
  try {
    // Names are matched by position. If the language table is shorter than the catalog, the loop
    // ends at the first missing entry and the later rows keep the names they had.
    for (size_t i = 0; i < LstItemInfo.size(); ++i) LstItemInfo[i].itemname = ClsData::G_LangItem_S.at(i);
  } catch (const std::exception& e) {
    LogError("UpdateNameLang", e);
  }
}

// Throws std::out_of_range for a bad number; a negative one becomes a huge index in Row and fails
// the same check.
std::string PopupManager::SendBaseItemName(int idx) { return Row(idx).itemname; }

// Checked against the fixed item count, not the catalog, so it works before InitItemInfo has run.
std::string PopupManager::SendBaseItemImage(int idx) { return PictureName("item", idx, lang::kItemCount); }

Decimal PopupManager::SendItemInPutPrice(int idx) { return Row(idx).inputprice; }

Decimal PopupManager::SendItemOutPutPrice(int idx) { return Row(idx).outputprice; }

bool PopupManager::GetItemAlive(int idx) {
  try {
    return Row(idx).IsAlive;
  } catch (const std::exception& e) {
    LogError("GetItemAlive", e);
    return false;
  }
}

bool PopupManager::FItem(int idx) {
  const ClsItem& r = Row(idx);  // a bad item number is the caller's error whatever the factory
  // Accepts every catalog row here, even one without a membership flag, whereas MadeIn wants at
  // least one flag set.
  if (defs::MakesEverything(ClsData::G_CurrFactoryIdx)) return true;
  return r.MadeIn(ClsData::G_CurrFactoryIdx);
}

bool PopupManager::ProductsubItem(int pItem, int sItem) {
  try {
    const ClsItem& r = Row(pItem);
    // Empty recipe places hold 0, so sItem 0 matches a product with fewer than three ingredients.
    return sItem == r.Subitem1idx || sItem == r.Subitem2idx || sItem == r.Subitem3idx;
  } catch (const std::exception& e) {
    LogError("ProductsubItem", e);
    return false;
  }
}

// With a bad pItem, Row throws before the first assignment and the six outputs keep their old
// values, so callers should initialise them.
void PopupManager::GetProductsubItem(int pItem, int& s1, int& q1, int& s2, int& q2, int& s3, int& q3) {
  try {
    const ClsItem& r = Row(pItem);
    s1 = r.Subitem1idx;
    q1 = r.Subitem1qty;
    s2 = r.Subitem2idx;
    q2 = r.Subitem2qty;
    s3 = r.Subitem3idx;
    q3 = r.Subitem3qty;
  } catch (const std::exception& e) {
    LogError("GetProductsubItem", e);
  }
}

void PopupManager::GetGameInfoProductSubItem(int oItemidx, int& s1, int& s2, int& s3) {
  try {
    // As in GetProductsubItem, a failed lookup leaves the outputs untouched.
    const ClsItem& r = Row(oItemidx);
    s1 = r.Subitem1idx;
    s2 = r.Subitem2idx;
    s3 = r.Subitem3idx;
  } catch (const std::exception& e) {
    LogError("GetGameInfoProductSubItem", e);
  }
}

// The recipe display: for each ingredient place n (1-3) its picture, name, quantity and
// number texts. A place that holds 0 shows the "No Item" picture and empty texts.
int PopupManager::IngredientOf(int idx, int n) const {
  const ClsItem& r = Row(idx);
  // Any n other than 1 or 2 reads the third place.
  return n == 1 ? r.Subitem1idx : n == 2 ? r.Subitem2idx : r.Subitem3idx;
}

int PopupManager::QuantityOf(int idx, int n) const {
  const ClsItem& r = Row(idx);
  return n == 1 ? r.Subitem1qty : n == 2 ? r.Subitem2qty : r.Subitem3qty;
}

std::string PopupManager::IngredientImage(int idx, int n) {
  int s = IngredientOf(idx, n);
  return SendBaseItemImage(s > 0 ? s : 0);
}

std::string PopupManager::IngredientName(int idx, int n) {
  int s = IngredientOf(idx, n);
  return s > 0 ? SendBaseItemName(s) : std::string();
}

std::string PopupManager::IngredientIdx(int idx, int n) {
  int s = IngredientOf(idx, n);
  return s > 0 ? "NO." + std::to_string(s) : std::string();
}

std::string PopupManager::IngredientNameIdx(int idx, int n) {
  int s = IngredientOf(idx, n);
  // Item 12 named "Bolt" gives "Bolt[ 12 ]"; IngredientIdx gives "NO.12".
  return s > 0 ? SendBaseItemName(s) + "[ " + std::to_string(s) + " ]" : std::string();
}

// These fix the ingredient place for the screens. A bad idx throws out of them, since nothing on
// the way catches it.
std::string PopupManager::SendBaseProductItem01Image(int idx) { return IngredientImage(idx, 1); }
std::string PopupManager::SendBaseProductItem01Name(int idx) { return IngredientName(idx, 1); }
int PopupManager::SendBaseProductItem01Qty(int idx) { return QuantityOf(idx, 1); }
std::string PopupManager::SendBaseProductItem01Idx(int idx) { return IngredientIdx(idx, 1); }
std::string PopupManager::SendBaseProductItem01NameIdx(int idx) { return IngredientNameIdx(idx, 1); }
std::string PopupManager::SendBaseProductItem02Image(int idx) { return IngredientImage(idx, 2); }
std::string PopupManager::SendBaseProductItem02Name(int idx) { return IngredientName(idx, 2); }
int PopupManager::SendBaseProductItem02Qty(int idx) { return QuantityOf(idx, 2); }
std::string PopupManager::SendBaseProductItem02Idx(int idx) { return IngredientIdx(idx, 2); }
std::string PopupManager::SendBaseProductItem02NameIdx(int idx) { return IngredientNameIdx(idx, 2); }
std::string PopupManager::SendBaseProductItem03Image(int idx) { return IngredientImage(idx, 3); }
std::string PopupManager::SendBaseProductItem03Name(int idx) { return IngredientName(idx, 3); }
int PopupManager::SendBaseProductItem03Qty(int idx) { return QuantityOf(idx, 3); }
std::string PopupManager::SendBaseProductItem03Idx(int idx) { return IngredientIdx(idx, 3); }
std::string PopupManager::SendBaseProductItem03NameIdx(int idx) { return IngredientNameIdx(idx, 3); }

// ---------------------------------------------------------------------------
// Work-cell catalog

void PopupManager::InitBaseCell() {
  // The sold kinds in kind order: the price lookup relies on row = kind - 2.
  LstBaseCellInfo.clear();
  for (int kind = defs::kFirstSoldCell; kind <= defs::kLastSoldCell; ++kind) {
    const defs::CellKindDef& r = defs::kCellKinds[size_t(kind)];
    std::string desc;
    // Only the text lookup is guarded, so the row is added either way. Leaving one out would shift
    // each later kind to its neighbour's price.
    try {
      desc = ClsData::G_Lang_S.at(static_cast<size_t>(r.description));
    } catch (const std::exception& e) {
      // A short text table leaves the description empty; the kind stays buildable.
      LogError("InitBaseCell", e);
    }
    LstBaseCellInfo.push_back({r.kind, Decimal(r.price), std::move(desc), r.name});
  }
}

Decimal PopupManager::GetBaseCellPrice(int cellKind) {
  try {
    // Kinds below the first sold one cost nothing and are not logged. Kinds past the last sold one
    // also give 0, but through the checked access and with two log lines.
    if (cellKind < defs::kFirstSoldCell) return Decimal(0);
    return LstBaseCellInfo.at(static_cast<size_t>(cellKind - defs::kFirstSoldCell)).price;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("PopupManager::GetBaseCellPrice =") + e.what(), true, 1);
    Com01::ShowLog("PopupManager::GetBaseCellPrice cellKind=" + std::to_string(cellKind), true, 1);
    return Decimal(0);
  }
}

// Searches by kind instead of computing the row, so an unsold or unknown kind simply falls through
// to "No Cell".
std::string PopupManager::SendBaseCellName(int kind) {
  for (const ClsBaseCell& c : LstBaseCellInfo)
    if (c.kind == kind) return c.name;
  return "No Cell";
}

// Covers unsold kinds too, unlike the name and price lookups, and throws outside the range.
std::string PopupManager::SendBaseCellImage(int kind) { return PictureName("cell", kind, kCellKinds); }

std::string PopupManager::SendFactoryImage(int idx) { return PictureName("factory", idx, kFactoryCount); }

}  // namespace mk

namespace mk {

void PopupManager::panStartClose() {
  // A scene without the start panel is left as it is.
  if (Node* pan = Engine::scene().Find(defs::node::kStartPanel)) pan->SetActive(false);
}

}  // namespace mk
