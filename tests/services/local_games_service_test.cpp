// The local games service: answers a frame later, keeps unlocks and the best score in its
// save file, refuses what a real service would refuse.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/defs/GPGSIds.h"
#include "game/services/GameGoogleManager.h"
#include "game/services/LocalGamesService.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

// Drives the local service with a plain queue in place of the game's frames: answers wait there
// until Run, so a test can look at the state before and after them. Reports go through the service
// into a save file in a temporary folder, and a second instance made on the same path shows what
// was really stored. Signing in is itself an answer, so it takes a Run before reports are
// accepted. The last test repeats the round trip through two launches of the whole game.
class LocalGamesServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ClsData::G_RootPAthpersistentDataPath = dir.path(); }  // where the error log goes
  // ClsData is static, so the path set for one test would otherwise still be there for the next in
  // the same process.
  void TearDown() override { ClsData::ResetDefaults(); }

  // The posting function captures the fixture, so a service made here must not outlive it. The
  // service comes back signed out.
  std::unique_ptr<LocalGamesService> Make(const std::string& path) {
    return std::make_unique<LocalGamesService>(path, [this](std::function<void()> fn) { queue.push_back(std::move(fn)); });
  }
  std::unique_ptr<LocalGamesService> SignedIn(const std::string& path) {
    auto s = Make(path);
    s->Authenticate(nullptr);
    Run();
    return s;
  }
  // The answers given so far, as the next frame would run them.
  void Run() {
    // The queue is moved out before the loop. An answer that posts another one then adds to the
    // fresh queue, where it waits for the next Run, and does not disturb the vector being walked.
    auto now = std::move(queue);
    queue.clear();
    for (auto& f : now) f();
  }
  std::string File() const { return dir.path() + kLocalGamesFile; }
  std::string ErrorLog() const { return ReadAll(Com01::ErrorLogPath()); }

  TempDir dir;
  std::vector<std::function<void()>> queue;
};

TEST_F(LocalGamesServiceTest, AnswersComeLater) {
  auto s = Make(File());
  bool answered = false;
  s->Authenticate([&](bool ok, const std::string& error) {
    answered = ok && error.empty();
  });
  EXPECT_FALSE(s->Authenticated());
  EXPECT_FALSE(answered);
  Run();
  EXPECT_TRUE(s->Authenticated());
  EXPECT_TRUE(answered);
  EXPECT_EQ(s->UserName(), LocalGamesService::LoginName());
  EXPECT_FALSE(s->UserName().empty());
}

TEST_F(LocalGamesServiceTest, RefusesWhatARealServiceWould) {
  struct Case {
    const char* what;
    bool signedIn;
    std::function<void(LocalGamesService&, std::function<void(bool)>)> ask;
    bool ok;
  };
  const std::string ach = GPGSIds::achievement_earn_10000000, board = GPGSIds::leaderboard_get_money;
  // Each accepted call stands beside its refusals. "other board" passes an achievement's id where
  // a leaderboard's is expected, and the signed-out cases use a service that was never
  // authenticated.
  const Case cases[] = {
      {"unlock", true, [&](LocalGamesService& s, auto done) { s.ReportProgress(ach, 100, done); }, true},
      {"unlock signed out", false, [&](LocalGamesService& s, auto done) { s.ReportProgress(ach, 100, done); }, false},
      {"unknown achievement", true, [](LocalGamesService& s, auto done) { s.ReportProgress("CgkInotours00EAIQAQ", 100, done); }, false},
      {"score", true, [&](LocalGamesService& s, auto done) { s.ReportScore(12345678, board, done); }, true},
      {"score signed out", false, [&](LocalGamesService& s, auto done) { s.ReportScore(12345678, board, done); }, false},
      {"other board", true, [&](LocalGamesService& s, auto done) { s.ReportScore(12345678, ach, done); }, false},
      {"negative score", true, [&](LocalGamesService& s, auto done) { s.ReportScore(-5, board, done); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one path; without the removal, a file left by an accepted case would make
    // the check at the end fail for a refused one.
    files::Remove(File());
    auto s = c.signedIn ? SignedIn(File()) : Make(File());
    int answers = 0;
    // Starts as the opposite of what is expected, so an answer that never arrives cannot pass for
    // the right one.
    bool ok = !c.ok;
    c.ask(*s, [&](bool r) {
      ++answers;
      ok = r;
    });
    // Even a refusal must not be given inside the call itself; it waits for Run like any other
    // answer.
    EXPECT_EQ(answers, 0);
    Run();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(files::Exists(File()), c.ok) << "only what was taken is written";
  }
}

TEST_F(LocalGamesServiceTest, KeepsTheBestScoreAndOneRow) {
  auto s = SignedIn(File());
  std::vector<GamesService::Score> rows;
  // Loading answers through the queue too, so rows is only up to date after the Run. Each answer
  // replaces the rows of the one before.
  auto load = [&] {
    s->LoadScores(GPGSIds::leaderboard_get_money, [&](const std::vector<GamesService::Score>& r) { rows = r; });
    Run();
  };
  load();
  EXPECT_TRUE(rows.empty()) << "no score posted yet";
  // The lower score comes second on purpose: 15,000,000 must not replace 20,000,000, nor add a
  // second row.
  s->ReportScore(20000000, GPGSIds::leaderboard_get_money, nullptr);
  s->ReportScore(15000000, GPGSIds::leaderboard_get_money, nullptr);
  Run();
  load();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].userId, s->UserId());
  EXPECT_EQ(rows[0].formattedValue, "20,000,000");
  s->SignOut();
  load();
  EXPECT_TRUE(rows.empty()) << "signed out, the board shows nothing";
}

