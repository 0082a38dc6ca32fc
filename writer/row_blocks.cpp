#include "writer/row_blocks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace writer {

namespace {

constexpr std::size_t MIN_MATCH = 3;
constexpr std::size_t SHORT_LITERALS = 7;   // 7 in the token: a length byte follows
constexpr std::size_t SHORT_MATCH = 15;     // 15 in the token: a length byte follows
constexpr std::size_t BYTE_LENGTHS = 255;   // 255 in the length byte: a word follows
constexpr std::size_t NEAR_OFFSETS = 256;   // one offset byte: whole cells, 2-512 bytes back
constexpr u8 NEAR_OFFSET_BIT = 0x80;
constexpr std::size_t MAX_BLOCK = 0xFFFF;
// Candidates looked at for each position: more than any block has of one
// three-byte string that a longer match could follow.
constexpr std::size_t CHAIN_LIMIT = 1u << 14;
constexpr u32 NONE = std::numeric_limits<u32>::max();

// Bytes of a length beyond its token field.
std::size_t extra_length_bytes(std::size_t length, std::size_t short_limit) {
    if (length < short_limit) return 0;
    return length - short_limit < BYTE_LENGTHS ? 1 : 3;
}

// Matches of whole cells are the common ones: their offsets are even.
bool is_near(std::size_t offset) { return offset % 2 == 0 && offset <= 2 * NEAR_OFFSETS; }

std::size_t literal_cost(std::size_t count) { return count + extra_length_bytes(count, SHORT_LITERALS); }

std::size_t match_cost(std::size_t length, std::size_t offset) {
    return (is_near(offset) ? 1 : 2) + extra_length_bytes(length - MIN_MATCH, SHORT_MATCH);
}

struct Match {
    u32 length = 0;
    u32 offset = 0;
};

// The longest match at a one-byte offset and the longest at any, each
// at its nearest offset.
struct Matches {
    Match near, any;
};

class MatchFinder {
public:
    explicit MatchFinder(std::span<const u8> block) : block_(block), head_(1u << 16, NONE), previous_(block.size(), NONE) {}

    Matches at(std::size_t j) {
        Matches found;
        if (j + MIN_MATCH > block_.size()) return found;
        const std::size_t longest = block_.size() - j;
        std::size_t steps = 0;
        for (u32 p = head_[key(j)]; p != NONE && steps < CHAIN_LIMIT; p = previous_[p], ++steps) {
            const std::size_t offset = j - p;
            if (found.near.length == longest || (offset > 2 * NEAR_OFFSETS && found.any.length == longest)) break;
            // Only a match longer than the best of its kind counts: one that
            // differs at that length is shorter.
            const std::size_t best = is_near(offset) ? found.near.length : found.any.length;
            if (best >= longest || (best > 0 && block_[p + best] != block_[j + best])) continue;
            std::size_t length = shifted_length(j, offset);
            if (length == 0)
                while (length < longest && block_[p + length] == block_[j + length]) ++length;
            if (length < MIN_MATCH) continue;
            if (is_near(offset) && length > found.near.length) found.near = {u32(length), u32(offset)};
            if (length > found.any.length) found.any = {u32(length), u32(offset)};
        }
        last_ = found;
        last_at_ = j;
        return found;
    }

    void insert(std::size_t j) {
        if (j + MIN_MATCH > block_.size()) return;
        const u16 k = key(j);
        previous_[j] = head_[k];
        head_[k] = static_cast<u32>(j);
    }

private:
    // A match found at j - 1 is one byte shorter at j at the same offset, up
    // to the same first difference: a run of one cell is not counted again
    // at each of its positions. 0 when there is no such match.
    std::size_t shifted_length(std::size_t j, std::size_t offset) const {
        if (j == 0 || last_at_ != j - 1) return 0;
        for (const Match& m : {last_.near, last_.any})
            if (m.offset == offset && m.length > MIN_MATCH) return m.length - 1;
        return 0;
    }

    u16 key(std::size_t j) const {
        return static_cast<u16>((block_[j] * 0x9E37u) ^ (block_[j + 1] << 5) ^ (block_[j + 2] << 10) ^ block_[j + 2]);
    }

    std::span<const u8> block_;
    std::vector<u32> head_, previous_;
    Matches last_;
    std::size_t last_at_ = 0;
};

// Cheapest coding of each suffix of the block, from the end back.
struct Parse {
    std::vector<std::size_t> cost;        // from position i, a sequence beginning there
    std::vector<std::size_t> literals;    // that sequence's literals
    std::vector<std::size_t> match_cost;  // the cheapest match at j and what follows it
    std::vector<Match> match;
};

// The least cost over a range of positions, and the first position that has
// it: a match's lengths cost the same within each run of its length field,
// so the cheapest of them is found without trying every length, which on
// long runs of one cell would take time of the square of the block. A cost
// and its position are one key, cost above, so that one comparison orders
// both.
class LeastCost {
public:
    explicit LeastCost(std::size_t positions) : size_(positions), tree_(2 * positions, UNSET) {}

