#include "render/png/match_finder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <new>

#include "render/png/deflate_tables.h"

namespace render::png {
namespace {

using u64 = std::uint64_t;

constexpr unsigned MIN_MATCH = 3, MAX_MATCH = 258;
constexpr std::size_t WINDOW = 32768;
// A match of three bytes that far back costs more than three literals.
constexpr std::size_t FAR_FOR_THREE = 4096;
// A first guess at a literal's cost, which weighs the distances' extra
// bits against the length of a match.
constexpr u8 LITERAL_BITS = 3;
// Literals of a match beyond this many are costed at their mean.
constexpr unsigned COSTED_LITERALS = 32;
// A match this long is taken without looking one byte further; in a pricing
// parse, also without the hash.
constexpr unsigned GOOD_ENOUGH = 32, GOOD_ENOUGH_TO_PRICE = 8;
// A pricing parse hashes the places inside a match only of one this short.
constexpr unsigned LONGEST_HASHED_TO_PRICE = 16;
constexpr unsigned HASH_BITS = 12, WAYS = 8;  // eight entries of 16 bits: two words
constexpr unsigned WAYS_TO_PRICE = 2;

u64 load64(const u8* p) {
    u64 v;
    std::memcpy(&v, p, 8);
    return v;
}

unsigned common_length(const u8* a, const u8* b, unsigned limit) {
    unsigned n = 0;
    for (; n + 16 <= limit; n += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n));
        if (const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))); same != 0xFFFF)
            return n + unsigned(std::countr_one(same));
    }
    for (; n + 8 <= limit; n += 8)
        if (const u64 differ = load64(a + n) ^ load64(b + n)) return n + unsigned(std::countr_zero(differ)) / 8;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// The bits of the literals that a match at one place would stand for, for
// every length the candidates there reach, each byte added once.
class LiteralBits {
public:
    LiteralBits(const u8* at, const BitCosts& costs) : at_(at), costs_(costs) { sums_[0] = 0; }

    int of(unsigned length) {
        if (length > COSTED_LITERALS) {
            const int costed = up_to(COSTED_LITERALS);
            return costed + int(length - COSTED_LITERALS) * costed / int(COSTED_LITERALS);
        }
        return up_to(length);
    }

private:
    // The sum over the first `n` bytes, summed as far as first asked.
    int up_to(unsigned n) {
        if (summed_ < n) {
            int sum = sums_[summed_];
            for (unsigned i = summed_; i < n; ++i) sums_[i + 1] = sum += costs_.literal[at_[i]];
            summed_ = n;
        }
        return sums_[n];
    }

    const u8* at_;
    const BitCosts& costs_;
    std::array<int, COSTED_LITERALS + 1> sums_;  // set as far as summed
    unsigned summed_ = 0;
};

struct Match {
    unsigned length = 0, distance = 0;
    int score = 0;  // the bits it saves against literals
};

class Finder {
public:
    Finder(std::span<const u8> data, const PictureShape& shape, const BitCosts& costs, Effort effort)
        : data_(data.data()),
          size_(data.size()),
          costs_(costs),
          good_enough_(effort == Effort::full ? GOOD_ENOUGH : GOOD_ENOUGH_TO_PRICE),
          ways_(effort == Effort::full ? WAYS : WAYS_TO_PRICE),
          table_(static_cast<u16*>(std::calloc(std::size_t{WAYS} << HASH_BITS, sizeof(u16)))) {
        if (!table_) throw std::bad_alloc();
        for (std::size_t d :
             {std::size_t{1}, shape.line, shape.line * shape.cell_lines, shape.cell_bytes, 2 * shape.line})
            if (d > 0 && d <= WINDOW &&
                std::find(distances_.begin(), distances_.begin() + count_, d) == distances_.begin() + count_)
                distances_[count_++] = d;
        for (unsigned i = 0; i < NEAR_DISTANCES; ++i) {
            distance_bits_[i] = costs_.distance_code[distance_code(i + 1).code];
            distance_bits_[NEAR_DISTANCES + i] = costs_.distance_code[distance_code((i << FAR_SHIFT) + 1).code];
        }
    }

    // The match at `p` that saves the most bits: the shape's places first,
    // the hash's after; of equal savings the one tried first.
    Match best(std::size_t p) const {
        Match best;
        LiteralBits literals(data_ + p, costs_);
        if (p + MIN_MATCH > size_) return best;
        const unsigned limit = unsigned(std::min<std::size_t>(MAX_MATCH, size_ - p));
        for (unsigned i = 0; i < count_ && best.length < limit; ++i)
            if (distances_[i] <= p) consider(p, distances_[i], limit, literals, best);
        if (p + 8 > size_ || best.length >= good_enough_) return best;
        const u16* bucket = &table_[std::size_t{hash(p)} * WAYS];
        for (unsigned w = 0; w < ways_ && best.length < limit; ++w) {
            const std::size_t distance = u16(p - bucket[w]);
            if (distance == 0 || distance > WINDOW || distance > p) break;
            consider(p, distance, limit, literals, best);
        }
        return best;
    }

