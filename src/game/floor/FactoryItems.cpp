// Items on the floor: spawning, the routing answers, sales, and assembler storage.

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/floor/Item.h"
#include "game/state/ClsData.h"
#include "game/state/IncomeHistory.h"
#include "game/state/Com01.h"
#include "game/state/Presenter.h"

namespace mk {

namespace {

// ProductsaveItem caps a slot's count here; a slot already at the cap still takes arrivals, but
// its count stays put.
constexpr int kMaxStock = 99999;

void LogError(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("Factory::") + op + " Error=" + e.what(), true, 1);
}

// Throws when there is no catalog, so callers use it inside their own try block, where the fault
// is logged and turned into a fallback answer.
PopupManager& Catalog() {
  if (!PopupManager::instance) throw std::runtime_error("the item catalog is not in the scene");
  return *PopupManager::instance;
}

// The text is parsed once, on the first call; later calls return the same object.
const Decimal& IdleShare() {
  static const Decimal share = Decimal::Parse("0.2");
  return share;
}

}  // namespace

// ---- Spawning ----

void Factory::ItemCreate(int CellIdx, int itemlIdx, int kind, float x, float y) {
  try {
    // For the product kinds this check also deducts the materials from the cell's slots, so a
    // product appears only when its whole recipe was in stock. Other kinds spawn without touching
    // the storage.
    if (kind >= kProduct1 && kind <= kProduct3 && !ProductsubItemCheck(CellIdx, itemlIdx)) return;
    // The picture first: an item number outside the catalog spawns nothing, rather than an
    // object that is on the floor but never moves.
    const std::string picture = Catalog().SendBaseItemImage(itemlIdx);
    items_.Add(itemlIdx, picture, x, y);
  } catch (const std::exception& e) {
    LogError("ItemCreate", e);
  }
}

void Factory::ItemClearsetting() { items_.ClearAll(); }

// ---- Routing ----

int Factory::GetItemArrow(float x, float y, int _itemidx, int ArrowCurr) {
  try {
    EnsureGrid();
    return RouteFast(x, y, _itemidx, ArrowCurr);
  } catch (const std::exception&) {
    // Unlike the other routing answers, a failure here leaves no log entry; the caller sees only
    // the return value.
    return kRouteFailed;
  }
}

int Factory::ItemDirectArrow5(int cidx, int itemidx) {
  try {
    return SeparatorAnswer(Record(cidx), itemidx);
  } catch (const std::exception& e) {
    LogError("ItemDirectArrow5", e);
    return kRouteFailed;
  }
}

// Answers for an item reaching an assembler. The assembler's own product leaves along CellArrow1,
// an item that is no material of that product gets kRouteEnd, and a material goes into one of the
// five slots.
int Factory::ItemDirectArrow6(int cidx, int itemidx) {
  try {
    ClsCell& c = Record(cidx);
    const int product = c.OutPutitem;
    if (itemidx == product) return c.CellArrow1;
    PopupManager& catalog = Catalog();
    if (!catalog.ProductsubItem(product, itemidx)) return kRouteEnd;
    // A slot already holding this item is tried before a free one; the other way round, one
    // material would spread over several slots, and checkitemQty needs the full quantity in a
    // single slot.
    if (ProductsaveItem(cidx, itemidx)) return kRouteStored;
    if (ProductsaveNewItem(cidx, itemidx)) return kRouteStored;
    // All five slots hold items: a leftover of a former product makes room; if every slot
    // holds a material of this product the arrival is lost.
    for (int n = 1; n <= 5; ++n) {
      // The former item's count is dropped with it, as the slot starts again at 1 for the new
      // material.
      if (!catalog.ProductsubItem(product, c.SlotItem(n))) {
        c.SlotItem(n) = itemidx;
        c.SlotCount(n) = 1;
        break;
      }
    }
    return kRouteStored;
  } catch (const std::exception& e) {
    LogError("ItemDirectArrow6", e);
    return kRouteFailed;
  }
}

// ---- Sales ----

void Factory::SellItem(int itemidx) {
  try {
    const Decimal price = Catalog().SendItemOutPutPrice(itemidx);
    // With a price of 100, time left on the doubling and a sale rate of 0.5, base is 200 and paid
    // is 200 + 200 * 0.5 = 300.
    const Decimal base = ClsData::G_DoubleAD01TimeRest > 0 ? price * Decimal(2) : price;
    const Decimal paid = base + base * ClsData::G_ItemSaleRate;
    ClsData::G_Money = ClsData::G_Money + paid;
    // Takes the plain price, so neither the doubling nor the sale rate raises the idle income.
    CalIdleInCome(price);
    IncomeHistory::NoteSale(itemidx, paid, IncomeHistory::saleCell);
    Presenter::Get().PlaySale();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Item::FixedUpdate Error=") + e.what(), true, 1);
  }
}

void Factory::CalIdleInCome(Decimal incomeAmt) {
  const Decimal share = incomeAmt * IdleShare();
  // A sale of 100 with an idle rate of 0.5 gives a share of 20 and adds 20 + 10 = 30 here, while
  // G_IdleIncome2 grows by the full 100.
  ClsData::G_IdleIncome = ClsData::G_IdleIncome + (share + share * ClsData::G_IdleIncomeRate);
  ClsData::G_IdleIncome2 = ClsData::G_IdleIncome2 + incomeAmt;
}

// ---- Assembler storage ----

