#include "render/png/match_finder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace render::png {
namespace {

using u64 = std::uint64_t;

constexpr unsigned MIN_MATCH = 3, MAX_MATCH = 258;
constexpr std::size_t WINDOW = 32768;
// A match of three bytes that far back costs more than three literals.
constexpr std::size_t FAR_FOR_THREE = 4096;
// A match this long is taken without looking one byte further.
constexpr unsigned GOOD_ENOUGH = 32;
// Inside a match longer than this, positions go unhashed: the places of the
// picture's shape find such runs again.
constexpr unsigned HASHED_IN_MATCH = 258;
constexpr unsigned HASH_BITS = 14, WAYS = 8;

u64 load64(const u8* p) {
    u64 v;
    std::memcpy(&v, p, 8);
    return v;
}

unsigned common_length(const u8* a, const u8* b, unsigned limit) {
    unsigned n = 0;
    for (; n + 8 <= limit; n += 8)
        if (const u64 differ = load64(a + n) ^ load64(b + n)) return n + unsigned(std::countr_zero(differ)) / 8;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

struct Match {
    unsigned length = 0, distance = 0;
};

class Finder {
public:
    Finder(std::span<const u8> data, const PictureShape& shape)
        : data_(data.data()), size_(data.size()), table_(new u32[std::size_t{WAYS} << HASH_BITS]) {
        std::fill_n(table_.get(), std::size_t{WAYS} << HASH_BITS, u32{0});
        for (std::size_t d : {std::size_t{1}, shape.line, shape.line * shape.cell_lines, shape.cell_bytes, 2 * shape.line})
            if (d > 0 && d <= WINDOW && std::find(distances_.begin(), distances_.begin() + count_, d) ==
                                            distances_.begin() + count_)
                distances_[count_++] = d;
    }

    // The longest match at `p`: the shape's places first, the hash's after;
    // on equal lengths the one tried first.
    Match best(std::size_t p) const {
        Match best;
        if (p + MIN_MATCH > size_) return best;
        const unsigned limit = unsigned(std::min<std::size_t>(MAX_MATCH, size_ - p));
        for (unsigned i = 0; i < count_ && best.length < limit; ++i)
            if (distances_[i] <= p) consider(p, distances_[i], limit, best);
        if (p + 8 > size_ || best.length >= GOOD_ENOUGH) return best;
        const u32* bucket = &table_[std::size_t{hash(p)} * WAYS];
        for (unsigned w = 0; w < WAYS && best.length < limit; ++w) {
            const u32 at = bucket[w];
            if (at == 0) break;
            const std::size_t from = at - 1;
            if (p - from > WINDOW) break;
            consider(p, p - from, limit, best);
        }
        return best;
    }

    void insert(std::size_t p) {
        if (p + 8 > size_) return;
        u32* bucket = &table_[std::size_t{hash(p)} * WAYS];
        std::memmove(bucket + 1, bucket, (WAYS - 1) * sizeof(u32));
        bucket[0] = u32(p + 1);
    }

private:
    unsigned hash(std::size_t p) const { return unsigned(((load64(data_ + p) << 16) * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS)); }

    void consider(std::size_t p, std::size_t distance, unsigned limit, Match& best) const {
        if (data_[p + best.length] != data_[p - distance + best.length] && best.length < limit) return;
        const unsigned length = common_length(data_ + p, data_ + p - distance, limit);
        if (length <= best.length || length < MIN_MATCH) return;
        if (length == MIN_MATCH && distance > FAR_FOR_THREE) return;
        best = {length, unsigned(distance)};
    }

    const u8* data_;
    std::size_t size_;
    std::array<std::size_t, 5> distances_{};
    unsigned count_ = 0;
    std::unique_ptr<u32[]> table_;  // position + 1 of the latest WAYS of each hash, 0 for none
};

}  // namespace

std::vector<Symbol> find_matches(std::span<const u8> data, const PictureShape& shape) {
    Finder finder(data, shape);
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
        if (current.length < GOOD_ENOUGH) {
            finder.insert(p);
            const Match next = finder.best(p + 1);
            if (next.length > current.length) {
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
        if (current.length <= HASHED_IN_MATCH)
            for (std::size_t q = p + 1; q < end; ++q) finder.insert(q);
        p = end;
        current = finder.best(p);
    }
    return symbols;
}

}  // namespace render::png
