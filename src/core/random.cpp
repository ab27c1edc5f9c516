// The game's one source of random numbers: xoshiro256** seeded through
// SplitMix64, its state in the listing (RandomGenerator).
#include <cstdint>

#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t NextRandom() {
    uint64_t* s = RandomGenerator.state;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

void SeedRandom() {
    uint64_t seed = RunSeed();
    for (uint64_t& word : RandomGenerator.state) word = SplitMix(seed);
    RandomGenerator.seeded = 1;
    RandomGenerator.configuration = MediaConfigurations();
}

} // namespace

int RandomUpTo(int n) {
    if (n <= 0) return 0;
    if (RandomGenerator.seeded == 0 || RandomGenerator.configuration != MediaConfigurations()) SeedRandom();
    // Unbiased: draw again when the value falls in the short last bucket.
    uint64_t range = uint64_t(n) + 1;
    uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    uint64_t value;
    do {
        value = NextRandom();
    } while (value >= limit);
    return int(value % range);
}
