#pragma once
// What the rules show and play on a screen they do not own: a sound, a line of the message
// bar, a panel step, a scrolling list, the local games service's screens. The ui implements it
// and installs it when it builds the game; a game of rules alone (as their tests build it) has
// the quiet one, which shows and plays nothing and never sees a list dragged.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/defs/GPGSIds.h"

namespace mk {

class Node;

class Presenter {
 public:
  virtual ~Presenter() = default;

  // Sounds: a sale at an output, a finished construction, a finished research.
  virtual void PlaySale() = 0;
  virtual void PlayConstructionDone() = 0;
  virtual void PlayResearchDone() = 0;

  // The message bar: a hint, the price of the marked cells to build, the refund of those to delete.
  virtual void ShowHint(const std::string& text) = 0;
  virtual void ShowBuildPrice(const std::string& amount) = 0;
  virtual void ShowDeleteAmount(const std::string& amount) = 0;

  // Panels: the back key walks the screen back one level; the blueprint mode starts or ends.
  virtual void Back() = 0;
  virtual void BluePrintStart(int flag) = 0;

  // The material and separator lists and the research list: their rows laid out again, and
  // whether the touch on one of their widgets is a drag of the list rather than a tap.
  virtual void LayoutItemGrid(Node* content) = 0;
  virtual bool ItemListWasDragged(const Node* widget) = 0;
  virtual void LayoutResearchList(Node* list) = 0;
  virtual bool ResearchListWasDragged(const Node* widget) = 0;

  // The local games service's achievements and money leaderboard.
  virtual void ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>& unlocked) = 0;
  virtual void ShowLeaderboard(const std::string& userName, std::optional<std::int64_t> score) = 0;

  // The installed one, or the quiet one while none is.
  static Presenter& Get();
  // Null puts the quiet one back. The installer removes its own before it goes.
  static void Install(Presenter* presenter);
};

}  // namespace mk
