#include "game/ui/SoundClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <vector>

#include "platform/files.h"

namespace mk {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// One cycle of a wave made of harmonics, read with linear interpolation. The music needs tens
// of millions of oscillator values; a table keeps that to a few tens of milliseconds.
class Wave {
 public:
  explicit Wave(std::initializer_list<float> harmonics) {
    for (int i = 0; i <= kSize; ++i) {
      double v = 0;
      int k = 1;
      for (float a : harmonics) v += a * std::sin(kTwoPi * k++ * i / kSize);
      table_[size_t(i)] = float(v);
    }
  }
  // phase in cycles
  float operator()(double phase) const {
    const double p = (phase - std::floor(phase)) * kSize;
    const int i = std::min(int(p), kSize - 1);
    const float f = float(p - i);
    return table_[size_t(i)] + (table_[size_t(i) + 1] - table_[size_t(i)]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> table_{};
};

const Wave& Sine() {
  static const Wave w{1.f};
  return w;
}
// Sine with a little of the second and third harmonic: round and warm, never buzzy.
const Wave& Warm() {
  static const Wave w{1.f, 0.22f, 0.07f};
  return w;
}
const Wave& Round() {
  static const Wave w{1.f, 0.32f, 0.1f};
  return w;
}

double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double Smooth(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

// Samples being mixed. A looping buffer folds what runs past its end back to its start, so
// the last sample leads into the first as any two neighbours do.
struct Mix {
  std::vector<float> s;
  bool wrap = false;
  Mix(double seconds, bool wrapAround) : s(size_t(std::lround(seconds * kRate)), 0.f), wrap(wrapAround) {}
  void Add(long i, float v) {
    const long n = long(s.size());
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    s[size_t(i)] += v;
  }
  long At(double seconds) const { return std::lround(seconds * kRate); }
};

// A partial of a struck or plucked note: frequency ratio, level, and how fast it dies away
// relative to the note (higher partials die sooner).
struct Partial {
  double ratio;
  float level;
  double decay;
};

// A note that is struck and rings out: a few partials, each decaying on its own and ending
// when it has died away to a thousandth.
void Struck(Mix& m, double start, double freq, std::initializer_list<Partial> partials, double tau, float gain,
            double attack = 0.004) {
  const Wave& sine = Sine();
  const long first = m.At(start);
  for (const Partial& p : partials) {
    const double f = freq * p.ratio;
    if (f >= kRate / 2) continue;
    const double life = tau * p.decay;
    const long n = std::lround(life * 7 * kRate);
    const double k = std::exp(-1.0 / (life * kRate));
    double env = gain * p.level;
    for (long i = 0; i < n; ++i) {
      const double t = double(i) / kRate;
      const double rise = t < attack ? t / attack : 1.0;
      m.Add(first + i, float(rise * env) * sine(f * t));
      env *= k;
    }
  }
}

// A pad voice: two slightly detuned oscillators, a slow swell and a long release that
// overlaps the next chord. The slow swell of the volume repeats every four seconds, which
// divides the loop.
void Pad(Mix& m, double start, double hold, double midi, float gain) {
  constexpr double kAttack = 0.9, kRelease = 1.6, kDetune = 0.0023;
  const Wave& warm = Warm();
  const Wave& sine = Sine();
  const double f = Hz(midi);
  const long first = m.At(start), n = std::lround((hold + kRelease) * kRate);
  for (long i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double env = Smooth(t / kAttack);
    if (t > hold) env *= 1 - Smooth((t - hold) / kRelease);
    const double swell = 1 + 0.08 * sine((start + t) / 4.0);
    const float v = warm(f * (1 + kDetune) * t) + warm(f * (1 - kDetune) * t + 0.31);
    m.Add(first + i, gain * float(env * swell) * 0.5f * v);
  }
}

void Bass(Mix& m, double start, double hold, double midi, float gain) {
  constexpr double kAttack = 0.015, kRelease = 0.3;
  const Wave& round = Round();
  const double f = Hz(midi);
  const long first = m.At(start), n = std::lround((hold + kRelease) * kRate);
  const double k = std::exp(-1.0 / (0.4 * kRate));
  double fall = 1;
  for (long i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double env = Smooth(t / kAttack) * (0.55 + 0.45 * fall);
    fall *= k;
    if (t > hold) env *= 1 - Smooth((t - hold) / kRelease);
    m.Add(first + i, gain * float(env) * round(f * t));
  }
}

void Pluck(Mix& m, double start, double midi, float gain) {
  Struck(m, start, Hz(midi), {{1, 1.f, 1}, {2, 0.4f, 0.55}, {3, 0.16f, 0.35}, {4, 0.06f, 0.25}}, 0.32, gain, 0.005);
}

// Scales to the given peak (of full scale) and converts; ends that should be silent are faded.
std::vector<int16_t> Finish(std::vector<float>& s, float peak, bool fadeEnd) {
  float most = 0;
  for (float v : s) most = std::max(most, std::fabs(v));
  const float scale = most > 0 ? peak / most : 0.f;
  const size_t fade = fadeEnd ? std::min(s.size(), size_t(0.008 * kRate)) : 0;
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    float v = s[i] * scale;
    if (i + fade >= s.size() && fade > 0) v *= float(s.size() - 1 - i) / float(fade);
    out[i] = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
  }
  return out;
}

// ---- Effects ----

std::vector<int16_t> MakeTap() {
  Mix m(0.09, false);
  double phase = 0;
  for (size_t i = 0; i < m.s.size(); ++i) {
    const double t = double(i) / kRate;
    const double f = 900 + 500 * std::exp(-t / 0.012);  // a quick fall gives it a soft "tock"
    phase += f / kRate;
    const double env = std::min(1.0, t / 0.0015) * std::exp(-t / 0.018);
    m.s[i] = float(env) * (Sine()(phase) + 0.15f * Sine()(2 * phase));
  }
  return Finish(m.s, 0.32f, true);
}

std::vector<int16_t> MakeBuild() {
  Mix m(0.6, false);
  double phase = 0;
  for (size_t i = 0; i < size_t(0.3 * kRate); ++i) {
    const double t = double(i) / kRate;
    phase += (110 + 90 * std::exp(-t / 0.04)) / kRate;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
    m.s[i] += 0.8f * float(env) * Sine()(phase);
  }
  const std::initializer_list<Partial> bell = {{1, 1.f, 1}, {2, 0.3f, 0.5}, {3, 0.12f, 0.3}};
  Struck(m, 0.05, Hz(79), bell, 0.16, 0.45f);  // G5
  Struck(m, 0.13, Hz(84), bell, 0.22, 0.45f);  // C6
  return Finish(m.s, 0.55f, true);
}

std::vector<int16_t> MakeSale() {
  Mix m(0.32, false);
  const std::initializer_list<Partial> coin = {{1, 1.f, 1}, {2, 0.25f, 0.5}, {3, 0.1f, 0.3}};
  Struck(m, 0.0, Hz(83), coin, 0.05, 0.7f);  // B5
  Struck(m, 0.06, Hz(88), coin, 0.09, 1.f);  // E6
  return Finish(m.s, 0.28f, true);
}

std::vector<int16_t> MakeResearchDone() {
  Mix m(1.1, false);
  const std::initializer_list<Partial> marimba = {{1, 1.f, 1}, {2, 0.3f, 0.5}, {3.98, 0.12f, 0.25}};
  const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int k = 0; k < 4; ++k) Struck(m, 0.09 * k, Hz(notes[k]), marimba, k == 3 ? 0.3 : 0.18, k == 3 ? 1.f : 0.8f);
  return Finish(m.s, 0.5f, true);
}

std::vector<int16_t> MakeConstructionDone() {
  Mix m(1.6, false);
  const std::initializer_list<Partial> horn = {{1, 1.f, 1}, {2, 0.5f, 0.7}, {3, 0.3f, 0.5}, {4, 0.15f, 0.4},
                                               {5, 0.08f, 0.3}};
  Struck(m, 0.0, Hz(67), horn, 0.16, 0.6f, 0.015);   // G4
  Struck(m, 0.11, Hz(72), horn, 0.16, 0.6f, 0.015);  // C5
  Struck(m, 0.22, Hz(76), horn, 0.16, 0.6f, 0.015);  // E5
  for (double midi : {72.0, 76.0, 79.0, 84.0}) Struck(m, 0.36, Hz(midi), horn, 0.19, 0.5f, 0.02);
  return Finish(m.s, 0.55f, true);
}

// ---- Music ----

struct Bar {
  std::array<double, 4> pad;  // close voicings that move by small steps
  double bass;
};
// Cmaj9 | Am9 | Fmaj9 | G6sus | Cmaj9 | Em7 | Fmaj9 | Gsus: the last bar leads back to the first.
constexpr Bar kBars[8] = {
    {{55, 59, 62, 64}, 48}, {{55, 59, 60, 64}, 45}, {{55, 57, 60, 64}, 41}, {{55, 57, 62, 64}, 43},
    {{55, 59, 62, 64}, 48}, {{55, 59, 62, 64}, 40}, {{55, 57, 60, 64}, 41}, {{55, 57, 60, 62}, 43},
};

std::vector<int16_t> MakeMusic() {
  constexpr double kBeat = 60.0 / 80.0, kBarLen = 4 * kBeat;
  static_assert(8 * kBarLen == SoundClips::kMusicSeconds);
  Mix m(SoundClips::kMusicSeconds, true);
  // Eighth-note arpeggios an octave above the pad; two patterns take turns.
  struct Step {
    double beat;
    int tone;
    float velocity;
  };
  const Step patternA[] = {{0, 0, 1.f}, {1, 2, 0.7f}, {1.5, 1, 0.6f}, {2.5, 3, 0.75f}, {3, 2, 0.6f}};
  const Step patternB[] = {{0, 1, 0.9f}, {0.5, 2, 0.6f}, {1.5, 3, 0.7f}, {2, 2, 0.6f}, {3, 1, 0.7f}, {3.5, 0, 0.55f}};
  for (int b = 0; b < 8; ++b) {
    const Bar& bar = kBars[b];
    const double t0 = b * kBarLen;
    for (double note : bar.pad) Pad(m, t0, kBarLen, note, 0.10f);
    Bass(m, t0, 1.3, bar.bass, 0.30f);
    Bass(m, t0 + 2 * kBeat, 0.6, bar.bass + 7, 0.15f);
    auto play = [&](const auto& pattern) {
      for (const Step& s : pattern) Pluck(m, t0 + s.beat * kBeat, bar.pad[size_t(s.tone)] + 12, 0.12f * s.velocity);
    };
    if (b % 2 == 0) play(patternA);
    else play(patternB);
  }
  return Finish(m.s, 0.5f, false);
}

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

const AudioClip& SoundClips::Tap() {
  static const AudioClip clip("tap", MakeTap);
  return clip;
}
const AudioClip& SoundClips::Build() {
  static const AudioClip clip("build", MakeBuild);
  return clip;
}
const AudioClip& SoundClips::Sale() {
  static const AudioClip clip("sale", MakeSale);
  return clip;
}
const AudioClip& SoundClips::ResearchDone() {
  static const AudioClip clip("research-done", MakeResearchDone);
  return clip;
}
const AudioClip& SoundClips::ConstructionDone() {
  static const AudioClip clip("construction-done", MakeConstructionDone);
  return clip;
}
const AudioClip& SoundClips::Music() {
  static const AudioClip clip("music", MakeMusic);
  return clip;
}

void SoundClips::Prepare() {
  for (const AudioClip* clip : {&Music(), &Tap(), &Build(), &Sale(), &ResearchDone(), &ConstructionDone()})
    clip->samples();
}

bool SoundClips::WriteWav(const AudioClip& clip, const std::string& path, std::string* error) {
  try {
    const std::vector<int16_t>& pcm = clip.samples();
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::string wav;
    wav.reserve(44 + dataBytes);
    wav += "RIFF";
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 1, 2);  // mono
    PutLe(wav, AudioClip::kSampleRate, 4);
    PutLe(wav, AudioClip::kSampleRate * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    wav += "data";
    PutLe(wav, dataBytes, 4);
    for (int16_t v : pcm) PutLe(wav, uint16_t(v), 2);
    files::WriteAtomic(path, wav);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace mk
