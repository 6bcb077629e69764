// The settings panel: what the settings file gives the widgets, what the switches and the
// language list write, the restart question, and the panel's layout.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/catalog/PopupManager.h"
#include "game/state/ClsData.h"
#include "game/state/Com01.h"
#include "game/state/SaveFileNames.h"
#include "game/state/SaveRecords.h"
#include "game/ui/ClsSetting.h"
#include "game/ui/Screen.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SoundManager.h"
#include "platform/files.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace mk::test {
namespace {

// Drives the settings panel through the whole game: a test writes a settings file, launches, opens
// the panel with taps, then compares the widgets, the ClsData globals and the file. LaunchWith has
// to come first, because the file is read at launch and the other helpers use the runtime made
// there. By index, a settings line holds music at 0, effects at 1, language at 2, test mode at 3
// and item display at 5, so "101011" means music on, effects off, language 1, test mode off and
// items shown.
class Settings : public GameFixture {
 protected:
  // Starts with these lines in the settings file (none: no file).
  void LaunchWith(const std::vector<std::string>& lines, const std::string& deviceLanguage = "ja") {
    if (!lines.empty()) {
      files::CreateDirectories(DataDir());
      SaveFile::Write(SettingsPath(), lines);
    }
    Launch(deviceLanguage);
    // The composition root may not build the panel's content yet.
    if (!runtime->scene().Find("toggleBGM")) BuildSettingsPanel(runtime->scene());
  }
  void OpenPanel() {
    StartPlaying();
    Tap("ClsBtnClick.Btn0202SetClick");
    // Mode 700 stands for the open panel. A failing ASSERT leaves only this helper, so the calling
    // test still runs on.
    ASSERT_EQ(ClsData::G_LevelMode, 700);
  }
  std::string SettingsPath() const { return DataDir() + savefile::kSettings; }
  // The file's text, or "none" without a file.
  std::string FileText() const {
    auto lines = SaveFile::Read(SettingsPath());
    // Only the last line is returned, so earlier lines of a longer file do not show. An unreadable
    // file and one without lines both give "none".
    return lines && !lines->empty() ? lines->back() : "none";
  }
  Node& N(const std::string& name) {
    Node* n = runtime->scene().Find(name);
    // Throwing lets callers use the reference without a null check; googletest reports the
    // exception as a failure of the running test.
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  Toggle& T(const std::string& name) { return *N(name).Get<Toggle>(); }
  Dropdown& Lang() { return *N("dropLang").Get<Dropdown>(); }
  SilentAudio& Sound() { return SoundManager::instance->silent(); }
  // A log that was not written reads as empty text, so a search in it simply finds nothing.
  std::string ErrorLog() const { return files::Exists(Com01::ErrorLogPath()) ? ReadAll(Com01::ErrorLogPath()) : ""; }
};

// What a settings file puts into the widgets after the start button.
struct FileCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
  // must differ between cases.
  const char* what;
  std::vector<std::string> lines;
  bool music, effects, test, items;
  int shownLanguage;
  int storedLanguage;
  const char* factoryText;  // entry 0 of the interface table
  const char* ironText;     // item 1
  bool logged;              // the reader's failure line was written
};

class SettingsFile : public Settings, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFile, ReachesTheWidgets) {
  const FileCase& c = GetParam();
  LaunchWith(c.lines);
  OpenPanel();
  EXPECT_EQ(T("toggleBGM").isOn, c.music);
  EXPECT_EQ(T("toggleEffect").isOn, c.effects);
  EXPECT_EQ(T("toggleTest").isOn, c.test);
  EXPECT_EQ(T("toggleItemShow").isOn, c.items);
  EXPECT_EQ(Lang().value, c.shownLanguage);
  EXPECT_EQ(ClsData::G_LangSelect, c.storedLanguage);
  // The two texts show that the language reached the interface and item tables, not just the list
  // widget.
  EXPECT_EQ(ClsData::G_Lang_S.at(0), c.factoryText);
  EXPECT_EQ(ClsData::G_LangItem_S.at(1), c.ironText);
  EXPECT_EQ(Sound().musicPlaying, c.music);
  // Each case has a file, so even a short or damaged one must not count as a first game.
  EXPECT_FALSE(ClsData::G_FirstGame);
  // Compared as a bool, so this also fails when a good file causes a log line.
  EXPECT_EQ(ErrorLog().find("ClsStart::FileSettingLoad=") != std::string::npos, c.logged) << ErrorLog();
}

// In "two_characters" the line stops after the effects flag: the later switches come out off and
// the language 0, and the short line is not logged as damage.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsFile,
    ::testing::Values(
        FileCase{"example", {"101011"}, true, false, false, true, 1, 1, "공장", "철", false},
        FileCase{"two_characters", {"10"}, true, false, false, false, 0, 0, "Factory", "Iron", false},
        // The last good line decides; an empty one after it is damage, and logged.
        FileCase{"empty_last_line", {"001111", ""}, false, false, true, true, 1, 1, "공장", "철", true},
        // A language the game does not have is damage: the device's language (Japanese) is taken.
        FileCase{"language_7", {"117010"}, true, true, false, false, 2, 2, "工場", "鉄", true}),
    [](const auto& info) { return std::string(info.param.what); });

