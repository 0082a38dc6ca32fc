#include "render/png/deflate_block.h"

#include <algorithm>
#include <array>
#include <vector>

#include "render/png/deflate_tables.h"
#include "render/png/huffman_code.h"

namespace render::png {
namespace {

constexpr unsigned CODE_BITS_LIMIT = 15, LENGTH_CODE_BITS_LIMIT = 7, CODE_LENGTH_CODES = 19;
constexpr unsigned STORED = 0, FIXED = 1, DYNAMIC = 2;
constexpr std::size_t STORED_MOST = 65535;
// The order in which the code length code's lengths are sent.
constexpr std::array<u8, CODE_LENGTH_CODES> CODE_LENGTH_ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};
constexpr unsigned REPEAT_PREVIOUS = 16, REPEAT_ZERO = 17, REPEAT_ZERO_LONG = 18;

// The extra bits of a code length symbol.
unsigned repeat_bits(u8 symbol) {
    return symbol == REPEAT_PREVIOUS ? 2 : symbol == REPEAT_ZERO ? 3 : symbol == REPEAT_ZERO_LONG ? 7 : 0;
}

struct Counts {
    std::array<u32, LITERAL_LENGTH_CODES> literal_length{};
    std::array<u32, DISTANCE_CODES> distance{};
    std::size_t extra_bits = 0;  // of every match: the same in each coded form
    std::size_t bytes = 0;       // that the symbols stand for
};

Counts counted(std::span<const Symbol> symbols) {
    Counts c;
    for (const Symbol s : symbols) {
        if (!s.is_match()) {
            ++c.literal_length[s.value];
            ++c.bytes;
            continue;
        }
        c.bytes += s.length();
        const CodeOf& length = length_code(s.length());
        const CodeOf distance = distance_code(s.distance());
        ++c.literal_length[length.code];
        ++c.distance[distance.code];
        c.extra_bits += length.extra + distance.extra;
    }
    c.literal_length[END_OF_BLOCK] = 1;
    return c;
}

struct Code {
    std::vector<u8> lengths;
    std::vector<u16> codes;
};

Code code_of(std::vector<u8> lengths) {
    std::vector<u16> codes = codes_of(lengths);
    return {std::move(lengths), std::move(codes)};
}

Code fixed_literal_length() {
    std::vector<u8> l(288);
    for (unsigned s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    return code_of(std::move(l));
}

const Code& fixed_literal_length_code() {
    static const Code code = fixed_literal_length();
    return code;
}

const Code& fixed_distance_code() {
    static const Code code = code_of(std::vector<u8>(DISTANCE_CODES, 5));
    return code;
}

// The bits of the symbols in codes of these lengths, extra bits included.
std::size_t data_bits(const Counts& c, const std::vector<u8>& literal_length, const std::vector<u8>& distance) {
    std::size_t bits = c.extra_bits;
    for (unsigned s = 0; s < LITERAL_LENGTH_CODES; ++s) bits += std::size_t{c.literal_length[s]} * literal_length[s];
    for (unsigned s = 0; s < DISTANCE_CODES; ++s) bits += std::size_t{c.distance[s]} * distance[s];
    return bits;
}

// The two codes' lengths, run-length coded as deflate's header sends them.
struct Header {
    unsigned literal_lengths, distances, code_length_codes;
    std::vector<u8> runs, run_extra;  // code length symbols, the extra value of each
    std::vector<u8> code_length;      // the lengths of the code of those symbols
    std::size_t bits;
};

void run_length(const std::vector<u8>& lengths, Header& h) {
    for (std::size_t i = 0; i < lengths.size();) {
        const u8 l = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == l) ++run;
        if (l == 0 && run >= 3) {
            const std::size_t n = std::min<std::size_t>(run, 138);
            h.runs.push_back(static_cast<u8>(n >= 11 ? REPEAT_ZERO_LONG : REPEAT_ZERO));
            h.run_extra.push_back(static_cast<u8>(n >= 11 ? n - 11 : n - 3));
            i += n;
            continue;
        }
        h.runs.push_back(l);
        h.run_extra.push_back(0);
        ++i;
        if (l == 0) continue;
        for (std::size_t left = run - 1; left >= 3;) {
            const std::size_t n = std::min<std::size_t>(left, 6);
            h.runs.push_back(REPEAT_PREVIOUS);
            h.run_extra.push_back(static_cast<u8>(n - 3));
            i += n;
            left -= n;
        }
    }
}

Header header_of(const std::vector<u8>& literal_length, const std::vector<u8>& distance) {
    Header h{};
    h.literal_lengths = LITERAL_LENGTH_CODES;
    while (h.literal_lengths > 257 && !literal_length[h.literal_lengths - 1]) --h.literal_lengths;
    h.distances = DISTANCE_CODES;
    while (h.distances > 1 && !distance[h.distances - 1]) --h.distances;
    std::vector<u8> all(literal_length.begin(), literal_length.begin() + h.literal_lengths);
    all.insert(all.end(), distance.begin(), distance.begin() + h.distances);
    run_length(all, h);
    std::array<u32, CODE_LENGTH_CODES> counts{};
    for (u8 r : h.runs) ++counts[r];
    h.code_length = code_lengths(counts, LENGTH_CODE_BITS_LIMIT);
    h.code_length_codes = CODE_LENGTH_CODES;
    while (h.code_length_codes > 4 && !h.code_length[CODE_LENGTH_ORDER[h.code_length_codes - 1]])
        --h.code_length_codes;
    h.bits = 5 + 5 + 4 + 3 * std::size_t{h.code_length_codes};
    for (u8 r : h.runs) h.bits += h.code_length[r] + repeat_bits(r);
    return h;
}

void write_header(BitWriter& out, const Header& h) {
    out.put(h.literal_lengths - 257, 5);
    out.put(h.distances - 1, 5);
    out.put(h.code_length_codes - 4, 4);
    for (unsigned i = 0; i < h.code_length_codes; ++i) out.put(h.code_length[CODE_LENGTH_ORDER[i]], 3);
    const std::vector<u16> codes = codes_of(h.code_length);
    for (std::size_t i = 0; i < h.runs.size(); ++i) {
        const u8 r = h.runs[i];
        out.put(codes[r], h.code_length[r]);
        out.put(h.run_extra[i], repeat_bits(r));
    }
}

void write_symbols(BitWriter& out, std::span<const Symbol> symbols, const Code& literal_length, const Code& distance) {
    for (const Symbol s : symbols) {
        if (!s.is_match()) {
            out.put(literal_length.codes[s.value], literal_length.lengths[s.value]);
            continue;
        }
        const CodeOf& length = length_code(s.length());
        out.put(literal_length.codes[length.code], literal_length.lengths[length.code]);
        out.put(s.length() - length.base, length.extra);
        const CodeOf d = distance_code(s.distance());
        out.put(distance.codes[d.code], distance.lengths[d.code]);
        out.put(s.distance() - d.base, d.extra);
    }
    out.put(literal_length.codes[END_OF_BLOCK], literal_length.lengths[END_OF_BLOCK]);
}

void write_stored(BitWriter& out, std::span<const u8> bytes, bool last) {
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(STORED_MOST, bytes.size() - at);
        const bool final_part = at + n == bytes.size();
        out.put((last && final_part) ? 1 : 0, 1);
        out.put(STORED, 2);
        out.align();
        out.put(static_cast<u32>(n), 16);
        out.put(static_cast<u32>(~n & 0xFFFF), 16);
        for (std::size_t i = 0; i < n; ++i) out.put(bytes[at + i], 8);
        at += n;
    } while (at < bytes.size());
}

}  // namespace

