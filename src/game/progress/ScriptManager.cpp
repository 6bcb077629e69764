/*
 * Keeps one list per upgrade line and passes refresh requests on to the first entry. Lines enter
 * through the scan in OnAwake or from their own Awake, and leave in their destructors. The lists
 * hold plain pointers and own nothing.
 */
#include "game/progress/ScriptManager.h"

#include <algorithm>

#include "game/progress/ClsLevelUP.h"

namespace mk {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* script) {
  // A line can arrive both from the scan and from its own Awake; the search keeps it listed once.
  if (script && std::find(list.begin(), list.end(), script) == list.end()) list.push_back(script);
}

template <class T>
void Drop(std::vector<T*>& list, const T* script) {
  std::erase(list, script);
}

}  // namespace

void ScriptManager::OnAwake() {
  ClsLevelUP01Script.clear();
  ClsLevelUP02Script.clear();
  for (Behaviour* b : node->scene()->behaviours()) {
    if (auto* l1 = dynamic_cast<ClsLevelUP01*>(b)) AddClsLevelUP01ScriptToList(l1);
    if (auto* l2 = dynamic_cast<ClsLevelUP02*>(b)) AddClsLevelUP02ScriptToList(l2);
  }
}

void ScriptManager::AddClsLevelUP01ScriptToList(ClsLevelUP01* script) { AddOnce(ClsLevelUP01Script, script); }
void ScriptManager::AddClsLevelUP02ScriptToList(ClsLevelUP02* script) { AddOnce(ClsLevelUP02Script, script); }
void ScriptManager::RemoveClsLevelUP01Script(const ClsLevelUP01* script) { Drop(ClsLevelUP01Script, script); }
void ScriptManager::RemoveClsLevelUP02Script(const ClsLevelUP02* script) { Drop(ClsLevelUP02Script, script); }

void ScriptManager::LevelUp01Set() {
  // Calling front() on an empty vector is undefined behaviour, hence the test.
  if (!ClsLevelUP01Script.empty()) ClsLevelUP01Script.front()->LevelUP01Setting();
}

void ScriptManager::LevelUp02Set() {
  if (!ClsLevelUP02Script.empty()) ClsLevelUP02Script.front()->LevelUP02Setting();
}

}  // namespace mk
