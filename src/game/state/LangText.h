#pragma once
// The interface text of the chosen language by its entry number.

#include <string>

namespace mk {

// Entry `entry` of the interface table, or the empty text before the tables exist or for an
// entry past their end.
std::string Lang(int entry);

// The text with every `what` replaced by `with`: how the tables' placeholders ("@@@", "###")
// get their item name, factory name or amount.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

}  // namespace mk