    void set(std::size_t at, std::size_t cost) {
        std::size_t k = at + size_;
        tree_[k] = (std::min(cost, MOST_COST) << POSITION_BITS) | at;
        for (k /= 2; k >= 1; k /= 2) tree_[k] = std::min(tree_[2 * k], tree_[2 * k + 1]);
    }

    // Over from..to, both included: (cost, position); a cost past any that a
    // block can have is MOST_COST.
    std::pair<std::size_t, std::size_t> least(std::size_t from, std::size_t to) const {
        std::uint64_t best = UNSET;
        for (std::size_t l = from + size_, r = to + size_ + 1; l < r; l /= 2, r /= 2) {
            if (l & 1) best = std::min(best, tree_[l++]);
            if (r & 1) best = std::min(best, tree_[--r]);
        }
        return {best >> POSITION_BITS, best & POSITION_MASK};
    }

    static constexpr std::size_t MOST_COST = (std::size_t{1} << 40) - 1;

private:
    static constexpr unsigned POSITION_BITS = 17;  // a block's positions and its end: up to 65,535
    static constexpr std::uint64_t POSITION_MASK = (std::uint64_t{1} << POSITION_BITS) - 1;
    static constexpr std::uint64_t UNSET = ~std::uint64_t{0};
    std::size_t size_;
    std::vector<std::uint64_t> tree_;
};

// The lengths whose match costs the same: those without a length byte, with
// one, and with a word.
constexpr std::size_t LENGTH_FIELD_ENDS[] = {MIN_MATCH + SHORT_MATCH - 1, MIN_MATCH + SHORT_MATCH + BYTE_LENGTHS - 1,
                                             std::numeric_limits<std::size_t>::max()};

// The match at j in the length it is best cut to: at the near offset up to
// its length, at the other beyond it; the shortest of equal costs.
void best_match_at(Parse& p, const LeastCost& least, std::size_t j, const Matches& m) {
    p.match_cost[j] = std::numeric_limits<std::size_t>::max();
    std::size_t from = MIN_MATCH;
    const auto consider = [&](std::size_t length, u32 offset, std::size_t after) {
        const std::size_t c = match_cost(length, offset) + after;
        if (c < p.match_cost[j]) {
            p.match_cost[j] = c;
            p.match[j] = {u32(length), offset};
        }
    };
    for (const Match& kind : {m.near, m.any}) {
        for (const std::size_t field_end : LENGTH_FIELD_ENDS) {
            const std::size_t to = std::min<std::size_t>(field_end, kind.length);
            if (from > to) continue;
            if (field_end == LENGTH_FIELD_ENDS[0]) {  // a few lengths: tried one by one
                for (std::size_t length = from; length <= to; ++length) consider(length, kind.offset, p.cost[j + length]);
            } else {
                const auto [after, end] = least.least(j + from, j + to);
                consider(end - j, kind.offset, after);
            }
            from = to + 1;
        }
    }
}

Parse parse(std::span<const u8> block) {
    const std::size_t n = block.size();
    const std::size_t inf = std::numeric_limits<std::size_t>::max() / 4;
    Parse p{std::vector<std::size_t>(n + 1, 0), std::vector<std::size_t>(n + 1, 0),
            std::vector<std::size_t>(n + 1, inf), std::vector<Match>(n + 1)};
    std::vector<Matches> matches(n);
    MatchFinder finder(block);
    for (std::size_t j = 0; j < n; ++j) {
        matches[j] = finder.at(j);
        finder.insert(j);
    }
    // literal_cost(j - i) + match_cost[j] is j + match_cost[j] - i and the
    // length bytes of j - i literals: 0 up to 6, 1 up to 261, 3 beyond.
    const std::size_t far = SHORT_LITERALS + BYTE_LENGTHS;
    std::vector<std::size_t> suffix_best(n + 1, inf), suffix_at(n + 1, n);
    LeastCost least(n + 1), ends(n + 1);  // cost[k]; k + match_cost[k]
    least.set(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        best_match_at(p, least, i, matches[i]);
        if (p.match_cost[i] > inf) p.match_cost[i] = inf;
        const std::size_t here = i + p.match_cost[i];
        suffix_best[i] = here < suffix_best[i + 1] ? here : suffix_best[i + 1];
        suffix_at[i] = here < suffix_best[i + 1] ? i : suffix_at[i + 1];
        ends.set(i, here);
        std::size_t best = literal_cost(n - i), best_literals = n - i;
        const auto consider = [&](std::size_t j, std::size_t c) {
            if (c < best) {
                best = c;
                best_literals = j - i;
            }
        };
        // Literals before the match: up to 6 in the token, up to 261 with a
        // length byte.
        const std::size_t near_last = std::min(n, i + far) - 1;
        const std::size_t short_last = std::min(near_last, i + SHORT_LITERALS - 1);
        for (std::size_t j = i; j <= short_last; ++j) consider(j, j + p.match_cost[j] - i);
        if (short_last < near_last) {
            const auto [long_here, long_j] = ends.least(short_last + 1, near_last);
            consider(long_j, long_here - i + 1);
        }
        if (i + far < n) consider(suffix_at[i + far], suffix_best[i + far] - i + 3);
        p.cost[i] = 1 + best;
        p.literals[i] = best_literals;
        least.set(i, p.cost[i]);
    }
    return p;
}

void put_length(std::vector<u8>& out, std::size_t extra) {
    if (extra < BYTE_LENGTHS) {
        out.push_back(static_cast<u8>(extra));
        return;
    }
    out.push_back(static_cast<u8>(BYTE_LENGTHS));
    out.push_back(static_cast<u8>(extra & 0xFF));
    out.push_back(static_cast<u8>(extra >> 8));
}

}  // namespace