// Setting a widget from code could run the same handler as a tap and save again. With the file
// deleted after launch, its mere existence at the end would reveal such a write.
TEST_F(Settings, PushingTheFileIntoTheWidgetsWritesNothing) {
  LaunchWith({"001110"});
  files::Remove(SettingsPath());  // read at launch; from here on any write would show
  OpenPanel();
  EXPECT_FALSE(T("toggleBGM").isOn);
  EXPECT_FALSE(T("toggleEffect").isOn);
  EXPECT_TRUE(T("toggleTest").isOn);
  EXPECT_FALSE(T("toggleItemShow").isOn);
  EXPECT_EQ(Lang().value, 1);
  EXPECT_FALSE(files::Exists(SettingsPath()));
  EXPECT_FALSE(Sound().musicPlaying);
}

TEST_F(Settings, MusicSwitchStopsAndRestartsTheMusicAndRewritesTheFile) {
  LaunchWith({"111010"});
  OpenPanel();
  ASSERT_TRUE(Sound().musicPlaying);
  EXPECT_EQ(Sound().musicClip, "music");
  // Counted before the taps, so the later check asks for exactly one further start, however many
  // the launch itself caused.
  const long starts = Sound().PlayCount(AudioChannel::Music);

  Tap("toggleBGM");
  EXPECT_FALSE(Sound().musicPlaying) << "off stops at once";
  EXPECT_FALSE(ClsData::G_SoundBgmFlag);
  EXPECT_EQ(FileText(), "011010");

  Tap("toggleBGM");
  EXPECT_TRUE(Sound().musicPlaying);
  EXPECT_EQ(Sound().PlayCount(AudioChannel::Music), starts + 1);
  EXPECT_EQ(FileText(), "111010");
}

TEST_F(Settings, EachSwitchStoresItsFlagAtItsPlace) {
  struct Case {
    const char* toggle;
    // A pointer to the live flag, so the same entry can be read before and after the tap.
    bool* flag;
    size_t position;
  };
  const Case cases[] = {{"toggleEffect", &ClsData::G_SoundEffectFlag, 1},
                        {"toggleTest", &ClsData::G_TestMode, 3},
                        {"toggleItemShow", &ClsData::G_ItemShowMode, 5}};
  LaunchWith({"110010"});
  OpenPanel();
  // Carried through the loop, since each tap builds on the last: "110010" becomes "100010", then
  // "100110", then "100111". A switch that wrote to another's place would show as a mismatch.
  std::string expected = "110010";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    const bool before = *c.flag;
    Tap(c.toggle);
    EXPECT_EQ(*c.flag, !before);
    expected[c.position] = *c.flag ? '1' : '0';
    EXPECT_EQ(FileText(), expected);
  }
  EXPECT_TRUE(Sound().musicPlaying) << "only the music switch touches the music";
}

TEST_F(Settings, ChoosingChineseWritesItAndTheTextsWaitForTheNextLaunch) {
  LaunchWith({"110010"});
  OpenPanel();
  const std::string musicLabel = N("toggleBGM.label").Get<Text>()->text;
  Tap("dropLang");
  // The next tap aims at a row of the open list and would mean nothing if the list were closed.
  ASSERT_TRUE(Lang().expanded);
  // The fourth row of the open list.
  Node& box = N("dropLang");
  // Rows count from 0, so 3 is the fourth, and its offset is added to the box's centre. The index
  // is also the language number written to the file.
  TapAt(box.WorldPosition() + Vec2{0, Lang().OptionOffsetY(3)});
  EXPECT_FALSE(Lang().expanded);
  EXPECT_EQ(Lang().value, 3);
  EXPECT_EQ(ClsData::G_LangSelect, 3);
  EXPECT_EQ(FileText(), "113010");
  EXPECT_EQ(ClsData::G_Lang_S.at(0), "Factory");
  EXPECT_EQ(N("toggleBGM.label").Get<Text>()->text, musicLabel);

  // Launch is called directly and not through LaunchWith, so the file written by the tap stays in
  // place for the new game to read.
  game.reset();
  runtime.reset();
  Launch();
  EXPECT_EQ(ClsData::G_Lang_S.at(0), "工厂") << "the next launch speaks Chinese";
}

TEST_F(Settings, AnOpenListClosesWithItsPanel) {
  LaunchWith({"110010"});
  OpenPanel();
  Tap("dropLang");
  ASSERT_TRUE(Lang().expanded);
  runtime->Push({InputEvent::Kind::Back, 0, {}, 1});
  Frames(30);
  ASSERT_NE(ClsData::G_LevelMode, 700) << "the back key closed the panel";
  EXPECT_FALSE(Lang().expanded);
  // Closing the list without a choice must leave the stored language alone.
  EXPECT_EQ(FileText(), "110010");
}

