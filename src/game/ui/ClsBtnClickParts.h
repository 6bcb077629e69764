#pragma once
// What the files of ClsBtnClick's handlers share: the controllers they call (each throws for
// the handler's own catch when the scene has none), the catch with its log line, and the
// opening of the boost and upgrade panels.

#include <exception>
#include <functional>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/Factory.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"

namespace mk::clicks {

PopupManager& Panels();
ClsDelegateData& Hub();
Factory& Floor();

// Runs one handler; a failure is logged as "ClsBtnClick::<op>=<message>" and the screen stays as
// far as the handler got.
template <class F>
void Guarded(const char* op, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsBtnClick::") + op + "=" + e.what(), true, 1);
  }
}

// True in the turn, delete and build modes of the floor, where these panels stay shut.
bool FloorEditing();

// Opens a boost page or an upgrade line as panel state `level`: the same button again closes
// the panels; the floor's edit modes ignore the press; a cell selection is cancelled, the boost
// and upgrade panels close, `show` brings up what the button shows, and the bottom menu stays.
// Throws before the state is set when something fails.
void OpenMoneyPanel(ClsBtnClick& buttons, int level, const std::function<void(PopupManager&)>& show);

}  // namespace mk::clicks
