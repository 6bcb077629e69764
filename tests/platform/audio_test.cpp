// The sound devices: resampling for pitch, the SDL_mixer device on SDL's dummy driver, and the
// silent device's bounded memory.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/audio.h"

namespace mk::test {
namespace {

std::vector<int16_t> SineWave(double hz, double seconds) {
  std::vector<int16_t> s(size_t(seconds * AudioClip::kSampleRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = int16_t(std::lround(12000 * std::sin(6.283185307179586 * hz * double(i) / AudioClip::kSampleRate)));
  return s;
}

// Frequency from the rising zero crossings.
double Frequency(const std::vector<int16_t>& s) {
  long first = -1, last = -1, n = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (first < 0) first = long(i);
      last = long(i);
      ++n;
    }
  return n > 1 ? double(n - 1) * AudioClip::kSampleRate / double(last - first) : 0;
}

TEST(Repitch, ShortensTheClipAndRaisesItsPitch) {
  const std::vector<int16_t> a = SineWave(440, 1.0);
  for (float pitch : {0.95f, 1.05f, 1.5f}) {
    SCOPED_TRACE(pitch);
    const std::vector<int16_t> b = sdl::Repitch(a, pitch);
    EXPECT_NEAR(double(b.size()), double(a.size()) / pitch, 1.5);
    EXPECT_NEAR(Frequency(b), 440.0 * pitch, 1.0);
    EXPECT_EQ(b.front(), a.front());
  }
  EXPECT_EQ(sdl::Repitch(a, 1.f), a);
  for (float bad : {0.f, -1.f, std::nanf("")}) EXPECT_EQ(sdl::Repitch(a, bad), a);
  EXPECT_TRUE(sdl::Repitch({}, 1.05f).empty());
  EXPECT_EQ(sdl::Repitch({7}, 1.05f), std::vector<int16_t>{7});
}

TEST(SilentAudio, RemembersTheLatestRequestsOnly) {
  SilentAudio a;
  AudioClip clip("blip", [] { return std::vector<int16_t>(10); });
  for (int i = 0; i < 300; ++i) a.Play(AudioChannel::Effects, clip, 1.f, false);
  EXPECT_EQ(a.played.size(), SilentAudio::kKeep);
  EXPECT_EQ(a.PlayCount(AudioChannel::Effects), 300);
  EXPECT_FALSE(a.IsPlaying(AudioChannel::Effects));
  a.Play(AudioChannel::Music, clip, 1.f, true);
  EXPECT_TRUE(a.IsPlaying(AudioChannel::Music));
  a.Stop(AudioChannel::Music);
  EXPECT_FALSE(a.IsPlaying(AudioChannel::Music));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(MixerAudio, PlaysAndStopsOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  sdl::MixerAudio audio;
  std::string err;
  ASSERT_TRUE(audio.Open(&err)) << err;
  EXPECT_GT(audio.frequency(), 0);
  AudioClip tone("tone", [] { return SineWave(440, 2.0); });

  audio.Play(AudioChannel::Music, tone, 1.f, true);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
  // More effects than voices: the oldest gives way, nothing fails.
  for (float pitch : {1.f, 1.001f, 1.002f, 1.05f, 0.95f, 1.f}) audio.Play(AudioChannel::Effects, tone, pitch, false);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effects));
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music)) << "effects leave the music alone";
  // 1, 1.001 and 1.002 round to one pitch step; with 1.05 and 0.95 that makes three copies.
  EXPECT_EQ(audio.cachedChunks(), 3u);

  audio.SetPaused(true);
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music)) << "held, not stopped";
  audio.SetPaused(false);

  audio.Stop(AudioChannel::Effects);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
  EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
  audio.Stop(AudioChannel::Music);
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));

  Audio::current = &audio;
  audio.Close();
  EXPECT_EQ(Audio::current, nullptr) << "a closed device leaves the game's slot";
  audio.Play(AudioChannel::Effects, tone, 1.f, false);  // closed: nothing happens
  EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
}

TEST(MixerAudio, NoDeviceIsReported) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  sdl::MixerAudio audio;
  std::string err;
  EXPECT_FALSE(audio.Open(&err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(audio.isOpen());
}

}  // namespace
}  // namespace mk::test
