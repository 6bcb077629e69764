// What a headless script can rely on: the same script gives the same pictures and state on
// every run, and a run stopped by a bad line keeps what was played, as a quit does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/DumpJson.h"
#include "support/RunGame.h"
#include "support/TempDir.h"
#include "support/TinyHttpServer.h"

namespace mk::test {
namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

const char* kStart =
    "tap ClsBtnClick.PanStartClick\n"
    "wait 1\n"
    "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\n";

class RepeatE2E : public ::testing::Test {
 protected:
  // Plays `body` (with @ standing for the output folder) on a fresh data folder that is the
  // same path on every run, so the dump's paths agree; the pictures and dumps go to `out`.
  RunResult Play(const std::string& body, const std::string& out, const std::string& options = "") {
    std::filesystem::remove_all(data());
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(out);
    std::string text = body;
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + out.size()))
      text.replace(at, 1, out);
    const std::string script = dir.path() + "/play.txt";
    WriteFile(script, text);
    return RunGame("--headless --data-dir " + data() + " --system-lang en --clock \"2026-12-23 10:00:00\" " + options +
                   " --script " + script);
  }
  std::string data() const { return dir.path() + "/game"; }
  TempDir dir;
};

// Every file of the first run, byte for byte the same in the second.
void ExpectSameFiles(const std::string& a, const std::string& b, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string first = ReadBytes(a + "/" + name), second = ReadBytes(b + "/" + name);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the two runs differ";
  }
}

TEST_F(RepeatE2E, HintsAndSoundsDrawTheSameChancesOnEveryRun) {
  // Forty seconds of play pass four ten-second ticks, each of which may draw a hint.
  const std::string body = std::string(kStart) +
                           "wait 21\nscreenshot @/a.png\ndump @/a.json\n"
                           "wait 20\nscreenshot @/b.png\ndump @/b.json\nquit\n";
  const std::string one = dir.path() + "/one", two = dir.path() + "/two";
  RunResult r1 = Play(body, one);
  ASSERT_EQ(r1.exitCode, 0) << r1.output;
  RunResult r2 = Play(body, two);
  ASSERT_EQ(r2.exitCode, 0) << r2.output;
  ExpectSameFiles(one, two, {"a.png", "a.json", "b.png", "b.json"});
}

TEST_F(RepeatE2E, TheVersionCheckAnswersOnTheSameFrameOnEveryRun) {
  TinyHttpServer server;
  ASSERT_TRUE(server.ok());
  server.Set("/Fversion.json", {200, "\"1.1.0\"", false});  // newer than the build's 1.0.0
  // Three frames: far less time than any network needs, so the answer is there only because
  // the run waited for it.
  const std::string body = "wait 0.05\nscreenshot @/popup.png\ndump @/popup.json\nquit\n";
  const std::string one = dir.path() + "/one", two = dir.path() + "/two";
  RunResult r1 = Play(body, one, "--remote-db " + server.url());
  ASSERT_EQ(r1.exitCode, 0) << r1.output;
  RunResult r2 = Play(body, two, "--remote-db " + server.url());
  ASSERT_EQ(r2.exitCode, 0) << r2.output;
  EXPECT_EQ(server.Requests().size(), 2u);
  ExpectSameFiles(one, two, {"popup.png", "popup.json"});
  const std::string state = ReadAll(one + "/popup.json");
  EXPECT_EQ(Field(state, "G_Common01Type"), "3") << "the offered update is open";
  EXPECT_EQ(Field(state, "G_UpGradeFlag"), "true");
}

TEST_F(RepeatE2E, ABadLineSavesWhatWasPlayedThenExitsWithTwo) {
  // Money earned after the twenty-second save and before the bad line is only in memory
  // until the quit save writes it.
  struct Case {
    const char* what;
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"a node that is not there", "tap ClsBtnClick.NoSuchClick", "no active node named 'ClsBtnClick.NoSuchClick'"},
      {"a picture that cannot be written", "screenshot @/no/such/folder/x.png", "screenshot failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = dir.path() + "/out";
    RunResult r = Play(std::string(kStart) + "wait 24\ndump @/before.json\n" + c.line + "\nwait 5\n", out);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("play.txt:6: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    const std::string money = Field(ReadAll(out + "/before.json"), "G_Money");
    ASSERT_NE(money, "100000") << "nothing was earned before the bad line: the case shows nothing";

    // A relaunch reads the game-info file when it starts, before the start tap.
    const std::string script = dir.path() + "/again.txt";
    WriteFile(script, "wait 0.1\ndump " + out + "/after.json\nquit\n");
    RunResult again = RunGame("--headless --data-dir " + data() + " --script " + script);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(Field(ReadAll(out + "/after.json"), "G_Money"), money);
  }
}

}  // namespace
}  // namespace mk::test
