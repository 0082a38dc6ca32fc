/*
 * Turns symbol counts into prefix codes in two independent steps, joined only by the list of
 * lengths. code_lengths sorts the used symbols by count, takes tree depths from leaf_depths, lets
 * limit_lengths repair a tree that is too deep, and hands the lengths back out by frequency. Only
 * the number of codes of each length survives the repair, so the sort order decides who gets
 * which. codes_of then needs nothing but the lengths.
 */
#include "render/png/huffman_code.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace render::png {
namespace {

using u64 = std::uint64_t;

constexpr unsigned MAX_BITS = 15;

// The depth of each leaf of the Huffman tree of `sorted` counts (ascending),
// by the two-queue method: leaves in order, merged nodes in the order made.
std::vector<unsigned> leaf_depths(const std::vector<u32>& sorted) {
    // Needs at least one count, as 2 * n - 1 would wrap at zero. Counts 1, 1, 2, 4 give depths 3,
    // 3, 2, 1.
    const std::size_t n = sorted.size();
    std::vector<u64> weight(2 * n - 1);
    std::vector<std::size_t> parent(2 * n - 1, 0);
    std::copy(sorted.begin(), sorted.end(), weight.begin());
    std::size_t leaf = 0, node = n;
    auto take = [&](std::size_t made) {
        // On equal weights the leaf goes first, which keeps the tree shallow; node >= made means
        // that no merged node is waiting.
        if (leaf < n && (node >= made || weight[leaf] <= weight[node])) return leaf++;
        return node++;
    };
    for (std::size_t made = n; made < 2 * n - 1; ++made) {
        const std::size_t a = take(made), b = take(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    std::vector<unsigned> depth(2 * n - 1, 0);
    // A parent is always made after its children, so going down from the root finds each parent's
    // depth already set.
    for (std::size_t i = 2 * n - 1; i-- > 0;)
        if (i != 2 * n - 2) depth[i] = depth[parent[i]] + 1;
    depth.resize(n);
    return depth;
}

// Lengths over the limit brought to it, then codes made longer from the
// longest below the limit until the code is complete again.
void limit_lengths(std::array<unsigned, MAX_BITS + 2>& per_length, unsigned limit, unsigned longest) {
    for (unsigned l = limit + 1; l <= longest; ++l) {
        per_length[limit] += per_length[l];
        per_length[l] = 0;
    }
    // Code space in units of the shortest share, one code of `limit` bits; a complete code fills
    // exactly 1 << limit.
    u64 kraft = 0;
    for (unsigned l = 1; l <= limit; ++l) kraft += u64{per_length[l]} << (limit - l);
    while (kraft > (u64{1} << limit)) {
        // A code of l bits becomes two of l + 1, one for itself and one for the code taken from
        // the limit, which frees one unit. With limit 2, depths 1, 2, 3, 3 fill 5 of 4 units; one
        // step leaves four codes of 2 bits.
        --per_length[limit];
        for (unsigned l = limit - 1; l > 0; --l)
            if (per_length[l]) {
                --per_length[l];
                per_length[l + 1] += 2;
                break;
            }
        --kraft;
    }
}

}  // namespace

std::vector<u8> code_lengths(std::span<const u32> counts, unsigned limit) {
    std::vector<u32> used_counts(counts.begin(), counts.end());
    std::vector<unsigned> used;
    for (unsigned s = 0; s < counts.size(); ++s)
        if (counts[s]) used.push_back(s);
    for (unsigned s = 0; used.size() < 2 && s < counts.size(); ++s)
        if (!counts[s]) {
            used.push_back(s);
            used_counts[s] = 1;
        }
    std::sort(used.begin(), used.end(), [&](unsigned a, unsigned b) {
        return used_counts[a] != used_counts[b] ? used_counts[a] < used_counts[b] : a < b;
    });
    std::vector<u32> sorted;
    for (unsigned s : used) sorted.push_back(used_counts[s]);
    const std::vector<unsigned> depth = leaf_depths(sorted);
    std::array<unsigned, MAX_BITS + 2> per_length{};
    unsigned longest = 0;
    for (unsigned d : depth) {
        // Deeper leaves share the last slot, since limit_lengths folds everything past the limit
        // together anyway.
        const unsigned l = std::min(d, MAX_BITS + 1);
        ++per_length[l];
        longest = std::max(longest, l);
    }
    if (longest > limit) limit_lengths(per_length, limit, longest);
    // The shortest codes to the most frequent symbols, which end the list.
    std::vector<u8> lengths(counts.size(), 0);
    std::size_t next = used.size();
    for (unsigned l = 1; l <= limit; ++l)
        for (unsigned k = 0; k < per_length[l]; ++k) lengths[used[--next]] = static_cast<u8>(l);
    return lengths;
}

std::vector<u16> codes_of(std::span<const u8> lengths) {
    std::array<u16, MAX_BITS + 2> per_length{}, next{};
    for (u8 l : lengths) ++per_length[l];
    // Unused symbols take no code space; counted, they would shift every first code. Lengths 1, 2,
    // 2 give 0, 10, 11, stored reversed as 0, 1, 3.
    per_length[0] = 0;
    u16 code = 0;
    for (unsigned l = 1; l <= MAX_BITS; ++l) {
        code = static_cast<u16>((code + per_length[l - 1]) << 1);
        next[l] = code;
    }
    std::vector<u16> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const unsigned l = lengths[s];
        if (!l) continue;
        unsigned value = next[l]++, reversed = 0;
        for (unsigned b = 0; b < l; ++b) reversed |= ((value >> b) & 1u) << (l - 1 - b);
        codes[s] = static_cast<u16>(reversed);
    }
    return codes;
}

}  // namespace render::png
