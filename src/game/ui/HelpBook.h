#pragma once
// The help book: four pages of texts with their page buttons. It is built into the
// information panel's fourth tab and moves to the help-page panel when that one opens.

#include "platform/scene.h"

namespace mk {

// Builds the book ("Pan0202InfoSub4") under `parent`, its top at the parent's origin.
Node* BuildHelpBook(Node* parent);

// Fits the help book (page buttons and pages) to the size of the node it hangs in.
void FitHelpBook(Node& book);

// Where the help book goes on the help-page panel: a node at the top of `pan02040006Content`
// (made the first time), or null when that panel is not on the screen.
Node* EnsureHelpPageSlot(Scene& scene);

}  // namespace mk
