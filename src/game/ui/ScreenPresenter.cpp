/*
 * Carries out the rules' requests to show or play something by passing them to a singleton
 * controller, a list helper or the service panels, and keeps no state of its own. Sounds, messages
 * and the back step look up their controller at the moment of the call and drop the request when
 * it is absent, so the caller needs no check first. BluePrintStart throws in that case instead,
 * and the layout, drag and service calls pass straight through.
 */
#include "game/ui/ScreenPresenter.h"

#include <stdexcept>

#include "game/ui/CellMenus.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/ResearchPanel.h"
#include "game/ui/ServicePanels.h"
#include "game/ui/SoundClips.h"
#include "game/ui/SoundManager.h"

namespace mk {

void ScreenPresenter::PlaySale() {
  if (SoundManager::instance) SoundManager::instance->SaleSfx();
}

void ScreenPresenter::PlayConstructionDone() {
  if (SoundManager::instance) SoundManager::instance->SoundSfx(SoundClips::ConstructionDone());
}

void ScreenPresenter::PlayResearchDone() {
  if (SoundManager::instance) SoundManager::instance->SoundSfx(SoundClips::ResearchDone());
}

void ScreenPresenter::ShowHint(const std::string& text) {
  if (ClsMssage::instance) ClsMssage::instance->ReveiveMsg(1, text);
}

void ScreenPresenter::ShowBuildPrice(const std::string& amount) {
  if (ClsMssage::instance) ClsMssage::instance->Text020401PriceSet(amount);
}

void ScreenPresenter::ShowDeleteAmount(const std::string& amount) {
  if (ClsMssage::instance) ClsMssage::instance->Text02040003PriceSet(amount);
}

void ScreenPresenter::Back() {
  if (ClsInfoHelp::instance) ClsInfoHelp::instance->EscRun();
}

void ScreenPresenter::BluePrintStart(int flag) {
  if (!ClsInfoHelp::instance) throw std::runtime_error("ClsInfoHelp is not in the scene");
  ClsInfoHelp::instance->BluePrintStart(flag);
}

// The mk:: prefix matters: inside the class the bare name finds this member, which would then call
// itself without end.
void ScreenPresenter::LayoutItemGrid(Node* content) { mk::LayoutItemGrid(content); }

bool ScreenPresenter::ItemListWasDragged(const Node* widget) { return ListWasDragged(widget); }

void ScreenPresenter::LayoutResearchList(Node* list) { mk::LayoutResearchList(list); }

bool ScreenPresenter::ResearchListWasDragged(const Node* widget) { return mk::ResearchListWasDragged(widget); }

void ScreenPresenter::ShowAchievements(const std::array<bool, GPGSIds::kAchievementCount>& unlocked) {
  ServicePanels::ShowAchievements(unlocked);
}

void ScreenPresenter::ShowLeaderboard(const std::string& userName, std::optional<std::int64_t> score) {
  ServicePanels::ShowLeaderboard(userName, score);
}

}  // namespace mk
