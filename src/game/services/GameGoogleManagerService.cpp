// Sign-in, achievements and the leaderboard through the games service, and the version check
// against the remote database.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/defs/FactoryDefs.h"
#include "game/defs/TextIds.h"
#include "game/floor/Factory.h"
#include "game/defs/GPGSIds.h"
#include "game/services/GameGoogleManager.h"
#include "game/services/LocalGamesService.h"
#include "game/services/ServiceSettings.h"
#include "game/services/VersionAnswer.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/LangText.h"
#include "game/state/Presenter.h"
#include "game/state/SaveRecords.h"

namespace mk {

namespace {

constexpr const char* kNotUserId = "Not UserID";

void Fail(const char* op, const std::exception& e) {
  Com01::ShowLog(std::string("GameGoogleManager::") + op + " Error=" + e.what(), true, 1);
}

// The state of factory idx; 0 when there is no such factory (yet).
int FactoryState(int idx) {
  const Factory* f = Factory::instance;
  if (!f || idx < 0 || size_t(idx) >= f->LstFactoryInfo.size()) return 0;
  return f->LstFactoryInfo[size_t(idx)].state;
}

// The nearest whole number, a tie going to the even neighbour. Throws DecimalError outside
// the int64 range.
std::int64_t RoundHalfEven(const Decimal& v) {
  const Decimal whole = v.Truncate();
  const Decimal rest = v - whole;  // same sign as v, below 1 in size
  const Decimal half = Decimal(5) / Decimal(10);
  const Decimal size = rest.IsNegative() ? -rest : rest;
  std::int64_t n = whole.ToInt64();
  const int away = v.IsNegative() ? -1 : 1;
  if (size > half || (size == half && n % 2 != 0)) {
    if ((away > 0 && n == INT64_MAX) || (away < 0 && n == INT64_MIN)) throw DecimalError("out of the int64 range");
    n += away;
  }
  return n;
}

// A leaderboard's formatted score as a number; digit groups of any locale are allowed.
Decimal ScoreValue(const std::string& formatted) {
  std::string digits;
  for (size_t i = 0; i < formatted.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(formatted[i]);
    if (c == ',' || c == '.' || c == ' ' || c == '\'') continue;
    // No-break and narrow no-break spaces (U+00A0, U+202F), in UTF-8.
    if (c == 0xC2 && i + 1 < formatted.size() && static_cast<unsigned char>(formatted[i + 1]) == 0xA0) {
      ++i;
      continue;
    }
    if (c == 0xE2 && i + 2 < formatted.size() && static_cast<unsigned char>(formatted[i + 1]) == 0x80 &&
        static_cast<unsigned char>(formatted[i + 2]) == 0xAF) {
      i += 2;
      continue;
    }
    digits += char(c);
  }
  return Decimal::Parse(digits);
}

std::string Trim(const std::string& s) {
  const char* blanks = " \t\n\r\f\v";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

GameGoogleManager::~GameGoogleManager() = default;

void GameGoogleManager::Start() {
  if (duplicate) return;
  try {
    if (!service) {
      Node* owner = node;
      auto local = std::make_unique<LocalGamesService>(
          ClsData::G_RootPAthpersistentDataPath + kLocalGamesFile,
          [owner](std::function<void()> fn) { Engine::scheduler().Invoke(0, std::move(fn), owner); });
      LocalGamesService* l = local.get();
      local->onShowAchievements = [l] { Presenter::Get().ShowAchievements(l->UnlockedKinds()); };
      local->onShowLeaderboard = [l] { Presenter::Get().ShowLeaderboard(l->UserName(), l->BestScore()); };
      ownService_ = std::move(local);
      service = ownService_.get();
    }
    service->Activate(/*savedGames*/ true, /*debugLog*/ true);
    VersionCheck();
    SignIn();
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("GameGoogleManager::Start  Error =") + e.what(), true, 1);
  }
}

void GameGoogleManager::SignIn() {
  try {
    if (GAuthented || !service) return;
    service->Authenticate([this](bool ok, const std::string&) {
      try {
        if (ok) {
          ClsData::G_UserID = service->UserName();
          GAuthented = true;
          LoadScore();
        } else {
          ClsData::G_UserID = kNotUserId;
          GAuthented = false;
        }
      } catch (const std::exception& e) {
        Fail("SignIn", e);
      }
    });
  } catch (const std::exception& e) {
    Fail("SignIn", e);
  }
}

void GameGoogleManager::SignOut() {
  try {
    if (service) service->SignOut();
    ClsData::G_UserID = kNotUserId;
    GAuthented = false;
  } catch (const std::exception& e) {
    Fail("SignOut", e);
  }
}

std::string GameGoogleManager::GetAchieveID(int kind) {
  if (kind < 0 || kind >= GPGSIds::kAchievementCount) return "";
  return GPGSIds::kAchievements[size_t(kind)];
}

void GameGoogleManager::UnlockAchievement(int Akind) {
  try {
    const std::string id = GetAchieveID(Akind);
    if (id.empty() || !service) return;
    if (ClsData::G_Achievemant01.at(size_t(Akind))) return;
    // Sent whether or not the player is signed in; only a confirmed unlock sets the flag, so
    // a refused one is tried again at the next occasion.
    service->ReportProgress(id, 100.0, [Akind](bool ok) {
      if (ok) ClsData::G_Achievemant01.at(size_t(Akind)) = true;
    });
  } catch (const std::exception& e) {
    Fail("UnlockAchievement", e);
  }
}

void GameGoogleManager::UnlockAchievementMoney() {
  try {
    auto open = [](int kind) { return !ClsData::G_Achievemant01.at(size_t(kind)); };
    // Gold held: 10^7 for kind 1, ten times more for each next odd kind up to 13.
    Decimal threshold = 10000000;
    for (int kind = 1; kind <= 13; kind += 2, threshold *= 10)
      if (open(kind) && ClsData::G_MoneyMax >= threshold) UnlockAchievement(kind);
    // Every factory after the first built, then opened (by its predecessor's final product).
    for (int f = 1; f < defs::kFactoryCount; ++f)
      if (const int a = defs::kFactories[size_t(f)].builtAchievement; a >= 0 && open(a) && FactoryState(f) == 3)
        UnlockAchievement(a);
    for (int f = 1; f < defs::kFactoryCount; ++f)
      if (const int a = defs::kFactories[size_t(f - 1)].openAchievement; a >= 0 && open(a) && FactoryState(f) > 0)
        UnlockAchievement(a);
  } catch (const std::exception& e) {
    Fail("UnlockAchievementMoney", e);
  }
}

void GameGoogleManager::LoadScore() {
  try {
    if (!service) return;
    service->LoadScores(GPGSIds::leaderboard_get_money, [this](const std::vector<GamesService::Score>& scores) {
      try {
        const std::string me = service->UserId();
        for (const GamesService::Score& s : scores) {
          if (s.userId != me) continue;
          ClsData::G_LeadeBoard01 = ScoreValue(s.formattedValue);
          return;
        }
        ClsData::G_LeadeBoard01 = 0;
      } catch (const std::exception& e) {
        Fail("LoadScore", e);
      }
    });
  } catch (const std::exception& e) {
    Fail("LoadScore", e);
  }
}

void GameGoogleManager::ReportScore() {
  try {
    if (ClsData::G_MoneyMax <= ClsData::G_LeadeBoard01) return;
    if (ClsData::G_MoneyMax < Decimal(10000000) || !GAuthented || !service) return;
    // The answer is not waited for, and the loaded score stays as it was.
    service->ReportScore(RoundHalfEven(ClsData::G_MoneyMax), GPGSIds::leaderboard_get_money, nullptr);
  } catch (const std::exception& e) {
    Fail("ReportScore", e);
  }
}

void GameGoogleManager::ShowAchievementUI() {
  try {
    if (!service) return;
    if (!service->Authenticated())
      service->Authenticate([this](bool ok, const std::string&) {
        if (ok && service) service->ShowAchievementsUI();
      });
    service->ShowAchievementsUI();
  } catch (const std::exception& e) {
    Fail("ShowAchievementUI", e);
  }
}

void GameGoogleManager::ShowLeaderboardUI() {
  try {
    if (service) service->ShowLeaderboardUI(GPGSIds::leaderboard_get_money);
  } catch (const std::exception& e) {
    Fail("ShowLeaderboardUI", e);
  }
}

// ---- Version check ----

void GameGoogleManager::VersionCheck() {
  // A check that cannot be started ends here, silently; one already waiting answers for both.
  try {
    std::string url = ServiceSettings::remoteDb;
    if (url.empty() || versionRequest_ || !Engine::runtime) return;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/Fversion.json";
    HttpOptions options;
    options.connectTimeoutMs = ServiceSettings::versionConnectTimeoutMs;
    options.totalTimeoutMs = ServiceSettings::versionTotalTimeoutMs;
    options.maxBodyBytes = 4096;  // a version text is a few bytes
    versionRequest_ = std::make_unique<HttpGet>(url, options);
    Engine::scheduler().Start(VersionWait(), node);
  } catch (const std::exception&) {
    versionRequest_.reset();
  }
}

Routine GameGoogleManager::VersionWait() {
  // The worker thread leaves the answer in the request; here, on the main thread, it is taken.
  while (versionRequest_) {
    co_await NextFrame{};
    if (!versionRequest_) break;
    std::optional<HttpResponse> answer = versionRequest_->Take();
    if (!answer) continue;
    versionRequest_.reset();
    if (std::optional<std::string> value = VersionFromAnswer(*answer)) VersionCheckRecv(*value);
  }
}

void GameGoogleManager::VersionCheckRecv(const std::string& value) {
  // Every failure of the answer ends the check without a word to the player.
  try {
    if (!Engine::host) return;
    const std::string app = Engine::host->VersionName();
    if (Trim(app) == value) {
      Com01::ShowLog("VersionCheckRecv No New Version", true, 2);
      return;
    }
    const std::vector<std::string> a = Split(app, '.'), d = Split(value, '.');
    if (a.size() < 3 || d.size() < 3) {
      Com01::ShowLog("VersionCheckRecv Version error", true, 2);
      return;
    }
    auto number = [](const std::string& part) { return CutInt(part, 0, part.size()); };
    const int appMajor = number(a[0]), appMinor = number(a[1]);
    const int dbMajor = number(d[0]), dbMinor = number(d[1]);
    number(a[2]);  // the third parts must be numbers too, though they decide nothing
    number(d[2]);
    if (!PopupManager::instance) return;
    if (dbMajor > appMajor)
      PopupManager::instance->CommonPopup01(2, 200, Lang(text::kNewVersionRequired));
    else if (dbMajor == appMajor && dbMinor > appMinor)
      PopupManager::instance->CommonPopup01(3, 200, Lang(text::kNewVersionQuestion));
  } catch (const std::exception&) {
  }
}

void GameGoogleManager::RunAppUpGrade() {
  try {
    ClsData::G_Common01Type = 0;
    if (!Engine::host) return;
    if (!ServiceSettings::appUrl.empty()) Engine::host->OpenURL(ServiceSettings::appUrl);
    // The runtime's quit runs the quit handlers, which save as a quit from the window does;
    // the host then ends the app.
    if (Engine::runtime) Engine::runtime->RequestQuit();
    Engine::host->Quit();
  } catch (const std::exception& e) {
    Fail("RunAppUpGrade", e);
  }
}

}  // namespace mk