bool Factory::ProductsubItemCheck(int CellIdx, int itemlIdx) {
  try {
    int m1 = 0, q1 = 0, m2 = 0, q2 = 0, m3 = 0, q3 = 0;
    Catalog().GetProductsubItem(itemlIdx, m1, q1, m2, q2, m3, q3);
    // All three materials are checked before any is deducted, so a missing one leaves the stock as
    // it was.
    if (!checkitemQty(CellIdx, m1, q1) || !checkitemQty(CellIdx, m2, q2) || !checkitemQty(CellIdx, m3, q3))
      return false;
    checkitemQty_Minus(CellIdx, m1, q1);
    checkitemQty_Minus(CellIdx, m2, q2);
    checkitemQty_Minus(CellIdx, m3, q3);
    return true;
  } catch (const std::exception& e) {
    LogError("ProductsubItemCheck", e);
    return false;
  }
}

bool Factory::checkitemQty(int CellIdx, int sitem, int sitemCount) {
  try {
    // Item 0 marks an unused place in the recipe and counts as satisfied, so products with fewer
    // than three materials pass.
    if (sitem == 0) return true;
    ClsCell& c = Record(CellIdx);
    // Amounts are not added up across slots: two slots with 3 each do not satisfy a need for 5.
    for (int n = 1; n <= 5; ++n)
      if (c.SlotItem(n) == sitem && c.SlotCount(n) >= sitemCount) return true;
    return false;
  } catch (const std::exception& e) {
    LogError("checkitemQty", e);
    return false;
  }
}

void Factory::checkitemQty_Minus(int CellIdx, int sitem, int sitemCount) {
  try {
    ClsCell& c = Record(CellIdx);
    for (int n = 1; n <= 5; ++n) {
      if (c.SlotItem(n) == sitem) {
        // The count is not tested here; ProductsubItemCheck calls this only after checkitemQty has
        // found enough.
        c.SlotCount(n) -= sitemCount;
        return;
      }
    }
  } catch (const std::exception& e) {
    LogError("checkitemQty_Minus", e);
  }
}

bool Factory::ProductsubItem(int pItem, int sItem) {
  try {
    return Catalog().ProductsubItem(pItem, sItem);
  } catch (const std::exception& e) {
    LogError("ProductsubItem", e);
    return false;
  }
}

bool Factory::ProductsaveItem(int Cidx, int sItem) {
  try {
    ClsCell& c = Record(Cidx);
    for (int n = 1; n <= 5; ++n) {
      if (c.SlotItem(n) == sItem) {
        c.SlotCount(n) = std::min(c.SlotCount(n) + 1, kMaxStock);
        return true;
      }
    }
    return false;
  } catch (const std::exception& e) {
    LogError("ProductsaveItem", e);
    return false;
  }
}

bool Factory::ProductsaveNewItem(int Cidx, int sItem) {
  try {
    ClsCell& c = Record(Cidx);
    for (int n = 1; n <= 5; ++n) {
      // Zero and negative item numbers both mean a free slot.
      if (c.SlotItem(n) <= 0) {
        c.SlotItem(n) = sItem;
        c.SlotCount(n) = 1;
        return true;
      }
    }
    return false;
  } catch (const std::exception& e) {
    LogError("ProductsaveNewItem", e);
    return false;
  }
}

bool Factory::GetProductSaveItem(int CellIdx, int SaveIdx) {
  try {
    return Record(CellIdx).SlotItem(SaveIdx) > 0;
  } catch (const std::exception& e) {
    LogError("GetProductSaveItem", e);
    return false;
  }
}

void Factory::GetProductSaveItemSell(int CellIdx, int SaveIdx) {
  try {
    ClsCell& c = Record(CellIdx);
    // References into the cell's record, so clearing them below empties the slot itself; the
    // amount has to be worked out before that.
    int& item = c.SlotItem(SaveIdx);
    int& count = c.SlotCount(SaveIdx);
    if (item <= 0) return;
    Decimal amount = Catalog().SendItemOutPutPrice(item) * Decimal(count);
    if (ClsData::G_DoubleAD01TimeRest > 0) amount = amount * Decimal(2);
    ClsData::G_Money = ClsData::G_Money + amount;
    item = 0;
    count = 0;
  } catch (const std::exception& e) {
    LogError("GetProductSaveItemSell", e);
  }
}

std::string Factory::GetCellItemQty(int CellIdx, int itemidx) {
  try {
    // Returning before the record lookup keeps the ordinary case of no selection out of the error
    // log.
    if (itemidx == 0 || CellIdx < 0) return "";  // no item, or no cell selected
    ClsCell& c = Record(CellIdx);
    // The first slot with the item decides, and a count of zero gives empty text rather than "0".
    for (int n = 1; n <= 5; ++n)
      if (c.SlotItem(n) == itemidx) return c.SlotCount(n) > 0 ? std::to_string(c.SlotCount(n)) : "";
    return "";
  } catch (const std::exception& e) {
    LogError("GetCellItemQty", e);
    return "";
  }
}

void Factory::GetCellInfoSave(int CellIdx, int& item1, int& count1, int& item2, int& count2, int& item3, int& count3,
                              int& item4, int& count4, int& item5, int& count5) {
  try {
    // If the lookup throws, none of the output arguments has been written and they keep the
    // caller's values.
    const ClsCell& c = Record(CellIdx);
    item1 = c.Sitem01, count1 = c.Sitem01Count;
    item2 = c.Sitem02, count2 = c.Sitem02Count;
    item3 = c.Sitem03, count3 = c.Sitem03Count;
    item4 = c.Sitem04, count4 = c.Sitem04Count;
    item5 = c.Sitem05, count5 = c.Sitem05Count;
  } catch (const std::exception& e) {
    LogError("GetCellInfoSave", e);
  }
}

}  // namespace mk
