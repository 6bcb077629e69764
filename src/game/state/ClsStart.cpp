#include "game/state/ClsStart.h"

#include <exception>

#include "game/defs/FactoryDefs.h"
#include "game/defs/ItemDefs.h"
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
    SaveFile::StartLaunch(ClsData::G_RootPAthpersistentDataPath);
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

namespace {

// Music, effects, language, test mode, one unused place, item pictures.
const RecordLayout kSettingsLayout{{{"G_SoundBgmFlag", 0, 1, FieldType::Flag},
                                    {"G_SoundEffectFlag", 1, 1, FieldType::Flag},
                                    {"G_LangSelect", 2, 1, FieldType::Int, 0, 3},
                                    {"G_TestMode", 3, 1, FieldType::Flag},
                                    {"unused", 4, 1, FieldType::Flag},
                                    {"G_ItemShowMode", 5, 1, FieldType::Flag}},
                                   1, 6, 16};

const RecordLayout kGameInfoLayout{{{"G_Money", 0, 50, FieldType::Decimal},
                                    {"G_Gold", 50, 50, FieldType::Decimal},
                                    {"G_CurrFactoryIdx", 100, 2, FieldType::Int, 0, defs::kFactoryCount - 1},
                                    {"G_RndMaxIdx", 102, 4, FieldType::Int, 0, defs::kHighestResearch},
                                    {"G_MoneyMax", 106, 50, FieldType::Decimal},
                                    {"G_GameTotPlayTime", 156, 20, FieldType::Seconds}},
                                   156, 176, 16};

// The language a first start takes: the device's, where the game has it.
int DeviceLanguage() {
  const std::string lang = Engine::host->DeviceLanguage();
  return lang == "zh" ? 3 : lang == "ja" ? 2 : lang == "ko" ? 1 : 0;
}

}  // namespace

bool ClsStart::FileSettingLoad() {
  try {
    using D = ClsData;
    SaveReader file(D::G_RootPAthpersistentDataPath + savefile::kSettings, kSettingsLayout);
    const Record* r = file.exists() ? file.SingleRecord() : nullptr;
    if (!r) {
      // A new game, or settings that cannot be read: the defaults of a first start.
      D::G_SoundEffectFlag = true;
      D::G_SoundBgmFlag = true;
      D::G_FirstGame = !file.exists();
      D::G_LangSelect = DeviceLanguage();
      file.Finish("ClsStart::FileSettingLoad=", "the settings of a first start are used");
      return false;
    }
    D::G_FirstGame = false;
    D::G_SoundBgmFlag = r->Flag(0, D::G_SoundBgmFlag);
    D::G_SoundEffectFlag = r->Flag(1, D::G_SoundEffectFlag);
    D::G_LangSelect = r->Present(2) ? r->Int(2, DeviceLanguage()) : D::G_LangSelect;
    D::G_TestMode = r->Flag(3, D::G_TestMode);
    D::G_ItemShowMode = r->Flag(5, D::G_ItemShowMode);
    file.Finish("ClsStart::FileSettingLoad=", "damaged settings keep their defaults");
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsStart::FileSettingLoad=") + e.what(), true, 1);
    return false;
  }
}

bool ClsStart::FileFileGameInfoLoad() {
  try {
    using D = ClsData;
    SaveReader file(D::G_RootPAthpersistentDataPath + savefile::kGameInfo, kGameInfoLayout);
    if (!file.exists()) return false;
    const Record* r = file.SingleRecord();
    if (!r) {
      file.Finish("Factory::FileFileGameInfoLoad=", "money, gold and play time start over");
      return false;
    }
    D::G_Money = r->Dec(0, D::G_Money);
    D::G_Gold = r->Dec(1, D::G_Gold);
    D::G_CurrFactoryIdx = r->Int(2, 0);
    D::G_RndMaxIdx = r->Int(3, D::G_RndMaxIdx);
    D::G_MoneyMax = r->Dec(4, D::G_MoneyMax);
    D::G_GameTotPlayTime = r->Seconds(5, D::G_GameTotPlayTime);
    file.Finish("Factory::FileFileGameInfoLoad=", "damaged fields keep their defaults");
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("Factory::FileFileGameInfoLoad=") + e.what(), true, 1);
    return false;
  }
}

}  // namespace mk
