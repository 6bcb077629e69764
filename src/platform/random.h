#pragma once
// The game's one source of chance: the hints, the sound's pitch and anything else that is
// drawn. Seeded once at launch, so a run with the same seed and the same input repeats.
// The cipher's vectors do not come from here: they need a cryptographic source.

#include <cstdint>
#include <random>

namespace mk {

struct Random {
  // The generator every draw uses; tests may reseed it.
  static std::mt19937& Generator();
  static void Seed(uint64_t seed);
  // A seed nobody can guess ahead: for a window run without a fixed seed.
  static uint64_t FreshSeed();

  // Uniform over lo..hi, both ends included (lo <= hi).
  static int Int(int lo, int hi);
  // Uniform over [lo, hi).
  static float Float(float lo, float hi);
};

}  // namespace mk
