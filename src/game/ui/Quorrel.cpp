/*
 * Builds the blinking promotion bubble and opens its address on a touch. BuildQuorrelBubble makes
 * the nodes and sets B1; Start then launches IEBShow, which toggles only that picture, so the
 * button keeps taking touches while it is hidden. The address is copied when the component is
 * constructed.
 */
#include "game/ui/Quorrel.h"

#include "game/ui/Game.h"
#include "game/ui/ServicePanels.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/Style.h"
#include "platform/picture.h"
#include "platform/scene.h"

namespace mk {

namespace {
constexpr Vec2 kBubbleAt{-362, 505};
constexpr float kBubbleSize = 92;
}  // namespace

Quorrel::Quorrel() : Appurl(ServiceSettings::promoUrl) {}

void Quorrel::Start() { Engine::scheduler().Start(IEBShow(), node); }

void Quorrel::ShowBubble() {
  if (!Appurl.empty() && Engine::host) Engine::host->OpenURL(Appurl);
}

// Flag starts false, so the picture hides after the first second and returns after the next: a
// full blink takes two.
Routine Quorrel::IEBShow() {
  for (;;) {
    co_await Wait{1.f};
    if (B1) B1->SetActive(Flag);
    Flag = !Flag;
  }
}

Node* BuildQuorrelBubble(Scene& scene) {
  if (ServiceSettings::promoUrl.empty()) return nullptr;
  // The pictures are registered only if they are not there yet.
  if (!Game::pictures().Has("service.bubble")) RegisterServicePictures(Game::pictures());
  Node* root = scene.canvas().AddChild("Quorrel");
  root->position = kBubbleAt;
  auto& q = root->Add<Quorrel>();
  Node* button = root->AddChild("Quorrel.ShowBubble");
  button->size = {kBubbleSize, kBubbleSize};
  // A clear, round touch area: the picture inside it blinks, the button stays.
  auto& area = button->Add<Image>();
  area.color = {0, 0, 0, 0};
  area.cornerRadius = kBubbleSize / 2;
  button->Add<Button>().onClick = [&q] { q.ShowBubble(); };
  q.B1 = style::Picture(button, "Quorrel.B1", {0, 0}, {kBubbleSize, kBubbleSize}, "service.bubble");
  return root;
}

}  // namespace mk
