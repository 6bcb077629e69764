#include "game/ui/NodeHelpers.h"

namespace mk {

Node* NoTouch(Node* n) {
  if (Image* img = n->Get<Image>()) img->raycastTarget = false;
  return n;
}

Node* Bold(Node* label) {
  label->Get<Text>()->bold = true;
  return label;
}

void Show(Node* n, bool on) {
  if (n) n->SetActive(on);
}

}  // namespace mk
