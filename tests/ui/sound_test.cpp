// Sound: the clips made in code, and what SoundManager asks the device to play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/state/ClsData.h"
#include "game/ui/SoundClips.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SoundManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace mk::test {
namespace {

struct Stats {
  double peak = 0, rms = 0;
  double maxStep = 0;  // largest jump between neighbouring samples
};
Stats Measure(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  Stats st;
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = s[i] / 32768.0;
    st.peak = std::max(st.peak, std::fabs(v));
    sum += v * v;
    if (i > from) st.maxStep = std::max(st.maxStep, std::fabs(v - s[i - 1] / 32768.0));
  }
  st.rms = to > from ? std::sqrt(sum / double(to - from)) : 0;
  return st;
}

struct ClipCase {
  const AudioClip& (*clip)();
  double minSeconds, maxSeconds;
  double maxPeak;  // of full scale
};

TEST(SoundClips, EffectsAreShortAudibleAndNeverClip) {
  const ClipCase cases[] = {
      {SoundClips::Tap, 0.03, 0.15, 0.4},  // soft: every button plays it
      {SoundClips::Build, 0.2, 1.0, 0.8},
      {SoundClips::Sale, 0.1, 0.5, 0.35},  // quiet: outputs sell often
      {SoundClips::ResearchDone, 0.4, 2.0, 0.8},
      {SoundClips::ConstructionDone, 0.5, 2.5, 0.8},
  };
  for (const ClipCase& c : cases) {
    const AudioClip& clip = c.clip();
    SCOPED_TRACE(clip.name());
    const std::vector<int16_t>& s = clip.samples();
    EXPECT_GE(clip.seconds(), c.minSeconds);
    EXPECT_LE(clip.seconds(), c.maxSeconds);
    const Stats st = Measure(s);
    EXPECT_LE(st.peak, c.maxPeak);
    EXPECT_GT(st.rms, 0.01) << "not silent";
    // Starting and ending at rest: no click at either end.
    EXPECT_LE(std::abs(s.front()), 33);
    EXPECT_LE(std::abs(s.back()), 33);
  }
}

TEST(SoundClips, MusicLoopsWithoutASeam) {
  const AudioClip& music = SoundClips::Music();
  const std::vector<int16_t>& s = music.samples();
  ASSERT_EQ(s.size(), size_t(SoundClips::kMusicSeconds * AudioClip::kSampleRate));
  const Stats all = Measure(s);
  EXPECT_LT(all.peak, 0.9) << "below full scale";
  EXPECT_GT(all.peak, 0.3) << "normalised";
  EXPECT_GT(all.rms, 0.05);
  // The step from the last sample to the first is no larger than steps inside the clip.
  const double seam = std::fabs(s.back() - s.front()) / 32768.0;
  EXPECT_LE(seam, all.maxStep);
  // Nor does anything stop or start at the seam: the half second on each side of it is as loud
  // as around the bar line in the middle, where the same chords meet.
  const size_t half = AudioClip::kSampleRate / 2, middle = s.size() / 2;
  const double head = Measure(s, 0, half).rms, tail = Measure(s, s.size() - half).rms;
  const double midHead = Measure(s, middle, middle + half).rms, midTail = Measure(s, middle - half, middle).rms;
  EXPECT_NEAR(head / midHead, 1.0, 0.06);
  EXPECT_NEAR(tail / midTail, 1.0, 0.06);
  // Never quiet for long: every second of the loop holds sound.
  for (size_t at = 0; at + AudioClip::kSampleRate <= s.size(); at += AudioClip::kSampleRate)
    EXPECT_GT(Measure(s, at, at + AudioClip::kSampleRate).rms, 0.03) << "second " << at / AudioClip::kSampleRate;
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}

// The loop and two effects as WAV files. MEKANOVA_WAV_DIR keeps them to listen to.
TEST(SoundClips, WavFilesHoldTheSamples) {
  TempDir tmp;
  const char* keep = std::getenv("MEKANOVA_WAV_DIR");
  const std::string dir = keep && *keep ? keep : tmp.path();
  for (const AudioClip* clip : {&SoundClips::Music(), &SoundClips::Build(), &SoundClips::Sale()}) {
    const std::string path = dir + "/" + clip->name() + ".wav";
    std::string err;
    ASSERT_TRUE(SoundClips::WriteWav(*clip, path, &err)) << err;
    std::ifstream f(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t n = clip->samples().size();
    ASSERT_EQ(b.size(), 44 + 2 * n);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(b, 24, 4), uint32_t(AudioClip::kSampleRate));
    EXPECT_EQ(Le(b, 40, 4), 2 * n);
    EXPECT_EQ(int16_t(Le(b, 44 + 2 * (n / 2), 2)), clip->samples()[n / 2]);
  }
  EXPECT_FALSE(SoundClips::WriteWav(SoundClips::Tap(), tmp.path() + "/no/such/folder/tap.wav"));
}

class Sound : public GameFixture {
 protected:
  void SetUp() override {
    Launch();
    // The composition root may not build the settings panel's content yet.
    if (!runtime->scene().Find("toggleBGM")) BuildSettingsPanel(runtime->scene());
    StartPlaying();
    sm = SoundManager::instance;
    ASSERT_NE(sm, nullptr);
    sm->random.seed(20261223);
    silent().Clear();
  }
  SilentAudio& silent() { return sm->silent(); }
  long Played(const std::string& clip) const {
    return std::count_if(sm->silent().played.begin(), sm->silent().played.end(),
                         [&](const SilentAudio::Played& p) { return p.clip == clip; });
  }
  SoundManager* sm = nullptr;
};

