#include "harness_dump.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace dos_tests {
namespace {

constexpr std::size_t HEADER_SIZE = 16;
constexpr std::size_t VIDEO_SIZE = 0x8000;
constexpr std::size_t ATTRIBUTE_COUNT = 0x15;
constexpr std::size_t DAC_SIZE = 768;
constexpr std::size_t FONT_PLANE_SIZE = 0x10000;
constexpr std::size_t MAX_MEMORY_CALLS = 8;
constexpr std::size_t MEMORY_CALL_SIZE = 14;

class Reader {
public:
    explicit Reader(std::span<const u8> bytes) : bytes_(bytes) {}

    std::span<const u8> take(std::size_t count) {
        if (bytes_.size() - at_ < count)
            throw std::runtime_error(fmt::format("the harness dump ends at byte {}, short of {} more", bytes_.size(),
                                                 at_ + count - bytes_.size()));
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    std::vector<u8> take_vector(std::size_t count) {
        const auto part = take(count);
        return {part.begin(), part.end()};
    }
    bool at_end() const { return at_ == bytes_.size(); }

private:
    std::span<const u8> bytes_;
    std::size_t at_ = 0;
};

u16 word_at(std::span<const u8> bytes, std::size_t offset) {
    return static_cast<u16>(bytes[offset] | bytes[offset + 1] << 8);
}

Display read_display(Reader& reader, const HarnessDump& dump) {
    Display display;
    const auto bios = reader.take(display.bios.size());
    std::copy(bios.begin(), bios.end(), display.bios.begin());
    display.video = reader.take_vector(VIDEO_SIZE);
    if (dump.ega_or_vga) display.attributes = reader.take_vector(ATTRIBUTE_COUNT);
    if (dump.vga) display.dac = reader.take_vector(DAC_SIZE);
    if (dump.ega_or_vga) display.font_plane = reader.take_vector(FONT_PLANE_SIZE);
    return display;
}

std::vector<MemoryCall> read_memory_calls(Reader& reader) {
    const std::size_t count = word_at(reader.take(2), 0);
    if (count > MAX_MEMORY_CALLS) throw std::runtime_error(fmt::format("the harness dump logs {} memory calls", count));
    const auto entries = reader.take(MAX_MEMORY_CALLS * MEMORY_CALL_SIZE);
    std::vector<MemoryCall> calls;
    for (std::size_t i = 0; i < count; ++i) {
        auto word = [&](std::size_t at) { return word_at(entries, i * MEMORY_CALL_SIZE + at); };
        calls.push_back({word(0), word(2), word(4), word(6), word(8), word(10), (word(12) & 1) != 0});
    }
    return calls;
}

}  // namespace

HarnessDump parse_harness_dump(std::span<const u8> bytes) {
    Reader reader(bytes);
    const auto header = reader.take(HEADER_SIZE);
    HarnessDump dump;
    dump.exec_error = word_at(header, 0);
    dump.return_code = word_at(header, 2);
    dump.keys_delivered = word_at(header, 4);
    dump.ticks = word_at(header, 6);
    dump.free_before = word_at(header, 9);
    dump.free_after = word_at(header, 11);
    dump.crt_start_after = word_at(header, 13);
    dump.ega_or_vga = (header[8] & 1) != 0;
    dump.vga = (header[8] & 2) != 0;
    dump.before = read_display(reader, dump);
    dump.after = read_display(reader, dump);
    dump.memory_calls = read_memory_calls(reader);
    if (!reader.at_end()) throw std::runtime_error("the harness dump is longer than its header says");
    return dump;
}

}  // namespace dos_tests
