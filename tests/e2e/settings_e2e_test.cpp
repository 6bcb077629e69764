// Boosts and settings played through the game binary: the free money and its wait, the music
// switch kept in the settings file, a new language after a relaunch.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/state/ClsData.h"
#include "game/state/LangTables.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "support/DumpJson.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

// Each test plays one or more scripts in a headless game process and judges the state it dumped as
// JSON. Run writes the script, adds the closing quit and expects exit code 0; Dump makes the
// script line that writes a file, and Json reads that file once Run has returned. All runs of a
// test share one data folder, so a second Run acts as a relaunch on what the first one saved.
// Names must differ within a test, or a later script or dump overwrites an earlier one.
class SettingsE2E : public ::testing::Test {
 protected:
  std::string Run(const std::string& name, const std::string& lines) {
    const std::string script = dir.path() + "/" + name + ".txt";
    std::ofstream(script) << lines << "quit\n";
    RunResult r = RunGame("--headless --data-dir " + dir.path() + " --system-lang en --script " + script);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
  }
  std::string Dump(const std::string& name) const { return "dump " + dir.path() + "/" + name + ".json\n"; }
  std::string Json(const std::string& name) const { return ReadAll(dir.path() + "/" + name + ".json"); }
  // Gives the last line of the settings file, or an empty string when nothing could be read. The
  // flag is set here because the game ran as another process and shares no globals with the test.
  std::string SettingsText() {
    ClsData::G_EncryptFlag = true;
    auto lines = SaveFile::Read(dir.path() + "/Data" + savefile::kSettings);
    return lines && !lines->empty() ? lines->back() : std::string();
  }
  TempDir dir;
};

const std::string kStart =
    "tap ClsBtnClick.PanStartClick\nwait 0.5\n"
    "tap PopupManager.PopManagerPopuppan02040004CancelClick.pan02040006\nwait 0.5\n";

TEST_F(SettingsE2E, FreeMoneyPaysOnceAndThenWaits) {
  Run("play", kStart + Dump("before") + "tap ClsBtnClick.BtnAdClick\nwait 0.2\ntap ClsBtnClick.BtnAdRunClick\n" +
                  "wait 0.2\n" + Dump("taken") + "tap ClsBtnClick.BtnAdClick\nwait 0.2\n" +
                  "tap ClsBtnClick.BtnAdRunClick\nwait 0.2\n" + Dump("again"));
  const long long before = std::stoll(Field(Json("before"), "G_Money"));
  EXPECT_EQ(std::stoll(Field(Json("taken"), "G_Money")), before + 100000);
  const float wait = std::stof(Field(Json("taken"), "G_AD01WaitTimeRest"));
  // The dump comes 0.2 seconds after the grant, so the countdown has barely left 600.
  EXPECT_GT(wait, 590);
  EXPECT_LE(wait, 600);
  EXPECT_EQ(Field(Json("taken"), "G_LevelMode"), "100") << "the grant closes the panel";
  // Starting from 100000, both dumps must show 200000; a second payment would show 300000.
  EXPECT_EQ(std::stoll(Field(Json("again"), "G_Money")), before + 100000) << "the second take waits";
}

TEST_F(SettingsE2E, MusicSwitchIsKeptAndANewLanguageShowsAfterARelaunch) {
  Run("first", kStart + "tap ClsBtnClick.Btn0202SetClick\nwait 0.5\ntap toggleBGM\nwait 0.2\n" + Dump("off") +
                   "tap dropLang\nwait 0.2\ntap-option dropLang 1\nwait 0.2\n" + Dump("korean"));
  EXPECT_EQ(Field(Json("off"), "G_SoundBgmFlag"), "false");
  EXPECT_EQ(Field(Json("korean"), "G_LangSelect"), "1");
  const std::string text = SettingsText();
  // An assertion, because the checks below index into the text.
  ASSERT_EQ(text.size(), 6u) << text;
  EXPECT_EQ(text[0], '0') << "music off";
  EXPECT_EQ(text[2], '1') << "Korean";

  // The texts of this launch stay English; the next launch speaks Korean.
  const std::string korean(lang::Lang_K[57]), english(lang::Lang_E[57]);
  EXPECT_NE(Json("korean").find(english), std::string::npos);
  // Run still passes English as the system language, so Korean can only come from the saved
  // choice.
  Run("second", "tap ClsBtnClick.PanStartClick\nwait 0.5\n" + Dump("relaunch"));
  EXPECT_EQ(Field(Json("relaunch"), "G_LangSelect"), "1");
  EXPECT_EQ(Field(Json("relaunch"), "G_SoundBgmFlag"), "false");
  EXPECT_NE(Json("relaunch").find(korean), std::string::npos);
}

}  // namespace
}  // namespace mk::test