TEST_F(Sound, EffectsSwitchSilencesSoundSfxButNotPlaySingle) {
  ClsData::G_SoundEffectFlag = false;
  sm->SoundSfx(SoundClips::Build());
  EXPECT_EQ(silent().PlayCount(AudioChannel::Effects), 0);
  sm->PlaySingle(SoundClips::Build());
  ASSERT_EQ(silent().PlayCount(AudioChannel::Effects), 1);
  EXPECT_EQ(silent().played.back().clip, "build");

  ClsData::G_SoundEffectFlag = true;
  sm->SoundSfx(SoundClips::Sale());
  EXPECT_EQ(silent().played.back().clip, "sale");
  EXPECT_EQ(silent().played.back().channel, AudioChannel::Effects);
}

TEST_F(Sound, VariedEffectsKeepTheirPitchInRange) {
  float low = 2, high = 0;
  for (int i = 0; i < 400; ++i) {
    sm->SoundSfx(SoundClips::Tap());
    sm->RandomizeSfx({&SoundClips::Tap()});
  }
  for (const auto& p : silent().played) {
    low = std::min(low, p.pitch);
    high = std::max(high, p.pitch);
  }
  EXPECT_GE(low, 0.95f);
  EXPECT_LE(high, 1.05f);
  EXPECT_LT(low, 0.96f) << "the whole range is used";
  EXPECT_GT(high, 1.04f);
}

TEST_F(Sound, RandomizeSfxPicksEveryClipAlike) {
  const std::vector<const AudioClip*> clips = {&SoundClips::Tap(), &SoundClips::Build(), &SoundClips::Sale(),
                                               &SoundClips::ResearchDone(), &SoundClips::ConstructionDone()};
  std::map<std::string, int> count;
  ClsData::G_SoundEffectFlag = false;  // RandomizeSfx does not ask
  constexpr int kDraws = 1000;
  for (int i = 0; i < kDraws; ++i) {
    sm->RandomizeSfx(clips);
    ++count[silent().played.back().clip];
  }
  ASSERT_EQ(count.size(), clips.size());
  for (const auto& [clip, n] : count) {
    EXPECT_GT(n, kDraws / 5 * 0.7) << clip;
    EXPECT_LT(n, kDraws / 5 * 1.3) << clip;
  }
  sm->RandomizeSfx({});  // nothing to pick: nothing plays
  EXPECT_EQ(silent().PlayCount(AudioChannel::Effects), kDraws);
}

TEST_F(Sound, EveryButtonPressTapsOnceAndTheFloorDoesNot) {
  Tap("ClsBtnClick.Btn0202SetClick");
  EXPECT_EQ(Played("tap"), 1);
  Tap("toggleTest");  // a switch is a button to the player
  EXPECT_EQ(Played("tap"), 2);
  // A finger held down taps once, not every frame.
  Vec2 p = runtime->scene().FindActive("toggleTest")->WorldPosition();
  runtime->Push({InputEvent::Kind::TouchDown, 0, p, 1});
  Frames(10);
  runtime->Push({InputEvent::Kind::TouchUp, 0, p, 1});
  Frames(1);
  EXPECT_EQ(Played("tap"), 3);
  Tap("PopupManager.PopManagerPopuppan02040004CancelClick.pan0202Set");
  EXPECT_EQ(Played("tap"), 4);

  TapAt({0, 0});  // the floor
  EXPECT_EQ(Played("tap"), 4);
  ClsData::G_SoundEffectFlag = false;
  Tap("ClsBtnClick.Btn0202SetClick");
  EXPECT_EQ(Played("tap"), 4);
}

TEST_F(Sound, ADeviceThatOpensLaterTakesOverTheMusic) {
  ASSERT_TRUE(silent().musicPlaying) << "a new game starts the music";
  SilentAudio device;
  Audio::current = &device;
  Frames(1);
  Audio::current = nullptr;
  EXPECT_TRUE(device.musicPlaying);
  EXPECT_EQ(&sm->audio(), &device);
  sm->SoundSfx(SoundClips::Build());
  EXPECT_EQ(device.PlayCount(AudioChannel::Effects), 1);
  game.reset();  // before the device goes
}

TEST_F(Sound, TheBackgroundHoldsTheSound) {
  runtime->Push({InputEvent::Kind::Background, 0, {}, 1});
  Frames(1);
  EXPECT_TRUE(silent().paused);
  runtime->Push({InputEvent::Kind::Foreground, 0, {}, 1});
  Frames(1);
  EXPECT_FALSE(silent().paused);
  EXPECT_TRUE(silent().musicPlaying) << "the music goes on where it was";
}

TEST_F(Sound, SalesSoundAFewTimesASecondAtMost) {
  for (int i = 0; i < 20; ++i) sm->SaleSfx();
  EXPECT_EQ(Played("sale"), 1);
  Frames(int(SoundManager::kSaleGap * 60) + 2);
  for (int i = 0; i < 20; ++i) sm->SaleSfx();
  EXPECT_EQ(Played("sale"), 2);
}

}  // namespace
}  // namespace mk::test
