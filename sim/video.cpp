#include "sim/video.h"

#include <algorithm>
#include <array>
#include <limits>

#include "sim/memory.h"

namespace sim {

Video::Video(Memory& memory, Clock& clock, const VideoConfig& config)
    : memory_(memory), clock_(clock), config_(config), bios_(memory, *this, config_) {
    check_video_config(config_);
}

void Video::reset() {
    cards_.clear();
    last_reader_ = nullptr;
    ega_.reset();
    mono_.reset();
    cga_.reset();
    const bool retraces = !config_.no_retrace;
    switch (config_.adapter) {
    case Adapter::mda:
    case Adapter::hercules:
        mono_.emplace(clock_, retraces, config_.adapter == Adapter::hercules);
        break;
    case Adapter::cga: cga_.emplace(clock_, retraces); break;
    case Adapter::ega:
    case Adapter::vga:
        ega_.emplace(clock_, retraces, config_.adapter == Adapter::vga, config_.mono_display);
        if (config_.ega_inactive && config_.mono_display) cga_.emplace(clock_, retraces);
        else if (config_.ega_inactive) mono_.emplace(clock_, retraces, false);
        break;
    }
    for (Card* card : {mono_ ? static_cast<Card*>(&*mono_) : nullptr, cga_ ? static_cast<Card*>(&*cga_) : nullptr,
                       ega_ ? static_cast<Card*>(&*ega_) : nullptr})
        if (card) cards_.push_back(card);
    bios_.power_on();
}

void Video::int10(platform::Regs& r) { bios_.int10(r); }

bool Video::read_port(u16 port, u8& value) {
    last_reader_ = nullptr;
    for (Card* card : cards_) {
        if (!card->read_port(port, value)) continue;
        last_reader_ = card;
        return true;
    }
    return false;
}

// A port that no card answers reads as the open bus, always the same.
StatusSchedule Video::schedule(u16 port) const {
    if (last_reader_) return last_reader_->schedule(port);
    StatusSchedule open_bus;
    open_bus.value = 0xFF;
    open_bus.until = open_bus.horizon = std::numeric_limits<Clock::Picoseconds>::max();
    return open_bus;
}

bool Video::write_port(u16 port, u8 value) {
    bool answered = false;
    for (Card* card : cards_) answered = card->write_port(port, value) || answered;
    return answered;
}

Card* Video::card_for(u32 address) const {
    for (Card* card : cards_)
        if (card->owns_memory(address)) return card;
    return nullptr;
}

bool Video::owns_memory(u32 address) const { return card_for(address) != nullptr; }

u8 Video::read_memory(u32 address) {
    Card* card = card_for(address);
    return card ? card->read_memory(address) : 0xFF;
}

void Video::write_memory(u32 address, u8 value) {
    if (Card* card = card_for(address)) card->write_memory(address, value);
}

// Every card's window starts and ends at these bounds, so one card answers
// for all of a run that stays between two of them.
bool Video::holds(u32 address, u32 bytes) const {
    constexpr u32 BOUNDS[] = {0xA0000, 0xB0000, 0xB8000, 0xC0000};
    for (std::size_t i = 0; i + 1 < std::size(BOUNDS); ++i)
        if (address >= BOUNDS[i] && address + bytes <= BOUNDS[i + 1]) return bytes != 0 && owns_memory(address);
    return false;
}

void Video::read_block(u32 address, std::span<u8> bytes) { card_for(address)->read_block(address, bytes); }

void Video::write_block(u32 address, std::span<const u8> bytes) { card_for(address)->write_block(address, bytes); }

bool Video::fill_block(u32 address, u32 bytes, u16 value) {
    if (!holds(address, bytes)) return false;
    std::array<u8, 0x1000> pattern;
    for (std::size_t i = 0; i < pattern.size(); i += 2) {
        pattern[i] = low_byte(value);
        pattern[i + 1] = high_byte(value);
    }
    for (u32 done = 0; done < bytes; done += static_cast<u32>(pattern.size())) {
        const u32 part = std::min<u32>(bytes - done, static_cast<u32>(pattern.size()));
        write_block(address + done, std::span<const u8>(pattern).first(part));
    }
    return true;
}

bool Video::picture_visible() const { return !cards_.empty() && cards_.front()->picture_visible(); }

Snapshot Video::snapshot() const {
    Snapshot s;
    s.colour_select = memory_.get(0x466);
    if (!cards_.empty()) cards_.front()->fill_snapshot(s);
    s.mode = memory_.get(0x449);
    return s;
}

u8 Video::in(u16 port) {
    u8 value = 0xFF;
    read_port(port, value);
    return value;
}

void Video::out(u16 port, u8 value) { write_port(port, value); }

u8 Video::read(u32 address) { return read_memory(address); }

void Video::write(u32 address, u8 value) { write_memory(address, value); }

void Video::write_bytes(u32 address, std::span<const u8> bytes) {
    if (holds(address, static_cast<u32>(bytes.size()))) {
        write_block(address, bytes);
        return;
    }
    for (u8 byte : bytes) write_memory(address++, byte);
}

void Video::fill_words(u32 address, u32 bytes, u16 value) {
    if (fill_block(address, bytes, value)) return;
    for (u32 i = 0; i < bytes; i += 2) {
        write_memory(address + i, low_byte(value));
        write_memory(address + i + 1, high_byte(value));
    }
}

}  // namespace sim
