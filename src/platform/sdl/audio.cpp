#include "platform/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mk::sdl {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;
constexpr int kFirstEffect = 1;
// The music sits under the effects; both leave room so that the two together rarely clip.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 3 / 4;
constexpr int kEffectsVolume = MIX_MAX_VOLUME * 7 / 8;

}  // namespace

std::vector<int16_t> Repitch(const std::vector<int16_t>& in, float pitch) {
  if (!(pitch > 0) || !std::isfinite(pitch) || in.empty() || pitch == 1.f) return in;
  const double step = pitch;
  const size_t n = size_t(std::floor(double(in.size() - 1) / step)) + 1;
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double at = double(i) * step;
    const size_t k = std::min(size_t(at), in.size() - 1);
    const double f = at - double(k);
    const double a = in[k], b = k + 1 < in.size() ? in[k + 1] : in[k];
    out[i] = int16_t(std::lround(a + (b - a) * f));
  }
  return out;
}

MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::Open(std::string* error) {
  if (open_) return true;
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    Close();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio did not start");
  subsystem_ = true;
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) return fail("no sound device");
  open_ = true;
  if (Mix_QuerySpec(&frequency_, &format_, &outputChannels_) == 0) return fail("the sound device gave no format");
  Mix_AllocateChannels(1 + kEffectVoices);
  Mix_ReserveChannels(1);  // channel 0: only the music plays there
  Mix_GroupChannels(kFirstEffect, kEffectVoices, kEffectsGroup);
  Mix_Volume(kMusicChannel, kMusicVolume);
  for (int c = kFirstEffect; c <= kEffectVoices; ++c) Mix_Volume(c, kEffectsVolume);
  return true;
}

void MixerAudio::Close() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : cache_)
      if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    open_ = false;
  }
  cache_.clear();
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  if (Audio::current == this) Audio::current = nullptr;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip, float pitch) {
  // Pitches within a step sound the same; one converted copy serves them all.
  const long step = std::clamp(std::lround((pitch - 1.f) / kPitchStep), -100L, 100L);
  const uint64_t key = clip.id() * 256 + uint64_t(step + 128);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.chunk;

  const std::vector<int16_t> pcm = Repitch(clip.samples(), 1.f + float(step) * kPitchStep);
  if (pcm.empty()) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, format_, uint8_t(outputChannels_),
                        frequency_) < 0)
    return nullptr;
  Converted c;
  const size_t inBytes = pcm.size() * sizeof(int16_t);
  c.bytes.resize(inBytes * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(c.bytes.data(), pcm.data(), inBytes);
  if (cvt.needed) {
    cvt.buf = c.bytes.data();
    cvt.len = int(inBytes);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.bytes.resize(size_t(cvt.len_cvt));
  }
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
  if (!c.chunk) return nullptr;
  Mix_Chunk* chunk = c.chunk;
  cache_.emplace(key, std::move(c));
  return chunk;
}

void MixerAudio::Play(AudioChannel channel, const AudioClip& clip, float pitch, bool loop) {
  if (!open_) return;
  Mix_Chunk* chunk = ChunkFor(clip, pitch);
  if (!chunk) return;
  const int loops = loop ? -1 : 0;
  if (channel == AudioChannel::Music) {
    Mix_HaltChannel(kMusicChannel);
    Mix_PlayChannel(kMusicChannel, chunk, loops);
    return;
  }
  // A free effect voice, or else the one that has played longest.
  int voice = Mix_GroupAvailable(kEffectsGroup);
  if (voice < 0) voice = Mix_GroupOldest(kEffectsGroup);
  if (voice < 0) voice = kFirstEffect;
  Mix_PlayChannel(voice, chunk, loops);
}

void MixerAudio::Stop(AudioChannel channel) {
  if (!open_) return;
  if (channel == AudioChannel::Music) {
    Mix_HaltChannel(kMusicChannel);
  } else {
    Mix_HaltGroup(kEffectsGroup);
  }
}

bool MixerAudio::IsPlaying(AudioChannel channel) const {
  if (!open_) return false;
  if (channel == AudioChannel::Music) return Mix_Playing(kMusicChannel) != 0;
  for (int c = kFirstEffect; c <= kEffectVoices; ++c)
    if (Mix_Playing(c)) return true;
  return false;
}

void MixerAudio::SetPaused(bool paused) {
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace mk::sdl
