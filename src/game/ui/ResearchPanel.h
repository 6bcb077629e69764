#pragma once
// The research panel's rows: a scrolling list `m_BaseRNDList` in `pan02040004Content` and the
// inactive row template `m_BaseRND` that the research list copies once per row.

namespace mk {

class Node;
class PictureRegistry;
class Scene;

void RegisterResearchPictures(PictureRegistry& pictures);
// Builds into the panels that BuildScreen made (found by name).
void BuildResearchPanel(Scene& scene);

// Stacks the live rows of the list from its top and keeps the scroll within the new length.
void LayoutResearchList(Node* list);
// True while the list holding this widget is being dragged (or was, by the touch that is
// ending now): the release of a drag is not a tap.
bool ResearchListWasDragged(const Node* widget);

}  // namespace mk
