#include "platform/random.h"

namespace mk {

std::mt19937& Random::Generator() {
  static std::mt19937 generator;
  return generator;
}

void Random::Seed(uint64_t seed) {
  // Both halves count: seeds that differ only above bit 31 give different runs.
  std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32)};
  Generator().seed(seq);
}

uint64_t Random::FreshSeed() {
  std::random_device device;
  return (uint64_t(device()) << 32) | device();
}

int Random::Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Generator()); }

float Random::Float(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Generator()); }

}  // namespace mk