TEST_F(Settings, AStoredLanguageTheGameLacksGivesWayToTheDevicesOnTheNextWrite) {
  LaunchWith({"117010"});
  OpenPanel();
  Tap("toggleEffect");
  // The 7 was replaced by the device's Japanese, number 2, at launch. The tap turns effects from 1
  // to 0 and the whole line is written anew, so "117010" becomes "102010".
  EXPECT_EQ(FileText(), "102010");
}

TEST_F(Settings, RestartAsksFirst) {
  LaunchWith({"110010"});
  OpenPanel();
  Tap("ClsSetting.GameRestart");
  EXPECT_EQ(N("imgPopupCom03").position, screen::kPopupAt);
  EXPECT_EQ(N("txtPopupCom03").Get<Text>()->text, ClsData::G_Lang_S.at(22));
  EXPECT_EQ(ClsData::G_CommonPopupTime, 500.f);
  EXPECT_TRUE(ClsData::G_PopUpFlag);
}

TEST_F(Settings, ForwardersLogWhenThereIsNoSoundManager) {
  LaunchWith({"110010"});
  ClsSetting& setting = *N("pan0202SetContent").Get<ClsSetting>();
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  const Case cases[] = {
      {[&] { setting.BGMToggle(true); }, "ClsSetting::BGMToggle error="},
      {[&] { setting.SoundEffToggle(true); }, "ClsSetting::SoundEffToggle error="},
      {[&] { setting.TestModeToggle(true); }, "ClsSetting::TestModeToggle error="},
      {[&] { setting.ItemShowToggle(true); }, "ClsSetting::ItemShowToggle error="},
      {[&] { setting.LangSelect(1); }, "ClsSetting::LangSelect error="},
  };
  // The pointer is kept and put back before anything is checked, so a failed expectation cannot
  // leave the rest of the game without its sound manager.
  SoundManager* sound = SoundManager::instance;
  SoundManager::instance = nullptr;
  for (const Case& c : cases) c.call();
  SoundManager::instance = sound;
  for (const Case& c : cases) EXPECT_NE(ErrorLog().find(c.line), std::string::npos) << c.line;
  // The failed calls must log without changing the stored settings.
  EXPECT_EQ(FileText(), "110010");
}

// Canvas rectangle of a node (the panel has no rotation or scale).
struct Rect {
  // y grows upwards, so (x0, y0) is the lower left corner and (x1, y1) the upper right.
  float x0, y0, x1, y1;
  // Strict comparisons let neighbours share an edge: spans 0 to 10 and 10 to 20 do not overlap.
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Rect& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};
// A node's position is its centre. Centre (100, 50) with size 40 by 20 gives 80, 40, 120, 60.
Rect RectOf(const Node& n) {
  const Vec2 c = n.WorldPosition();
  return {c.x - n.size.x / 2, c.y - n.size.y / 2, c.x + n.size.x / 2, c.y + n.size.y / 2};
}

TEST_F(Settings, WidgetsLieInsideThePanelWithoutOverlapping) {
  LaunchWith({"110010"});
  OpenPanel();
  const std::vector<std::string> names = {
      "pan0202Set.sound.title", "toggleBGM.label", "toggleBGM", "toggleEffect.label", "toggleEffect",
      "pan0202Set.game.title", "toggleTest.label", "toggleTest", "toggleItemShow.label", "toggleItemShow",
      "dropLang.label", "dropLang.note", "dropLang", "ClsSetting.GameRestart", "pan0202Set.service.title",
      "Test.btnTestClick", "Test.btnTestClick0", "Test.btnTestClick2", "Test.btnTestClick3",
      "Test.btnTestClick5", "Test.btnTestClick7", "PopupManager.pan02Setposition.27"};
  const Rect content = RectOf(N("pan0202SetContent"));
  // Filled in the order of `names`, because the pair check below uses one index for both.
  std::vector<Rect> rects;
  for (const std::string& name : names) {
    rects.push_back(RectOf(N(name)));
    EXPECT_TRUE(rects.back().Inside(content)) << name;
  }
  // Starting j after i checks each pair once and never a widget against itself.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(rects[i].Overlaps(rects[j])) << names[i] << " / " << names[j];
  // The open list stays on the canvas.
  const float lastRow = N("dropLang").WorldPosition().y + Lang().OptionOffsetY(3) - N("dropLang").size.y / 2;
  // The canvas is centred on the origin, so its lower edge is at minus half its height. The row's
  // lower edge is worked out from the offset, without opening the list, taking a row to be as high
  // as the box.
  EXPECT_GT(lastRow, -kCanvasHeight / 2);
}

}  // namespace
}  // namespace mk::test
