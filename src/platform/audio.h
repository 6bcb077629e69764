#pragma once
// Sound as the game asks for it: two sources, one for effects and one for music, that play
// clips of mono 16-bit samples at a pitch, once or looping. The app hands its sound device to
// the game through `Audio::current`; without one (no sound card, headless runs, tests) the game
// plays into a silent device that only notes what it was asked to play.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace mk {

enum class AudioChannel { Effects, Music };

// A sound made in code. Its samples are made on first use, so a run that never reaches a
// real device never pays for them.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::function<std::vector<int16_t>()> render)
      : name_(std::move(name)), render_(std::move(render)), id_(NextId()) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Unique in the process: devices keep their converted copies under it.
  uint64_t id() const { return id_; }
  // Mono samples at kSampleRate; made once, from any thread.
  const std::vector<int16_t>& samples() const {
    std::call_once(once_, [this] {
      if (render_) samples_ = render_();
    });
    return samples_;
  }
  double seconds() const { return double(samples().size()) / kSampleRate; }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  std::string name_;
  std::function<std::vector<int16_t>()> render_;
  uint64_t id_;
  mutable std::once_flag once_;
  mutable std::vector<int16_t> samples_;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the clip. Music replaces whatever the music channel played; effects overlap, a few
  // at a time. pitch 1 plays the clip as made; 1.05 plays it 5 % faster and higher.
  virtual void Play(AudioChannel channel, const AudioClip& clip, float pitch, bool loop) = 0;
  virtual void Stop(AudioChannel channel) = 0;
  virtual bool IsPlaying(AudioChannel channel) const = 0;
  // Holds every channel where it is (the app went to the background) or lets them go on.
  virtual void SetPaused(bool paused) = 0;

  // The app's sound device while it is open; null means the game plays silently.
  static inline Audio* current = nullptr;
};

// Plays nothing and remembers the latest requests, for headless runs and tests.
class SilentAudio : public Audio {
 public:
  struct Played {
    AudioChannel channel;
    std::string clip;
    float pitch;
    bool loop;
  };
  static constexpr size_t kKeep = 256;  // a long headless run must not grow without end

  void Play(AudioChannel channel, const AudioClip& clip, float pitch, bool loop) override {
    played.push_back({channel, clip.name(), pitch, loop});
    if (played.size() > kKeep) played.pop_front();
    ++plays[Index(channel)];
    if (channel == AudioChannel::Music) {
      musicPlaying = true;
      musicClip = clip.name();
    }
  }
  void Stop(AudioChannel channel) override {
    ++stops[Index(channel)];
    if (channel == AudioChannel::Music) musicPlaying = false;
  }
  // An effect is over as soon as it starts; music plays until stopped.
  bool IsPlaying(AudioChannel channel) const override { return channel == AudioChannel::Music && musicPlaying; }
  void SetPaused(bool on) override { paused = on; }

  // How many requests of a channel there were since the last Clear.
  long PlayCount(AudioChannel channel) const { return plays[Index(channel)]; }
  long StopCount(AudioChannel channel) const { return stops[Index(channel)]; }
  void Clear() {
    played.clear();
    plays[0] = plays[1] = stops[0] = stops[1] = 0;
  }

  std::deque<Played> played;  // oldest first
  bool musicPlaying = false;
  std::string musicClip;
  bool paused = false;

 private:
  static int Index(AudioChannel c) { return c == AudioChannel::Music ? 1 : 0; }
  long plays[2] = {0, 0};
  long stops[2] = {0, 0};
};

// One source of the game: the clip it holds, its pitch and loop setting, and the device and
// channel it plays on.
class AudioSource {
 public:
  explicit AudioSource(AudioChannel channel) : channel_(channel) {}

  const AudioClip* clip = nullptr;
  float pitch = 1.f;
  bool loop = false;
  Audio* device = nullptr;

  void Play() const {
    if (device && clip) device->Play(channel_, *clip, pitch, loop);
  }
  void Stop() const {
    if (device) device->Stop(channel_);
  }
  bool isPlaying() const { return device && device->IsPlaying(channel_); }
  AudioChannel channel() const { return channel_; }

 private:
  AudioChannel channel_;
};

}  // namespace mk
