#pragma once
// What a script sees of the scene: where a node lies on the canvas, what a tap at its centre
// would reach, the names close to a mistyped one, and scrolling a list to show a row.

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace mk {

// A node's rectangle on the canvas (centre origin, y up): the box around its corners, world
// nodes seen through the camera.
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;
};
CanvasRect RectOnCanvas(const Scene& scene, const Node& node);

// Where a tap at the centre of a node goes, as the runtime routes a touch.
struct TapReach {
  Vec2 point;              // the centre, in canvas units
  bool onScreen = false;
  bool reaches = false;    // the tap would reach the node (or the control it belongs to)
  Node* taker = nullptr;   // what takes the tap: a widget, a floor cell, an open drop-down; or null
};
TapReach ReachOf(Runtime& runtime, const Node& node);

// One instance of a sprite batch (an item on the floor), which scripts see as a node of its
// own: named after its look, a child of the batch's node at the instance's position.
struct BatchInstance {
  const Node* node = nullptr;  // the batch's
  size_t index = 0;            // into its instances
};
CanvasRect RectOnCanvas(const Scene& scene, const BatchInstance& item);
TapReach ReachOf(Runtime& runtime, const BatchInstance& item);
// The first drawn batch instance of that name under an active node, in the order of the scene.
std::optional<BatchInstance> FindBatchInstance(const Scene& scene, const std::string& name);

// Every active node of the canvas, then of the floor, as a JSON array of
// {name, x, y, w, h, tappable, coveredBy}; a sprite batch's node stands for its instances.
std::string NodesJson(Runtime& runtime);

// Up to `most` names of active nodes closest to `name`: by edit distance, then by the
// length of the prefix they share.
std::vector<std::string> ClosestNames(const Scene& scene, const std::string& name, size_t most = 5);

// Scrolls the list that holds `node` until the node is fully in view; an error text when it
// is in no scrolling list or cannot be shown whole.
std::optional<std::string> Reveal(Node& node);

}  // namespace mk
