#pragma once
// The settings panel's handlers: the switches and the language list forward to SoundManager,
// the restart button asks first.

#include "game/state/Engine.h"

namespace mk {

class ClsSetting : public Behaviour {
 public:
  void BGMToggle(bool value);
  void SoundEffToggle(bool value);
  void TestModeToggle(bool value);
  void ItemShowToggle(bool value);
  void LangSelect(int value);
  // The restart question (common popup 3); its OK restarts the game.
  void GameRestart();
};

}  // namespace mk
