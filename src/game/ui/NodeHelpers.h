#pragma once
// Small helpers the panel builders share for the nodes they make (showing and hiding a node,
// which the rules do too, is the look's: style::Show in game/defs/Look.h).

#include <string>

#include "platform/scene.h"

namespace mk {

// The node's picture lets touches through to what lies beneath; returns the node.
Node* NoTouch(Node* n);

// The label's text is bold; returns the label.
Node* Bold(Node* label);

// An empty label that keeps to its box, left aligned unless told, on one or more lines.
Node* TextBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size, float font, Color color,
              HAlign align = HAlign::Left, bool bold = false);

// Places a node between two local y values (top above bottom), `width` wide.
void Span(Node* n, float top, float bottom, float width);

}  // namespace mk
