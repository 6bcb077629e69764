#pragma once
// Small helpers the panel builders and controllers share for the nodes they make and show.

#include "platform/scene.h"

namespace mk {

// The node's picture lets touches through to what lies beneath; returns the node.
Node* NoTouch(Node* n);

// The label's text is bold; returns the label.
Node* Bold(Node* label);

// Shows or hides the node; a node that is not there is left alone.
void Show(Node* n, bool on);

}  // namespace mk
