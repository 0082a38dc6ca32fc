#include "sim/video.h"

#include "sim/memory.h"

namespace sim {

Video::Video(Memory& memory, Clock& clock, const VideoConfig& config)
    : memory_(memory), config_(config), beam_(clock, !config.no_retrace), bios_(memory, *this, config_) {
    check_video_config(config_);
}

void Video::reset() {
    cards_.clear();
    ega_.reset();
    mono_.reset();
    cga_.reset();
    switch (config_.adapter) {
    case Adapter::mda:
    case Adapter::hercules: mono_ = std::make_unique<MonoCard>(beam_, config_.adapter == Adapter::hercules); break;
    case Adapter::cga: cga_ = std::make_unique<CgaCard>(beam_); break;
    case Adapter::ega:
    case Adapter::vga:
        ega_ = std::make_unique<EgaCard>(beam_, config_.adapter == Adapter::vga, config_.mono_display);
        if (config_.ega_inactive && config_.mono_display) cga_ = std::make_unique<CgaCard>(beam_);
        else if (config_.ega_inactive) mono_ = std::make_unique<MonoCard>(beam_, false);
        break;
    }
    for (Card* card : {static_cast<Card*>(mono_.get()), static_cast<Card*>(cga_.get()), static_cast<Card*>(ega_.get())})
        if (card) cards_.push_back(card);
    bios_.power_on();
}

void Video::int10(platform::Regs& r) { bios_.int10(r); }

bool Video::read_port(u16 port, u8& value) {
    for (Card* card : cards_)
        if (card->read_port(port, value)) return true;
    return false;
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
    beam_.set_bios_access(true);
    read_port(port, value);
    beam_.set_bios_access(false);
    return value;
}

void Video::out(u16 port, u8 value) { write_port(port, value); }

u8 Video::read(u32 address) { return read_memory(address); }

void Video::write(u32 address, u8 value) { write_memory(address, value); }

}  // namespace sim
