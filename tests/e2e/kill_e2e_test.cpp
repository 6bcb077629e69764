// The game killed right after it went to the background: what the pause saved is on disk,
// although saves are written by a thread of their own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/state/ClsData.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "platform/files.h"
#include "support/DumpJson.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

TEST(KillE2E, KilledRightAfterAPauseKeepsWhatThePauseSaved) {
  ClsData::G_EncryptFlag = true;
  TempDir dir;
  const std::string marker = dir.path() + "/paused.json";
  const std::string script = dir.path() + "/play.txt";
  // Plays, goes to the background, says so with a dump, then plays on until killed.
  std::ofstream(script) << "tap ClsBtnClick.PanStartClick\nwait 0.5\n"
                           "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n"
                           "tap ClsBtnClick.BtnAdClick\nwait 0.2\ntap ClsBtnClick.BtnAdRunClick\nwait 3\n"
                           "background 1\ndump " << marker << "\nwait 100000\nquit\n";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(MEKANOVA_EXE, MEKANOVA_EXE, "--headless", "--data-dir", dir.path().c_str(), "--system-lang", "en", "--script",
          script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Killed as soon as the dump is whole: the file appears before its last byte is written.
  const auto dumped = [&] { return files::Exists(marker) && nlohmann::json::accept(ReadAll(marker)); };
  while (!dumped() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(dumped()) << "the game never got to the background";
  const std::string paused = ReadAll(marker);
  ASSERT_NE(paused.find("G_Money"), std::string::npos);

  // The free money taken before the pause is in the game-info file as the pause wrote it.
  const auto info = SaveFile::Read(dir.path() + "/Data" + savefile::kGameInfo);
  ASSERT_TRUE(info && !info->empty());
  const long long saved = std::stoll(info->back().substr(0, 50));
  const long long money = std::stoll(Field(paused, "G_Money"));
  EXPECT_GE(saved, 200000);
  EXPECT_LE(saved, money);
  EXPECT_GE(saved, money - 1000) << "only what was earned after the pause may be missing";
  // And every file reads as good on the next launch.
  const std::string check = dir.path() + "/check.txt";
  std::ofstream(check) << "tap ClsBtnClick.PanStartClick\nwait 0.5\nquit\n";
  const RunResult r = RunGame("--headless --data-dir " + dir.path() + " --system-lang en --script " + check);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string log = dir.path() + "/Data/ErrorLog.log";
  EXPECT_EQ(files::Exists(log) ? ReadAll(log).find("is damaged") : std::string::npos, std::string::npos);
}

}  // namespace
}  // namespace mk::test
