// The game clock's files (game info, ad timers) and the saves at pause and quit.

#include <algorithm>
#include <exception>
#include <string>

#include "game/catalog/PopupManager.h"
#include "game/floor/Factory.h"
#include "game/state/ClsData.h"
#include "game/progress/ClsGameInfo.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {

// A countdown as its ten-digit field. Countdowns never go below 0, and a negative value has no
// digit form: it is written as 0.
std::string Seconds10(float rest) { return FmtFloat(rest > 0 ? rest : 0.f, 10); }
// A slot entry or count: below 1 means "none" wherever it is read, and a minus sign would shift
// every later field, so it is written as 0.
std::string Entry(int value, int width) { return FmtInt(value > 0 ? value : 0, width); }

// One writer of the pause and quit saves: a failure that escapes it must not keep the next
// from running.
template <class F>
void Step(const char* what, F&& write) {
  try {
    write();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::") + what + " Error=" + e.what(), true, 1);
  }
}

}  // namespace

void ClsGameInfo::FileGameInfoSave() {
  try {
    using D = ClsData;
    if (D::G_CurrFactoryIdx < 0) D::G_CurrFactoryIdx = 0;
    // After a restart the research marker is -1 until the list is rebuilt. Read back, 0 and -1
    // both mean "none", and a minus sign would shift every later field: it is written as 0.
    const int marker = std::max(0, D::G_RndMaxIdx);
    const std::string record = FmtDecimal(D::G_Money, 50) + FmtDecimal(D::G_Gold, 50) +
                               FmtInt(D::G_CurrFactoryIdx, 2) + FmtInt(marker, 4) + FmtDecimal(D::G_MoneyMax, 50) +
                               FmtFloat(D::G_GameTotPlayTime, 20);
    SaveFile::Write(D::G_RootPAthpersistentDataPath + savefile::kGameInfo, {record}, "ClsGInfo::FileGameInfoSave Error=");
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::FileGameInfoSave Error=") + e.what(), true, 1);
  }
}

void ClsGameInfo::FileADSave() {
  try {
    using D = ClsData;
    const std::string record =
        Seconds10(D::G_AD01WaitTimeRest) + Seconds10(D::G_FactoryAD01WaitTimeRest) +
        Seconds10(D::G_Factory01TimeRest) + Entry(D::G_Factory01FIdx, 4) + Entry(D::G_Factory01RestCount, 1) +
        Seconds10(D::G_RNDAD01WaitTimeRest) + Seconds10(D::G_RND01TimeRest) + Entry(D::G_RND01ItemIdx, 4) +
        Entry(D::G_RND01RestCount, 1) + Seconds10(D::G_RNDAD02WaitTimeRest) + Seconds10(D::G_RND02TimeRest) +
        Entry(D::G_RND02ItemIdx, 4) + Entry(D::G_RND02RestCount, 1) + Seconds10(D::G_RNDAD03WaitTimeRest) +
        Seconds10(D::G_RND03TimeRest) + Entry(D::G_RND03ItemIdx, 4) + Entry(D::G_RND03RestCount, 1) +
        Seconds10(D::G_DoubleAD01WaitTimeRest) + Seconds10(D::G_DoubleAD01TimeRest) + Engine::Now().Compact() +
        Seconds10(D::G_DoubleAD02WaitTimeRest) + Seconds10(D::G_DoubleAD02TimeRest);
    if (record.size() != 164) throw RecordError("ad-timer record of " + std::to_string(record.size()) + " characters");
    SaveFile::Write(D::G_RootPAthpersistentDataPath + savefile::kAdTimer, {record}, "ClsGInfo::WriteFileAD error=");
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("ClsGInfo::WriteFileAD error=") + e.what(), true, 1);
  }
}

void ClsGameInfo::OnApplicationPause(bool pause) {
  using D = ClsData;
  if (pause) {
    pauset1 = Engine::Now();
    // The app may be ended in the background without further notice: save now, in this order.
    Step("FileGameInfoSave", [this] { FileGameInfoSave(); });
    if (Factory* floor = Factory::instance) {
      Step("FileFactorySave", [floor] { floor->FileFactorySave(ClsData::G_CurrFactoryIdx); });
      Step("FileFactoryListSave", [floor] { floor->FileFactoryListSave(); });
    }
    if (PopupManager* catalog = PopupManager::instance) Step("FileRNDListSave", [catalog] { catalog->FileRNDListSave(); });
    // The app may be ended in the background at any moment: what it wrote must be on disk.
    SaveFile::Flush();
    return;
  }

  // Back: the save clock starts a fresh interval, so the time away is not counted as play. Before
  // the clock's first run there is no interval yet: setting the marks then would count the
  // time up to the start button as play.
  if (Savet1 != -1) Savet1 = Savet2 = Engine::time();
  pauset2 = Engine::Now();
  const double away = pauset2.SecondsSince(pauset1);
  for (float* rest : {&D::G_AD01WaitTimeRest, &D::G_DoubleAD01WaitTimeRest, &D::G_DoubleAD01TimeRest,
                      &D::G_DoubleAD02WaitTimeRest, &D::G_DoubleAD02TimeRest, &D::G_RNDAD01WaitTimeRest,
                      &D::G_RND01TimeRest, &D::G_RNDAD02WaitTimeRest, &D::G_RND02TimeRest,
                      &D::G_RNDAD03WaitTimeRest, &D::G_RND03TimeRest, &D::G_FactoryAD01WaitTimeRest,
                      &D::G_Factory01TimeRest}) {
    // Only running countdowns; a clock turned back (away < 0) lengthens them.
    if (*rest > 0) *rest = std::max(0.f, static_cast<float>(*rest - away));
  }
  if (Factory* floor = Factory::instance)
    Step("CalGameStartidleIncome", [floor, away] { floor->CalGameStartidleIncome(static_cast<float>(away)); });
}

void ClsGameInfo::OnApplicationQuit() {
  Factory* floor = Factory::instance;
  if (floor) {
    Step("FileFactoryListSave", [floor] { floor->FileFactoryListSave(); });
    Step("FileFactorySave", [floor] { floor->FileFactorySave(ClsData::G_CurrFactoryIdx); });
  }
  Step("FileGameInfoSave", [this] { FileGameInfoSave(); });
  // Before the start button the countdowns are the built-in defaults, not the saved ones:
  // writing them would replace the running boosts, researches and construction of the file.
  if (ClsData::G_GameStartFlag) Step("FileADSave", [this] { FileADSave(); });
  SaveFile::Flush();
}

}  // namespace mk
