#pragma once
// One product tile of a blueprint: the item's picture, number, name and sale price. Tapping it
// while an assembler is selected chooses that product for the assembler.

#include <string>

#include "game/state/Engine.h"

namespace mk {

class ItemBP : public Behaviour {
 public:
  Node* itemImage = nullptr;
  Node* tNo = nullptr;
  Node* tName = nullptr;
  Node* tSale = nullptr;
  Node* lockMark = nullptr;  // shown over the picture while the item is not available
  int itemidx = -1;

  // First run: the item's picture, "No." and number, name and "$" price in red.
  void Start() override;
  // Shows or hides the lock mark from the catalog's availability (research changes it).
  void RefreshLock();
  void ItemBPClick();

 private:
  // Shows a refusal in the message bar and in the common popup.
  static void Refuse(const std::string& text);
};

}  // namespace mk