TEST_F(LocalGamesServiceTest, ItsFileIsReadBackByTheNextInstance) {
  {
    auto s = SignedIn(File());
    s->ReportProgress(GPGSIds::achievement_drill_production, 100, nullptr);
    s->ReportProgress(GPGSIds::achievement_comlpex_factory, 100, nullptr);
    // The largest signed 64-bit value has 19 digits, so it fits the 20-digit score field of a
    // record, and any detour through a double would change it.
    s->ReportScore(9223372036854775807, GPGSIds::leaderboard_get_money, nullptr);
    Run();
  }
  auto again = Make(File());
  // The drill and the complex factory are kinds 0 and 16, the two ends of the flag row, so a shift
  // by one place in writing or reading would show.
  std::array<bool, 17> expected{};
  expected[0] = expected[16] = true;
  EXPECT_EQ(again->UnlockedKinds(), expected);
  EXPECT_EQ(again->BestScore(), 9223372036854775807);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(LocalGamesServiceTest, ADamagedFileKeepsWhatCanBeReadAndIsRewritten) {
  struct Case {
    const char* what;
    std::vector<std::string> records;  // enciphered as they are; "" stands for a line that does not decipher
    bool raw;                          // written without the cipher
    std::array<bool, 17> unlocked;
    bool scored;
  };
  // A record is 17 flags, a mark for "has a score" and 20 score digits. In the last case the 17th
  // flag is an x: it reads as locked, while the sixteen before it and the score mark after it are
  // kept. The short record gives nothing, although its five characters are good flags.
  const Case cases[] = {
      {"not enciphered", {"garbage that is no cipher text"}, true, {}, false},
      {"too short", {"10101"}, false, {}, false},
      {"not digits", {"1010101010101010x1" + std::string(20, '0')}, false,
       {true, false, true, false, true, false, true, false, true, false, true, false, true, false, true, false, false},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new launch, and no previous save to fall back on.
    SaveFile::StartLaunch(dir.path());
    files::Remove(SaveFile::PreviousOf(File()));
    // The log is removed for each case so that the message found below belongs to this one.
    files::Remove(Com01::ErrorLogPath());
    if (c.raw)
      files::WriteAtomic(File(), c.records[0] + "\n");
    else
      SaveFile::Write(File(), c.records);
    auto s = SignedIn(File());
    EXPECT_EQ(s->UnlockedKinds(), c.unlocked);
    EXPECT_EQ(s->BestScore().has_value(), c.scored);
    EXPECT_NE(ErrorLog().find("LocalGamesService::Load Error="), std::string::npos);
    // Kind 1 is locked in what each case could read, so finding it unlocked in a new instance
    // proves that the file was written again.
    s->ReportProgress(GPGSIds::achievement_earn_10000000, 100, nullptr);
    Run();
    EXPECT_TRUE(Make(File())->UnlockedKinds()[1]) << "the next write replaces the damaged file";
  }
}

TEST_F(LocalGamesServiceTest, TheLastRecordWins) {
  const std::string zeros(20, '0');
  // The first record has every flag and a score of 100, the second only flag 0 and no score. The
  // result must equal the second alone; merging the two would leave flags or the score behind.
  SaveFile::Write(File(), {"11111111111111111" "1" "00000000000000000100", "10000000000000000" "0" + zeros});
  auto s = Make(File());
  std::array<bool, 17> expected{};
  expected[0] = true;
  EXPECT_EQ(s->UnlockedKinds(), expected);
  EXPECT_FALSE(s->BestScore());
}

TEST_F(LocalGamesServiceTest, AnUnlockThatCannotBeStoredIsRefused) {
  // The folder does not exist, so the save file cannot be written there.
  auto s = SignedIn(dir.path() + "/no-such-folder" + kLocalGamesFile);
  bool ok = true;
  s->ReportProgress(GPGSIds::achievement_earn_10000000, 100, [&](bool r) { ok = r; });
  Run();
  EXPECT_FALSE(ok);
  // The unlock must not stay in memory either, or the service would show something that is gone at
  // the next launch.
  EXPECT_FALSE(s->UnlockedKinds()[1]);
  EXPECT_NE(ErrorLog().find("LocalGamesService::Save Error="), std::string::npos);
}

// Through the whole game: what one run earned is there in the next.
class LocalServiceInGameTest : public GameFixture {};

TEST_F(LocalServiceInGameTest, UnlocksAndTheScoreSurviveARelaunch) {
  Launch();
  Frames(2);  // the sign-in's answer, then the scores'
  GameGoogleManager& gm = *GameGoogleManager::instance;
  ASSERT_TRUE(gm.Authenticated());
  EXPECT_EQ(ClsData::G_UserID, LocalGamesService::LoginName());
  EXPECT_EQ(ClsData::G_LeadeBoard01, Decimal(0));
  ClsData::G_MoneyMax = 12345678;
  gm.UnlockAchievementMoney();
  gm.ReportScore();
  Frames(1);
  EXPECT_TRUE(ClsData::G_Achievemant01[1]);

  game.reset();
  runtime.reset();
  // Clears the static state of the first run, so the score seen after the second launch can only
  // have come from the file.
  ClsData::ResetDefaults();
  Launch();
  Frames(2);
  EXPECT_EQ(ClsData::G_LeadeBoard01, Decimal(12345678));
  EXPECT_FALSE(ClsData::G_Achievemant01[1]) << "the flags of a run start clear";
  // The flags in ClsData are clear after a launch, so the stored unlock has to be looked up in the
  // service itself.
  auto* local = dynamic_cast<LocalGamesService*>(GameGoogleManager::instance->service);
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->UnlockedKinds()[1]);
}

}  // namespace
}  // namespace mk::test
