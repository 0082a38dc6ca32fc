#include "render/png/adler32.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace render::png {
namespace {

constexpr u32 MODULUS = 65521;
// Sixteen-byte steps between reductions: 5552 bytes, the most before the
// sums could leave 32 bits.
constexpr std::size_t STEPS = 347;

u32 lanes_sum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<u32>(_mm_cvtsi128_si32(v));
}

}  // namespace

// Over a step of bytes x0..x15: a grows by their sum, b by 16 a + the sum of
// (16 - i) xi. Over many steps, b also takes 16 times each step's a before it.
u32 adler32_of(std::span<const u8> data) {
    std::uint64_t a = 1, b = 0;
    const u8* p = data.data();
    std::size_t left = data.size();
    const __m128i zero = _mm_setzero_si128();
    const __m128i low_weights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i high_weights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    while (left >= 16) {
        const std::size_t steps = std::min(left / 16, STEPS);
        __m128i sums = zero, sums_before = zero, weighted = zero;
        for (std::size_t s = 0; s < steps; ++s, p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            sums_before = _mm_add_epi32(sums_before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), low_weights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), high_weights));
        }
        b += a * 16 * steps + 16 * std::uint64_t{lanes_sum(sums_before)} + lanes_sum(weighted);
        a += lanes_sum(sums);
        a %= MODULUS;
        b %= MODULUS;
        left -= steps * 16;
    }
    for (; left > 0; --left) {
        a += *p++;
        b += a;
    }
    return static_cast<u32>((b % MODULUS) << 16 | (a % MODULUS));
}

}  // namespace render::png
