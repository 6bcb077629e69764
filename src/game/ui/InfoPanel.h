#pragma once
// The information panel (factory figures, blueprints, work cells, help pages), the help-page
// panel's pages, the message bar, and the information and settings buttons of the top bar.

#include <vector>

#include "game/catalog/PopupManager.h"
#include "platform/scene.h"

namespace mk {

struct InputState;

// A clipped view over a taller (or, when pinched larger, wider) content node that a finger
// drags. The content's pivot is its top centre and its children lie below it. When something
// else scales the content (a pinch in picture mode), the point under the view's centre stays.
class ScrollPane : public Behaviour {
 public:
  Node* content = nullptr;
  Vec2 contentSize;     // before the content's scale
  Node* bar = nullptr;  // scroll indicator along the right edge, optional

  void SetContent(Node* c, Vec2 size);
  void ScrollToTop();
  // Brings a node of the content to the top of the view.
  void ScrollTo(const Node& target);
  void Update(float dt) override;
  // Keeps the content inside the view.
  void Clamp();
  // True while the finger that is just being lifted travelled far enough to be a drag, so the
  // tile it ends on is not tapped.
  static bool WasDrag(const InputState& in);

 private:
  bool StartsHere(Vec2 canvasPoint) const;
  void UpdateBar();
  float lastScale_ = 1;
  bool dragging_ = false;
  int touchId_ = -1;
};

// Builds `pan0202Info` off screen, the help book, the message bar and the two top-bar buttons.
void BuildHelpPanels(Scene& scene);

// Captions of the help panels that come from the language table (tabs, labels, factory names).
void WriteHelpPanelTexts(Scene& scene);

// The message bar's strip is drawn only while a message scrolls.
void ShowMessageBar(Scene& scene, bool on);

// Final product of a factory's blueprint (0 to 4), or -1.
int BlueprintFinalItem(int factoryIdx);

// One line of a blueprint: the item, how deep under the final product it hangs, and whether
// this is its first appearance (a tile with its own ingredients beneath) or a reference to
// the tile above.
struct BlueprintRow {
  int item = 0;
  int depth = 0;
  bool full = true;
  int parent = -1;  // row of the product this one is an ingredient of
};

// The product tree of `finalItem` from the catalog's recipes, depth first, each item
// expanded once.
std::vector<BlueprintRow> BlueprintRows(const std::vector<PopupManager::ClsItem>& catalog, int finalItem);

// Lays the blueprint of a factory into `page` (tiles, references and connecting lines) from the
// item catalog and returns the page's size; nothing is built, and (0, 0) returned, while the
// catalog is not loaded.
Vec2 BuildBlueprintPage(Node& page, int factoryIdx);

// Where the help book goes on the help-page panel: a node at the top of `pan02040006Content`
// (made the first time), or null when that panel is not on the screen.
Node* EnsureHelpPageSlot(Scene& scene);

// Fits the help book (page buttons and pages) to the size of the node it hangs in.
void FitHelpBook(Node& book);

}  // namespace mk