// The block's code lengths and its size in bits in each form; the codes
// themselves are made only for the plan that is written.
struct BlockPlan::Plan {
    explicit Plan(std::span<const Symbol> symbols)
        : counts(counted(symbols)),
          literal_length(code_lengths(counts.literal_length, CODE_BITS_LIMIT)),
          distance(code_lengths(counts.distance, CODE_BITS_LIMIT)),
          header(header_of(literal_length, distance)) {
        dynamic_bits = header.bits + data_bits(counts, literal_length, distance);
        fixed_bits = data_bits(counts, fixed_literal_length_code().lengths, fixed_distance_code().lengths);
        stored_bits = (counts.bytes + 5 * (counts.bytes / STORED_MOST + 1)) * 8 + 7;
    }
    std::size_t bits() const { return 3 + std::min({dynamic_bits, fixed_bits, stored_bits}); }

    Counts counts;
    std::vector<u8> literal_length, distance;
    Header header;
    std::size_t dynamic_bits = 0, fixed_bits = 0, stored_bits = 0;
};

namespace {

// A symbol the codes leave out, should the finder want it after all.
constexpr u8 UNUSED_CODE_BITS = 15;

u8 bits_of(const std::vector<u8>& lengths, unsigned symbol) { return lengths[symbol] ? lengths[symbol] : UNUSED_CODE_BITS; }

}  // namespace

BitCosts costs_of(std::span<const Symbol> symbols) {
    const Counts counts = counted(symbols);
    const std::vector<u8> literal_length = code_lengths(counts.literal_length, CODE_BITS_LIMIT);
    const std::vector<u8> distance = code_lengths(counts.distance, CODE_BITS_LIMIT);
    BitCosts costs{};
    for (unsigned b = 0; b < 256; ++b) costs.literal[b] = bits_of(literal_length, b);
    for (unsigned l = 3; l <= 258; ++l)
        costs.length[l] = static_cast<u8>(bits_of(literal_length, length_code(l).code) + length_code(l).extra);
    for (unsigned d = 0; d < DISTANCE_CODES; ++d)
        costs.distance_code[d] = static_cast<u8>(bits_of(distance, d) + (d < 4 ? 0 : d / 2 - 1));
    return costs;
}

BlockPlan::BlockPlan(std::span<const Symbol> symbols) : plan_(std::make_unique<const Plan>(symbols)) {}

BlockPlan::~BlockPlan() = default;

std::size_t BlockPlan::bits() const { return plan_->bits(); }

std::size_t BlockPlan::bytes() const { return plan_->counts.bytes; }

void BlockPlan::write(BitWriter& out, std::span<const Symbol> symbols, std::span<const u8> bytes, bool last) const {
    const Plan& plan = *plan_;
    const std::size_t dynamic_bits = plan.dynamic_bits, fixed_bits = plan.fixed_bits;
    if (plan.stored_bits < std::min(dynamic_bits, fixed_bits)) return write_stored(out, bytes, last);
    out.put(last ? 1 : 0, 1);
    if (fixed_bits <= dynamic_bits) {
        out.put(FIXED, 2);
        return write_symbols(out, symbols, fixed_literal_length_code(), fixed_distance_code());
    }
    out.put(DYNAMIC, 2);
    write_header(out, plan.header);
    write_symbols(out, symbols, code_of(plan.literal_length), code_of(plan.distance));
}

}  // namespace render::png
