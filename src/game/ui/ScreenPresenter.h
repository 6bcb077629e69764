#pragma once
// The screen's side of what the rules show and play: each call reaches the controller or list
// that does it, and does nothing while that controller is not in the scene.

#include "game/state/Presenter.h"

namespace mk {

class ScreenPresenter final : public Presenter {
 public:
  void PlaySale() override;
  void PlayConstructionDone() override;
  void PlayResearchDone() override;
  void ShowHint(const std::string& text) override;
  void ShowBuildPrice(const std::string& amount) override;
  void ShowDeleteAmount(const std::string& amount) override;
  void Back() override;
  // Throws when the help controller is missing: the panel switch logs it.
  void BluePrintStart(int flag) override;
  void LayoutItemGrid(Node* content) override;
  bool ItemListWasDragged(const Node* widget) override;
  void LayoutResearchList(Node* list) override;
  bool ResearchListWasDragged(const Node* widget) override;
  void ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>& unlocked) override;
  void ShowLeaderboard(const std::string& userName, std::optional<std::int64_t> score) override;
};

}  // namespace mk
