#pragma once
// The sound device on SDL2_mixer: channel 0 is kept for the music, four more carry the effects.
// SDL_mixer has no pitch control, so a clip is resampled once per pitch step (0.005) and the
// result kept for the next time.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace mk::sdl {

// The mono samples played `pitch` times as fast (linear interpolation): 1.05 gives a clip
// 1/1.05 as long and 5 % higher. A pitch that is not a positive number returns the input.
std::vector<int16_t> Repitch(const std::vector<int16_t>& in, float pitch);

class MixerAudio : public Audio {
 public:
  static constexpr int kEffectVoices = 4;
  static constexpr float kPitchStep = 0.005f;

  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Starts SDL audio and opens the device; false with the reason when there is none.
  bool Open(std::string* error);
  bool isOpen() const { return open_; }
  void Close();

  void Play(AudioChannel channel, const AudioClip& clip, float pitch, bool loop) override;
  void Stop(AudioChannel channel) override;
  bool IsPlaying(AudioChannel channel) const override;
  void SetPaused(bool paused) override;

  // The device's output, as SDL granted it (valid while open).
  int frequency() const { return frequency_; }
  int outputChannels() const { return outputChannels_; }
  size_t cachedChunks() const { return cache_.size(); }

 private:
  struct Converted {
    std::vector<uint8_t> bytes;  // owned here: SDL_mixer only points at them
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);

  bool open_ = false;
  bool subsystem_ = false;
  int frequency_ = 0;
  uint16_t format_ = 0;
  int outputChannels_ = 0;
  std::unordered_map<uint64_t, Converted> cache_;
};

}  // namespace mk::sdl
