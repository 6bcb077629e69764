#pragma once
// The two upgrade lines of the open factory.

#include <vector>

#include "game/state/Engine.h"

namespace mk {

class ClsLevelUP01;
class ClsLevelUP02;

class ScriptManager : public SingletonBehaviour<ScriptManager> {
 public:
  // The line components in the order they registered; the game has one of each.
  std::vector<ClsLevelUP01*> ClsLevelUP01Script;
  std::vector<ClsLevelUP02*> ClsLevelUP02Script;

  // Starts with empty lists, then takes in the lines that the screen made before this
  // controller existed (they could not register then).
  void OnAwake() override;

  void AddClsLevelUP01ScriptToList(ClsLevelUP01* script);
  void AddClsLevelUP02ScriptToList(ClsLevelUP02* script);
  // A line that goes away leaves its list (its destructor calls these).
  void RemoveClsLevelUP01Script(const ClsLevelUP01* script);
  void RemoveClsLevelUP02Script(const ClsLevelUP02* script);

  // Loads the first registered line for the open factory; nothing when none registered.
  void LevelUp01Set();
  void LevelUp02Set();
};

}  // namespace mk
