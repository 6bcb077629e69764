#pragma once
// The start-up controller: fixes the screen, sets up the save folder, loads the settings and
// the language tables when created, and the game-info file when started.

#include <string>
#include <vector>

#include "game/state/Engine.h"

namespace mk {

class ClsStart : public Behaviour {
 public:
  void Awake() override;
  void Start() override;

  void LoadLangData();
  void SetL();
  // The language of the tables built at start (0-3). A new choice in the settings shows from
  // the next launch, so fonts and our own captions follow this, not G_LangSelect.
  static inline int languageShown = 0;
  void LoadItemLangData();
  void SetItemL();
  bool FileSettingLoad();
  bool FileFileGameInfoLoad();

  std::vector<std::string> Lang_K, Lang_E, Lang_J, Lang_C;
  std::vector<std::string> LangItem_K, LangItem_E, LangItem_J, LangItem_C;
};

}  // namespace mk
