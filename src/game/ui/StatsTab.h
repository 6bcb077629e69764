#pragma once
// The information panel's statistics tab: the open factory's per-minute income over the last
// hour and the last day, every factory's income now, and the products sold in the last hour.
// Charts are plain scene nodes, built when the tab opens and rebuilt at each minute tick
// while it stays open; a closed tab is an inactive layer and does no work.

#include <string>

#include "platform/scene.h"

namespace mk {

// The tab's layer content under `layer` (a node at the content area's top): a scrolling view
// "Pan0202InfoSub5View". Returns the view.
Node* BuildStatsLayer(Node* layer);

// Rebuilds every chart of the layer from IncomeHistory for the open factory.
void RefreshStats(Node& layer);

// Keeps an open tab in step with the history: one integer compare a frame while the layer
// is active and on screen, a rebuild when a minute was recorded.
// Scrolled, it hides what lies wholly outside the view, so nothing of the charts is found
// under the tab row or the bottom menu.
class StatsRefresh : public Behaviour {
 public:
  void Update(float dt) override;
  void Cull();
  long long seen = -1;
  Node* view = nullptr;
  Node* content = nullptr;
  float culledAt = 1e9f;  // the content's y when last culled
};

namespace stats {
// The top of the value axis: the smallest 1, 2 or 5 times a power of ten at or above `v`
// (1 for nothing to show).
double NiceMax(double v);
}  // namespace stats

}  // namespace mk
