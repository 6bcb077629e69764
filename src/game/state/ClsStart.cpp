#include "game/state/ClsStart.h"

#include <exception>

#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/LangTables.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"

namespace mk {

namespace savefile {
std::string CellFile(int factoryIdx) {
  std::string digits = std::to_string(factoryIdx);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return "/ako2cc2yy68oxv79xzd50ehrkh" + digits + ".icfg";
}
}  // namespace savefile

void ClsStart::Awake() {
  Engine::host->SetResolution(850, 1540, true);
  Engine::host->SetTargetFrameRate(60);
  ClsData::DicDeleteCell.clear();
  ClsData::DicBuildCell.clear();
  try {
    ClsData::G_RootPAthpersistentDataPath = Engine::host->PersistentDataPath() + "/Data";
    files::CreateDirectories(ClsData::G_RootPAthpersistentDataPath);
  } catch (const std::exception& e) {
    // Without a save folder nothing further of the creation step runs; the runtime reports it.
    std::printf("ClsStart::Awake Error=%s\n", e.what());
    return;
  }
  FileSettingLoad();
  LoadLangData();
  LoadItemLangData();
}

void ClsStart::Start() { FileFileGameInfoLoad(); }

namespace {
template <size_t N>
std::vector<std::string> Copy(const std::array<std::string_view, N>& table) {
  return std::vector<std::string>(table.begin(), table.end());
}
}  // namespace

void ClsStart::LoadLangData() {
  Lang_K = Copy(lang::Lang_K);
  Lang_E = Copy(lang::Lang_E);
  Lang_J = Copy(lang::Lang_J);
  Lang_C = Copy(lang::Lang_C);
  ClsData::G_Lang_S.assign(Lang_K.size(), std::string());
  SetL();
}

void ClsStart::SetL() {
  const std::vector<std::string>* src = &Lang_E;
  switch (ClsData::G_LangSelect) {
    case 1: src = &Lang_K; break;
    case 2: src = &Lang_J; break;
    case 3: src = &Lang_C; break;
    default: break;
  }
  for (size_t i = 0; i < ClsData::G_Lang_S.size() && i < src->size(); ++i) ClsData::G_Lang_S[i] = (*src)[i];
  languageShown = ClsData::G_LangSelect >= 0 && ClsData::G_LangSelect <= 3 ? ClsData::G_LangSelect : 0;
}

void ClsStart::LoadItemLangData() {
  LangItem_K = Copy(lang::LangItem_K);
  LangItem_E = Copy(lang::LangItem_E);
  LangItem_J = Copy(lang::LangItem_J);
  LangItem_C = Copy(lang::LangItem_C);
  ClsData::G_LangItem_S.assign(lang::kItemCount, std::string());
  SetItemL();
}

void ClsStart::SetItemL() {
  const std::vector<std::string>* src = &LangItem_E;
  switch (ClsData::G_LangSelect) {
    case 1: src = &LangItem_K; break;
    case 2: src = &LangItem_J; break;
    case 3: src = &LangItem_C; break;
    default: break;
  }
  for (size_t i = 0; i < ClsData::G_LangItem_S.size() && i < src->size(); ++i)
    ClsData::G_LangItem_S[i] = (*src)[i];
}

bool ClsStart::FileSettingLoad() {
  try {
    auto lines = SaveFile::Read(ClsData::G_RootPAthpersistentDataPath + savefile::kSettings);
    if (!lines) {
      ClsData::G_SoundEffectFlag = true;
      ClsData::G_SoundBgmFlag = true;
      ClsData::G_FirstGame = true;
      std::string lang = Engine::host->DeviceLanguage();
      ClsData::G_LangSelect = lang == "zh" ? 3 : lang == "ja" ? 2 : lang == "ko" ? 1 : 0;
      return false;
    }
    ClsData::G_FirstGame = false;
    std::string text;
    for (auto& l : *lines) text = l;
    if (text.empty()) throw RecordError("Index was outside the bounds of the array.");
    ClsData::G_SoundBgmFlag = text[0] == '1';
    if (text.size() > 1) ClsData::G_SoundEffectFlag = text[1] == '1';
    if (text.size() > 2) ClsData::G_LangSelect = CutInt(text, 2, 1);
    if (text.size() > 3) ClsData::G_TestMode = text[3] == '1';
    if (text.size() > 5) ClsData::G_ItemShowMode = text[5] == '1';
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsStart::FileSettingLoad=") + e.what(), true, 1);
    return false;
  }
}

bool ClsStart::FileFileGameInfoLoad() {
  try {
    auto lines = SaveFile::Read(ClsData::G_RootPAthpersistentDataPath + savefile::kGameInfo);
    if (!lines) return false;
    for (const std::string& line : *lines) {
      // Each field is kept the moment it is read: a line that fails midway keeps the earlier ones.
      ClsData::G_Money = CutDecimal(line, 0, 50);
      ClsData::G_Gold = CutDecimal(line, 50, 50);
      int factory = CutInt(line, 100, 2);
      // There are six factories: a damaged "07" opens the first one, as "-1" does.
      ClsData::G_CurrFactoryIdx = factory < 0 || factory > 5 ? 0 : factory;
      ClsData::G_RndMaxIdx = CutInt(line, 102, 4);
      ClsData::G_MoneyMax = CutDecimal(line, 106, 50);
      if (line.size() > 156) ClsData::G_GameTotPlayTime = CutFloat(line, 156, 20);
    }
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Factory::FileFileGameInfoLoad=") + e.what(), true, 1);
    return false;
  }
}

}  // namespace mk
