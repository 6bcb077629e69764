// The screen's presenter: installed by the game, each call reaching the controller that does
// it, and gone with the game.

#include <algorithm>
#include <functional>
#include <string>

#include "game/state/ClsData.h"
#include "game/state/Presenter.h"
#include "game/ui/SoundManager.h"
#include "support/GameFixture.h"

namespace mk::test {
namespace {

// Calls the installed Presenter and looks for the effect in the controllers: a clip in the silent
// audio record or a text on the screen. The fixture launches a game and waits for a free message
// bar before each test. The last test replaces the game and checks that the presenter changes with
// it.
class ScreenPresenterTest : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    StartPlaying();
    ASSERT_NE(SoundManager::instance, nullptr);
    // A hint may be running: the bar takes a new message only when it is free.
    for (int i = 0; i < 60 * 120 && ClsData::G_MsgFlag != 3; ++i) Frames(1);
    // The value 3 means the bar is free. The wait gives up after 7200 frames, and the test then
    // stops here.
    ASSERT_EQ(ClsData::G_MsgFlag, 3);
  }
  std::string TextOf(const char* name) {
    Node* n = runtime->scene().Find(name);
    return n && n->Get<Text>() ? n->Get<Text>()->text : std::string("<none>");
  }
  // Counts exact clip names since the last Clear, so a sound played twice fails a check for one.
  long Played(const std::string& clip) const {
    const auto& played = SoundManager::instance->silent().played;
    return std::count_if(played.begin(), played.end(), [&](const SilentAudio::Played& p) { return p.clip == clip; });
  }
};

TEST_F(ScreenPresenterTest, EachCallReachesItsController) {
  struct Case {
    const char* what;
    std::function<void(Presenter&)> call;
    // Evaluated before and after the call, so an effect that was already there fails the case.
    std::function<bool()> seen;
  };
  const Case cases[] = {
      {"sale", [](Presenter& p) { p.PlaySale(); }, [&] { return Played("sale") == 1; }},
      {"construction", [](Presenter& p) { p.PlayConstructionDone(); },
       [&] { return Played("construction-done") == 1; }},
      {"research", [](Presenter& p) { p.PlayResearchDone(); }, [&] { return Played("research-done") == 1; }},
      {"build price", [](Presenter& p) { p.ShowBuildPrice("12,300"); },
       [&] { return TextOf("Text020401Price") == "12,300"; }},
      {"delete amount", [](Presenter& p) { p.ShowDeleteAmount("2,100"); },
       [&] { return TextOf("Text02040003Price") == "2,100"; }},
      {"hint", [](Presenter& p) { p.ShowHint("a hint"); }, [&] { return TextOf("TxtComMsg") == "a hint"; }},
  };
  ClsData::G_SoundEffectFlag = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundManager::instance->silent().Clear();
    EXPECT_FALSE(c.seen()) << "seen before the call";
    c.call(Presenter::Get());
    EXPECT_TRUE(c.seen());
  }
}

TEST_F(ScreenPresenterTest, GoesWithItsGame) {
  // Kept only to compare addresses; it must not be used once the game is gone.
  Presenter* during = &Presenter::Get();
  game.reset();
  EXPECT_NE(&Presenter::Get(), during);
  Presenter::Get().PlaySale();  // the quiet one: nothing to reach, nothing to fail
  Launch();
  EXPECT_NE(SoundManager::instance, nullptr);
  // Sounds from the new launch must not enter the count.
  SoundManager::instance->silent().Clear();
  Presenter::Get().PlaySale();
  EXPECT_EQ(Played("sale"), 1) << "the new game's presenter is the one installed";
}

}  // namespace
}  // namespace mk::test
