#include "game/services/LocalGamesService.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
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
  static const RecordLayout kLayout = [] {
    RecordLayout l{{}, kRecordLength, kRecordLength, 16};
    for (size_t k = 0; k < kFlags; ++k) l.fields.push_back({"achievement", k, 1, FieldType::Int, 0, 1});
    l.fields.push_back({"has score", kFlags, 1, FieldType::Int, 0, 1});
    l.fields.push_back({"score", kFlags + 1, kScoreWidth, FieldType::Decimal});
    return l;
  }();
  try {
    SaveReader file(path_, kLayout);
    if (!file.exists()) return;
    // One record; a damaged achievement stays locked and a damaged score is no score.
    if (const Record* r = file.SingleRecord()) {
      for (size_t k = 0; k < kFlags; ++k) unlocked_[k] = r->Int(k, 0) == 1;
      const bool hasScore = r->Int(kFlags, 0) == 1 && r->Valid(kFlags + 1);
      const Decimal score = r->Dec(kFlags + 1, Decimal(0));
      best_ = hasScore && score <= Decimal(INT64_MAX) ? std::optional<std::int64_t>(score.ToInt64()) : std::nullopt;
    }
    file.Finish("LocalGamesService::Load Error=", "what cannot be read is locked");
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
    SaveFile::Write(path_, {record}, "LocalGamesService::Save Error=");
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
