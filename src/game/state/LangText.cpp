#include "game/state/LangText.h"

#include "game/state/ClsData.h"

namespace mk {

std::string Lang(int entry) {
  const auto& t = ClsData::G_Lang_S;
  return entry >= 0 && size_t(entry) < t.size() ? t[size_t(entry)] : std::string();
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // Past each replacement, so a `with` that holds `what` is not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace mk
