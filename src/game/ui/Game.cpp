#include "game/ui/Game.h"

#include "game/state/Engine.h"
#include "game/catalog/PopupManager.h"
#include "game/defs/NodeNames.h"
#include "game/floor/ClsDelegateData.h"
#include "game/floor/CameraMove.h"
#include "game/floor/Factory.h"
#include "game/progress/ScriptManager.h"
#include "game/services/GameGoogleManager.h"
#include "game/ui/Quorrel.h"
#include "game/ui/ServicePanels.h"
#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/ClsStart.h"
#include "game/state/Com01.h"
#include "game/ui/ClsBtnClick.h"
#include "game/ui/ClsInfoHelp.h"
#include "game/ui/ClsMssage.h"
#include "game/ui/SoundManager.h"
#include "game/ui/BoostPanel.h"
#include "game/ui/CellMenus.h"
#include "game/ui/BuildDirection.h"
#include "game/ui/Keys.h"
#include "game/ui/Feedback.h"
#include "game/ui/StrokeBuild.h"
#include "game/ui/InfoPanel.h"
#include "game/ui/Screen.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartPanel.h"
#include "game/ui/Icons.h"
#include "game/ui/TopBar.h"
#include "game/catalog/ItemPictures.h"
#include "game/ui/ResearchPanel.h"
#include "game/ui/SalePopup.h"
#include "game/ui/FactoryPanel.h"
#include "game/ui/UpgradePanel.h"
#include "game/floor/FloorPictures.h"
#include "platform/picture.h"

namespace mk {

namespace {
template <class T>
T& Controller(Node& parent, const char* name) {
  return parent.AddChild(name)->Add<T>();
}
}  // namespace

PictureRegistry& Game::pictures() {
  static PictureRegistry registry;
  return registry;
}

void Game::RegisterPictures() {
  // Painted once per process; a test that builds many games reuses them.
  if (pictures().Has("start.emblem")) return;
  RegisterFloorPictures(pictures());
  RegisterItemPictures(pictures());
  RegisterIcons(pictures());
  RegisterFactoryPictures(pictures());
  RegisterResearchPictures(pictures());
  RegisterUpgradePictures(pictures());
  RegisterSalePictures(pictures());
  RegisterBoostPictures(pictures());
  RegisterServicePictures(pictures());
  RegisterDirectionPictures(pictures());
  RegisterStartPictures(pictures());  // last: its name marks the set as complete
}

Game::Game(Runtime& runtime, Host& host) : runtime_(runtime) {
  ClsData::ResetDefaults();
  Presenter::Install(&presenter_);
  Engine::runtime = &runtime;
  Engine::host = &host;
  Com01::clock = &runtime.clock();
  runtime.scheduler().onError = [](const std::exception& e) {
    Com01::ShowLog(std::string("Scheduler::Routine Error=") + e.what(), true, 1);
  };

  RegisterPictures();

  Scene& scene = runtime.scene();
  Node& controllers = *scene.world().AddChild("Controllers");
  // Start-up first: it loads the settings and texts that the panels show.
  Controller<ClsStart>(controllers, "ClsStart");
  BuildTopBar(scene);
  BuildQuorrelBubble(scene);  // right under the top bar: every panel covers it
  BuildScreen(scene);
  BuildSettingsPanel(scene);
  BuildCellMenus(scene);
  BuildDirectionChooser(scene);
  BuildFactoryPanel(scene);
  BuildResearchPanel(scene);
  BuildUpgradePanel(scene);
  BuildSalePopup(scene);
  BuildBoostPanel(scene);
  // The rows of boost and upgrade buttons belong to the frame under the top bar: every panel
  // opens over them.
  if (Node* top = scene.canvas().FindChild(defs::node::kTopBar))
    for (const char* row : {"pan0201Sub", defs::node::kBoostRow})
      if (Node* n = scene.canvas().FindChild(row)) n->SetSiblingIndex(top->SiblingIndex() + 1);
  BuildHelpPanels(scene);
  // The service's own screens lie over every panel; the common popups still rise above them.
  BuildServicePanels(scene);
  BuildStartPanel(scene);
  BuildFloor(controllers);
  Controller<PopupManager>(controllers, "PopupManager");
  Controller<SoundManager>(controllers, "SoundManager");
  Controller<ClsMssage>(controllers, "ClsMssage");
  Controller<ClsInfoHelp>(controllers, "ClsInfoHelp");
  Controller<ClsDelegateData>(controllers, "ClsDelegateData");
  Controller<GameGoogleManager>(controllers, "GameGoogleManager");
  Controller<ScriptManager>(controllers, "ScriptManager");
  Controller<ClsGameInfo>(controllers, "ClsGameInfo");
  Controller<CameraMove>(scene.world(), defs::node::kMainCamera);
  Controller<Keys>(controllers, "Keys");
  Controller<StrokeBuild>(controllers, "StrokeBuild");
  Controller<Feedback>(controllers, "Feedback");
  auto& buttons = Controller<ClsBtnClick>(controllers, "ClsBtnClick");

  if (Node* startButton = scene.Find(defs::node::kStartButton))
    startButton->Get<Button>()->onClick = [&buttons] { buttons.PanStartClick(); };
}

Game::~Game() {
  // The hub's lists are process-wide; a next game in the same process starts with none.
  ClsDelegateData::ClearAll();
  Com01::clock = nullptr;
  if (&Presenter::Get() == &presenter_) Presenter::Install(nullptr);
  if (Engine::runtime == &runtime_) {
    Engine::runtime = nullptr;
    Engine::host = nullptr;
  }
}

}  // namespace mk
