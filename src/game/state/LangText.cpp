#include "game/state/LangText.h"

#include "game/state/ClsData.h"

namespace mk {

std::string Lang(int entry) {
  const auto& t = ClsData::G_Lang_S;
  return entry >= 0 && size_t(entry) < t.size() ? t[size_t(entry)] : std::string();
}

}  // namespace mk
