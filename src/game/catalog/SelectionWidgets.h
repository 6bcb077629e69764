#pragma once
// The widgets of the build menu and of the material and product choice: the rows of the
// work-cell list, the buttons of the material and separator lists, and the bar displays that
// follow the current choice through the event hub.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/state/Engine.h"
#include "platform/decimal.h"

namespace mk {

// One row of the work-cell list. Rows register themselves in creation order, so row i shows
// catalog row i.
class BaseCell : public Behaviour {
 public:
  Node* nameText = nullptr;
  Node* descText = nullptr;
  Node* priceText = nullptr;
  Node* cellImage = nullptr;
  int cellKind = 0;

  // The rows in creation order (the build menu's row list).
  static const std::vector<BaseCell*>& rows();

  void Awake() override;
  void Update(float dt) override;
  ~BaseCell() override;

  void SetBaseCell(const std::string& Name, const Decimal& price, int kind, const std::string& Desc);
  void btnClick();
  // Leaves the row list at once (the node itself goes at the end of the frame).
  void Retire();

 private:
  Decimal price_;
  bool priced_ = false;
};

// The build bar's button that shows the chosen work-cell kind.
class CellChange : public Behaviour {
 public:
  Node* cellNameText = nullptr;
  Node* cellImage = nullptr;

  void Awake() override;
  ~CellChange() override;
  void BaseCellImageChange(int kind);
};

// One button of the material list or the separator item list. Its node is named
// "BaseItem.btnClick.<item>"; the item number is read back from the name.
class BaseItem : public Behaviour {
 public:
  Node* itemNameText = nullptr;
  Node* itemImage = nullptr;
  Node* itemIdxText = nullptr;
  Node* LockObject = nullptr;
  int itemidx = -1;
  bool isalive = false;
  bool sflag = false;
  int itemKind = 0;

  // Everything a button does when it first runs happens here, at creation: a button in a list
  // that is never opened must still leave with the factory switch.
  void Awake() override;
  ~BaseItem() override;

  void btnClick();
  void BaseItemClearsetting();
  void ItemPopUPWork(int workKind, int Ritemidx);

  // The item number at the end of a button name ("BaseItem.btnClick.57" -> 57), -1 if none.
  static int ItemFromName(const std::string& name);
};

// The input and separator bar's first item button.
class ItemChange : public Behaviour {
 public:
  Node* itemNameText = nullptr;
  Node* itemImage = nullptr;

  void Awake() override;
  ~ItemChange() override;
  void BaseItemImageChange(int idx);
};

// The input and separator bar's second item button.
class ItemChange3 : public Behaviour {
 public:
  Node* itemNameText = nullptr;
  Node* itemImage = nullptr;

  void Awake() override;
  ~ItemChange3() override;
  void BaseItemImageChange3(int idx);
};

// The widgets that show one product and its recipe; a null entry is not shown.
struct RecipeNodes {
  Node* number = nullptr;   // "NO.<product>"
  Node* picture = nullptr;
  Node* name = nullptr;
  std::array<Node*, 3> ingPicture{};  // "item.0" when the place is empty
  std::array<Node*, 3> ingName{};
  std::array<Node*, 3> ingNo{};       // "NO.<ingredient>", empty when none
  std::array<Node*, 3> ingNeed{};     // quantity per product, empty for 0
  std::array<Node*, 3> ingStore{};    // what the selected cell holds in store
};
// Fills the widgets for a product and answers the three recipe quantities. Throws
// std::out_of_range for an item number outside the catalog.
std::array<int, 3> ShowRecipe(const RecipeNodes& w, int product);

// Shows the chosen product and its recipe. The assembler bar and the recipe card each carry
// one; a reference left null is simply not shown.
class ProductChange : public Behaviour {
 public:
  Node* pNameText = nullptr;
  Node* txtPopup03ItemNo = nullptr;
  Node* pImage = nullptr;
  Node* item01NameText = nullptr;
  Node* item02NameText = nullptr;
  Node* item03NameText = nullptr;
  Node* item1QtyText = nullptr;
  Node* item2QtyText = nullptr;
  Node* item3QtyText = nullptr;
  int item1Qty = 0, item2Qty = 0, item3Qty = 0;
  Node* item01Image = nullptr;
  Node* item02Image = nullptr;
  Node* item03Image = nullptr;
  // Each ingredient's number and the quantity the selected cell holds in store: kept in step
  // with the rest, so a new product never shows the old recipe's numbers.
  std::array<Node*, 3> itemNoText{};
  std::array<Node*, 3> itemStoreText{};

  void Awake() override;
  ~ProductChange() override;
  void BaseItemImageChange(int idx);
  // Fills the display for a product without changing the choice.
  void Show(int idx);
};

// A research has completed: every material and separator button of that item re-reads its
// availability. What PopupManager.ItemPopUPWork announces.
void RaiseItemPopUPWork(int workKind, int Ritemidx);
// How many buttons listen to it (each live button once).
std::size_t ItemPopUPWorkListeners();

// Text helpers shared by the lists and bars.
std::string ItemNumberText(int idx);  // "No.57", empty for 0 or less
std::string QuantityText(int qty);    // "#": empty for 0

}  // namespace mk
