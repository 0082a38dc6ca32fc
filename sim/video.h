#pragma once
// The display side of the simulated PC: the adapters' registers and memory,
// and the video BIOS, built from a preset and knobs.

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "sim/video/bios.h"
#include "sim/video/bus.h"
#include "sim/video/cga_card.h"
#include "sim/video/config.h"
#include "sim/video/ega_card.h"
#include "sim/video/mono_card.h"
#include "sim/video/snapshot.h"

namespace sim {

class Memory;
class Clock;

class Video : private VideoBus {
public:
    // Throws std::invalid_argument for a configuration no hardware has.
    Video(Memory& memory, Clock& clock, const VideoConfig& config);

    // The power-on state of the cards, then the entry display that the BIOS
    // sets up in the BIOS data area.
    void reset();
    void int10(platform::Regs& r);
    // Program accesses; false: no card answers.
    bool read_port(u16 port, u8& value);
    // What reads of the port last read go on giving.
    StatusSchedule schedule(u16 port) const;
    bool write_port(u16 port, u8 value);
    bool owns_memory(u32 address) const;
    u8 read_memory(u32 address);
    void write_memory(u32 address, u8 value);
    // Runs of bytes that one card answers for whole (holds), as its byte
    // accesses one after another would go; fill_words is false, and does
    // nothing, where no card holds the words.
    bool holds(u32 address, u32 bytes) const;
    void read_block(u32 address, std::span<u8> bytes);
    void write_block(u32 address, std::span<const u8> bytes);
    bool fill_block(u32 address, u32 bytes, u16 value);
    // Whether the active display shows a picture (not blanked).
    bool picture_visible() const;

    Snapshot snapshot() const;
    const VideoConfig& config() const { return config_; }
    // The cards, for tests that look at their registers; null when absent.
    const MonoCard* mono() const { return mono_ ? &*mono_ : nullptr; }
    const CgaCard* cga() const { return cga_ ? &*cga_ : nullptr; }

private:
    u8 in(u16 port) override;
    void out(u16 port, u8 value) override;
    u8 read(u32 address) override;
    void write(u32 address, u8 value) override;
    void fill_words(u32 address, u32 bytes, u16 value) override;
    void write_bytes(u32 address, std::span<const u8> bytes) override;
    Card* card_for(u32 address) const;

    Memory& memory_;
    const Clock& clock_;
    VideoConfig config_;
    // Held in place, as the machine is: no allocation for a run's cards.
    std::optional<EgaCard> ega_;
    std::optional<MonoCard> mono_;
    std::optional<CgaCard> cga_;
    std::vector<Card*> cards_;  // the active display first
    const Card* last_reader_ = nullptr;  // the card that answered the last read
    VideoBios bios_;
};

}  // namespace sim
