#include "game/services/LocalGamesService.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "game/state/Com01.h"
#include "game/state/SaveRecords.h"
#include "platform/decimal.h"

namespace mk {

namespace {

constexpr size_t kFlags = GPGSIds::kAchievementCount;
constexpr size_t kScoreWidth = 20;
constexpr size_t kRecordLength = kFlags + 1 + kScoreWidth;

int KindOf(const std::string& id) {
  for (size_t k = 0; k < GPGSIds::kAchievements.size(); ++k)
    if (id == GPGSIds::kAchievements[k]) return int(k);
  return -1;
}

// A name fit for the screen: control characters dropped, at most 40 bytes, cut between
// UTF-8 characters.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s)
    if (c >= 0x20 && c != 0x7F) out += char(c);
  if (out.size() > 40) {
    size_t cut = 40;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

}  // namespace

std::string LocalGamesService::LoginName() {
  std::string name;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
    name = Printable(found->pw_name);
  for (const char* var : {"USER", "LOGNAME"}) {
    if (!name.empty()) break;
    if (const char* v = std::getenv(var)) name = Printable(v);
  }
  return name.empty() ? "Player" : name;
}

LocalGamesService::LocalGamesService(std::string filePath, Post post)
    : path_(std::move(filePath)), post_(std::move(post)), userName_(LoginName()) {
  Load();
}

void LocalGamesService::Activate(bool, bool debugLog) {
  // Saved games need nothing here: the save files are already local.
  debugLog_ = debugLog;
}

void LocalGamesService::Authenticate(std::function<void(bool, const std::string&)> done) {
  post_([this, done = std::move(done)] {
    authenticated_ = true;
    Trace("Authenticate " + userName_);
    if (done) done(true, "");
  });
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> done) {
  const int kind = KindOf(achievementId);
  bool ok = authenticated_ && kind >= 0;
  if (ok && percent >= 100 && !unlocked_[size_t(kind)]) {
    unlocked_[size_t(kind)] = true;
    ok = Save();
    if (!ok) unlocked_[size_t(kind)] = false;
  }
  Trace("ReportProgress " + achievementId + (ok ? " ok" : " refused"));
  post_([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void LocalGamesService::LoadScores(const std::string& leaderboardId,
                                   std::function<void(const std::vector<Score>&)> done) {
  std::vector<Score> scores;
  if (authenticated_ && leaderboardId == GPGSIds::leaderboard_get_money && best_)
    scores.push_back({UserId(), Decimal(*best_).FormatN0()});
  post_([scores = std::move(scores), done = std::move(done)] {
    if (done) done(scores);
  });
}

void LocalGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
  bool ok = authenticated_ && leaderboardId == GPGSIds::leaderboard_get_money && score >= 0;
  if (ok && (!best_ || score > *best_)) {
    const std::optional<std::int64_t> before = best_;
    best_ = score;
    ok = Save();
    if (!ok) best_ = before;
  }
  Trace("ReportScore " + std::to_string(score) + (ok ? " ok" : " refused"));
  post_([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void LocalGamesService::ShowAchievementsUI() {
  if (onShowAchievements) onShowAchievements();
}

void LocalGamesService::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (leaderboardId == GPGSIds::leaderboard_get_money && onShowLeaderboard) onShowLeaderboard();
}

void LocalGamesService::Load() {
  try {
    auto lines = SaveFile::Read(path_);
    if (!lines) return;
    // One record; when there are more, the last one wins. A line is taken whole or not at all.
    for (const std::string& line : *lines) {
      std::array<bool, kFlags> flags{};
      for (size_t k = 0; k < kFlags; ++k) flags[k] = CutInt(line, k, 1) == 1;
      const bool hasScore = CutInt(line, kFlags, 1) == 1;
      const std::int64_t score = CutDecimal(line, kFlags + 1, kScoreWidth).ToInt64();
      unlocked_ = flags;
      best_ = hasScore && score >= 0 ? std::optional<std::int64_t>(score) : std::nullopt;
    }
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("LocalGamesService::Load Error=") + e.what(), true, 1);
  }
}

bool LocalGamesService::Save() {
  try {
    std::string record;
    record.reserve(kRecordLength);
    for (bool on : unlocked_) record += on ? '1' : '0';
    record += best_ ? '1' : '0';
    record += FmtDecimal(Decimal(best_.value_or(0)), int(kScoreWidth));
    SaveFile::Write(path_, {record});
    return true;
  } catch (const std::exception& e) {
    Com01::ShowLog(std::string("LocalGamesService::Save Error=") + e.what(), true, 1);
    return false;
  }
}

void LocalGamesService::Trace(const std::string& line) const {
  if (debugLog_) Com01::ShowLog("LocalGamesService::" + line, true, 2);
}

}  // namespace mk
