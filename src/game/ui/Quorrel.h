#pragma once
// The promotion bubble: a small picture that blinks once a second and opens the store page of
// the maker's other app when touched.

#include <string>

#include "game/state/Engine.h"

namespace mk {

class Scene;

class Quorrel : public Behaviour {
 public:
  Quorrel();
  void Start() override;

  // Opens the other app's store page; changes nothing in the game.
  void ShowBubble();
  // Every second: B1 takes the visibility of Flag, then Flag turns over. Never ends by itself.
  Routine IEBShow();

  const std::string& url() const { return Appurl; }

 private:
  std::string Appurl;

 public:
  Node* B1 = nullptr;  // the picture that blinks

 private:
  bool Flag = false;
};

// The bubble on the left, under the top bar's strip, clear of the buttons: node "Quorrel"
// with the component, its button "Quorrel.ShowBubble" (always touchable) and the picture B1
// inside it. Nothing is built, and null returned, when the build has no promotion address.
Node* BuildQuorrelBubble(Scene& scene);

}  // namespace mk
