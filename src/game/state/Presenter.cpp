/*
 * Routes calls to the one installed presenter, or to a built-in one whose methods do nothing, so
 * callers need no null check.
 */
#include "game/state/Presenter.h"

namespace mk {

namespace {

class QuietPresenter final : public Presenter {
 public:
  void PlaySale() override {}
  void PlayConstructionDone() override {}
  void PlayResearchDone() override {}
  void ShowHint(const std::string&) override {}
  void ShowBuildPrice(const std::string&) override {}
  void ShowDeleteAmount(const std::string&) override {}
  void Back() override {}
  void BluePrintStart(int) override {}
  void LayoutItemGrid(Node*) override {}
  // No drag is ever reported, so a touch counts as a tap.
  bool ItemListWasDragged(const Node*) override { return false; }
  void LayoutResearchList(Node*) override {}
  bool ResearchListWasDragged(const Node*) override { return false; }
  void ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>&) override {}
  void ShowLeaderboard(const std::string&, std::optional<std::int64_t>) override {}
};

QuietPresenter quiet;
Presenter* installed = nullptr;

}  // namespace

Presenter& Presenter::Get() { return installed ? *installed : quiet; }

// Only the pointer is kept: the presenter still belongs to the caller and must stay alive until
// null or another one is installed.
void Presenter::Install(Presenter* presenter) { installed = presenter; }

}  // namespace mk