std::vector<u8> compress_block(std::span<const u8> block) {
    if (block.size() > MAX_BLOCK) throw std::invalid_argument("a row block of more than 65,535 bytes");
    const Parse p = parse(block);
    std::vector<u8> out;
    for (std::size_t i = 0; i < block.size();) {
        const std::size_t literals = p.literals[i];
        const std::size_t j = i + literals;
        const bool ends = j == block.size();
        const Match m = ends ? Match{} : p.match[j];
        u8 token = static_cast<u8>(std::min(literals, SHORT_LITERALS) << 4);
        if (!ends) {
            token |= static_cast<u8>(std::min<std::size_t>(m.length - MIN_MATCH, SHORT_MATCH));
            if (is_near(m.offset)) token |= NEAR_OFFSET_BIT;
        }
        out.push_back(token);
        if (literals >= SHORT_LITERALS) put_length(out, literals - SHORT_LITERALS);
        out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(i), block.begin() + static_cast<std::ptrdiff_t>(j));
        if (ends) break;
        if (is_near(m.offset)) {
            out.push_back(static_cast<u8>(m.offset / 2 - 1));
        } else {
            out.push_back(static_cast<u8>(m.offset & 0xFF));
            out.push_back(static_cast<u8>(m.offset >> 8));
        }
        if (m.length - MIN_MATCH >= SHORT_MATCH) put_length(out, m.length - MIN_MATCH - SHORT_MATCH);
        i = j + m.length;
    }
    return out;
}

namespace {

class CodeReader {
public:
    explicit CodeReader(std::span<const u8> codes) : codes_(codes) {}
    u8 byte() {
        if (at_ >= codes_.size()) throw std::invalid_argument("the row block's codes end early");
        return codes_[at_++];
    }
    std::size_t length(std::size_t field, std::size_t short_limit) {
        if (field < short_limit) return field;
        const std::size_t b = byte();
        if (b < BYTE_LENGTHS) return short_limit + b;
        const std::size_t low = byte();
        return short_limit + (low | std::size_t{byte()} << 8);
    }
    bool done() const { return at_ == codes_.size(); }

private:
    std::span<const u8> codes_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<u8> decompress_block(std::span<const u8> codes, std::size_t size) {
    std::vector<u8> out;
    out.reserve(size);
    CodeReader in(codes);
    while (out.size() < size) {
        const u8 token = in.byte();
        const std::size_t literals = in.length((token >> 4) & 0x07, SHORT_LITERALS);
        if (literals > size - out.size()) throw std::invalid_argument("the row block's literals pass its end");
        for (std::size_t k = 0; k < literals; ++k) out.push_back(in.byte());
        if (out.size() == size) break;
        std::size_t offset = in.byte();
        if (token & NEAR_OFFSET_BIT) offset = 2 * (offset + 1);
        else offset |= std::size_t{in.byte()} << 8;
        const std::size_t length = MIN_MATCH + in.length(token & 0x0F, SHORT_MATCH);
        if (offset == 0 || offset > out.size()) throw std::invalid_argument("a row block's match reaches before it");
        if (length > size - out.size()) throw std::invalid_argument("the row block's match passes its end");
        for (std::size_t k = 0; k < length; ++k) out.push_back(out[out.size() - offset]);
    }
    if (!in.done()) throw std::invalid_argument("the row block has codes past its end");
    return out;
}

}  // namespace writer
