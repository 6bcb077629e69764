/*
 * Passes the settings panel's inputs on and keeps failures from reaching the caller. Each handler
 * runs its work inside Guarded, which turns a standard exception into a log line headed by the
 * handler's name. A missing SoundManager or PopupManager is raised as such an exception, so it
 * ends up in the same log.
 */
#include "game/ui/ClsSetting.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/defs/TextIds.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/ui/SoundManager.h"

namespace mk {

namespace {

SoundManager& Sound() {
  if (!SoundManager::instance) throw std::runtime_error("SoundManager is not in the scene");
  return *SoundManager::instance;
}

template <class F>
void Guarded(const char* line, F&& f) {
  // Only exceptions derived from std::exception stop here; any other type passes on to the caller.
  try {
    f();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string(line) + e.what(), true, 1);
  }
}

}  // namespace

void ClsSetting::BGMToggle(bool value) {
  Guarded("ClsSetting::BGMToggle error=", [&] { Sound().BGMToggle(value); });
}

void ClsSetting::SoundEffToggle(bool value) {
  Guarded("ClsSetting::SoundEffToggle error=", [&] { Sound().SoundEffToggle(value); });
}

void ClsSetting::TestModeToggle(bool value) {
  Guarded("ClsSetting::TestModeToggle error=", [&] { Sound().TestModeToggle(value); });
}

void ClsSetting::ItemShowToggle(bool value) {
  Guarded("ClsSetting::ItemShowToggle error=", [&] { Sound().ItemShowToggle(value); });
}

void ClsSetting::LangSelect(int value) {
  Guarded("ClsSetting::LangSelect error=", [&] { Sound().LangSelect(value); });
}

void ClsSetting::GameRestart() {
  Guarded("ClsSetting::GameRestart error=", [] {
    if (!PopupManager::instance) throw std::runtime_error("PopupManager is not in the scene");
    // at() throws when the language list is too short, so that case is logged too and no popup
    // opens.
    PopupManager::instance->CommonPopup03(500, ClsData::G_Lang_S.at(text::kRestartQuestion));
  });
}

}  // namespace mk
