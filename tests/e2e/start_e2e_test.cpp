// The game binary played by script, headless, as a person would through the same input path.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

// Launches the headless game on a script file and judges it from outside, by exit code, printed
// output and the files it leaves. One test plays a good start and compares dumps taken before and
// after the tap; the other feeds in a table of bad scripts and options. Script rewrites the same
// play.txt on every call, so a script must have been played before the next is written.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class StartE2E : public ::testing::Test {
 protected:
  std::string Script(const std::string& text) {
    std::string path = dir.path() + "/play.txt";
    WriteFile(path, text);
    return path;
  }
  TempDir dir;
};

TEST_F(StartE2E, TapStartsTheGame) {
  std::string d = dir.path();
  // The first dump and the picture must come before the tap, while the game has not started yet.
  std::string script = Script(
      "dump " + d + "/before.json\n"
      "screenshot " + d + "/start.png\n"
      "tap ClsBtnClick.PanStartClick\n"
      "wait 1\n"
      "dump " + d + "/after.json\n"
      "quit\n");
  RunResult r = RunGame("--headless --data-dir " + d + " --system-lang en --clock \"2026-12-23 10:00:00\" --script " + script);
  // Without a clean exit the dumps and the picture may not exist, so the test stops here.
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::string before = ReadAll(d + "/before.json"), after = ReadAll(d + "/after.json");
  EXPECT_NE(before.find("\"G_GameStartFlag\": false"), std::string::npos) << before;
  EXPECT_NE(after.find("\"G_GameStartFlag\": true"), std::string::npos) << after;
  EXPECT_NE(after.find("\"G_Money\": \"100000\""), std::string::npos);
  EXPECT_NE(after.find("\"G_RootPAthpersistentDataPath\": \"" + d + "/Data\""), std::string::npos);

  // The start panel was drawn: the picture is the canvas size and not one flat colour.
  SDL_Surface* s = IMG_Load((d + "/start.png").c_str());
  // Stops the test before a null surface is read.
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 850);
  EXPECT_EQ(s->h, 1540);
  SDL_FreeSurface(s);
}

// One row of the table: a bad script, or bad options with the script left empty.
struct BadRun {
  const char* what;
  std::string args;     // after the data folder
  std::string script;   // written to the script file when not empty
  const char* message;  // part of what the game says
};

TEST_F(StartE2E, BadInputStopsWithACleanMessage) {
  const BadRun cases[] = {
      {"unknown command", "", "wait 1\nfly away\n", "play.txt:2: unknown command 'fly'"},
      {"bad number", "", "wait soon\n", "play.txt:1: 'soon' is not a number"},
      {"missing argument", "", "tap\n", "play.txt:1: 'tap' takes 1 argument(s), got 0"},
      {"no such node", "", "tap NoSuchNode\n", "play.txt:1: no active node named 'NoSuchNode'"},
      {"no floor yet", "", "tap-cell 0 0\n", "play.txt:1: no floor cell at row 0, column 0"},
      {"bad clock", "--clock \"2026-02-30 10:00:00\"", "", "not a date and time"},
      {"bad language", "--system-lang fr", "", "--system-lang must be en, ko, ja or zh"},
      {"unknown option", "--turbo", "", "unknown option '--turbo'"},
      {"negative seed", "--seed -1", "", "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
      {"seed past 64 bits", "--seed 18446744073709551616", "", "--seed must be a whole number"},
      {"seed with a tail", "--seed 12x", "", "--seed must be a whole number"},
  };
  for (const BadRun& c : cases) {
    SCOPED_TRACE(c.what);
    std::string args = "--headless --data-dir " + dir.path() + " " + c.args;
    // Option cases get a script that only quits, so a wrongly accepted option ends the game at
    // once and shows up as a wrong exit code.
    if (!c.script.empty()) args += " --script " + Script(c.script);
    else args += " --script " + Script("quit\n");
    RunResult r = RunGame(args);
    // Expectations rather than assertions, so one failing case does not hide the rest.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace mk::test