    unsigned good_enough() const { return good_enough_; }

    // The places from `from` to `end`, but inside a run of one byte, where
    // the places of the shape find the rest of the run: only its first
    // positions need the hash. Runs are passed eight bytes at a time.
    void insert_unless_run(std::size_t from, std::size_t end) {
        const std::size_t hashed_end = std::min(end, size_ < 8 ? 0 : size_ - 7);
        for (std::size_t q = from; q < hashed_end; ++q) {
            if (load64(data_ + q) != load64(data_ + q - 1)) {
                insert_hashed(q);
                continue;
            }
            while (q + 16 <= end && load64(data_ + q + 8) == load64(data_ + q + 7)) q += 8;
        }
    }

    void insert(std::size_t p) {
        if (p + 8 <= size_) insert_hashed(p);
    }

private:
    // A place with eight bytes from it.
    void insert_hashed(std::size_t p) {
        __m128i* bucket = reinterpret_cast<__m128i*>(&table_[std::size_t{hash(p)} * WAYS]);
        // The eight entries moved up by one, the newest in front.
        _mm_storeu_si128(bucket, _mm_insert_epi16(_mm_slli_si128(_mm_loadu_si128(bucket), 2), int(u16(p)), 0));
    }

    // The first 256 distances each have a place; beyond them a code spans
    // at least 128 distances, so that one place stands for each 128.
    static constexpr unsigned NEAR_DISTANCES = 256, FAR_SHIFT = 7;

    int distance_bits(std::size_t distance) const {
        const std::size_t d = distance - 1;
        return distance_bits_[d < NEAR_DISTANCES ? d : NEAR_DISTANCES + (d >> FAR_SHIFT)];
    }

    unsigned hash(std::size_t p) const {
        return unsigned(((load64(data_ + p) << 16) * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS));
    }

    void consider(std::size_t p, std::size_t distance, unsigned limit, LiteralBits& literals, Match& best) const {
        const unsigned length = common_length(data_ + p, data_ + p - distance, limit);
        if (length < MIN_MATCH || (length == MIN_MATCH && distance > FAR_FOR_THREE)) return;
        const int score =
            literals.of(length) - costs_.length[length] - distance_bits(distance);
        if (score > best.score) best = {length, unsigned(distance), score};
    }

    const u8* data_;
    std::size_t size_;
    const BitCosts& costs_;
    unsigned good_enough_, ways_;
    std::array<std::size_t, 5> distances_{};
    unsigned count_ = 0;
    std::array<u8, 2 * NEAR_DISTANCES> distance_bits_;  // the cost of each distance, extra bits included
    struct Free {
        void operator()(u16* p) const { std::free(p); }
    };
    // The low 16 bits of the latest WAYS positions of each hash, newest
    // first: within the window that is the position, and a stale or unset
    // entry is only a candidate that the comparison turns down. Taken zeroed
    // from the system, so pages that no hash reaches stay untouched.
    std::unique_ptr<u16[], Free> table_;
};

}  // namespace

BitCosts first_guess_costs() {
    BitCosts costs{};
    costs.literal.fill(LITERAL_BITS);
    for (unsigned d = 0; d < DISTANCE_CODES; ++d) costs.distance_code[d] = u8(d < 4 ? 0 : d / 2 - 1);
    return costs;
}

std::vector<Symbol> find_matches(std::span<const u8> data, const PictureShape& shape, const BitCosts& costs,
                                 Effort effort) {
    Finder finder(data, shape, costs, effort);
    const unsigned longest_hashed = effort == Effort::full ? MAX_MATCH : LONGEST_HASHED_TO_PRICE;
    std::vector<Symbol> symbols;
    symbols.reserve(data.size() / 8 + 16);
    std::size_t p = 0;
    Match current = finder.best(0);
    while (p < data.size()) {
        if (current.length < MIN_MATCH) {
            symbols.push_back(Symbol::literal(data[p]));
            finder.insert(p);
            current = finder.best(++p);
            continue;
        }
        if (current.length < finder.good_enough()) {
            finder.insert(p);
            const Match next = finder.best(p + 1);
            if (next.score > current.score) {
                symbols.push_back(Symbol::literal(data[p]));
                ++p;
                current = next;
                continue;
            }
        } else {
            finder.insert(p);
        }
        symbols.push_back(Symbol::match(current.length, current.distance));
        const std::size_t end = p + current.length;
        if (current.length <= longest_hashed) finder.insert_unless_run(p + 1, end);
        p = end;
        current = finder.best(p);
    }
    return symbols;
}

}  // namespace render::png
