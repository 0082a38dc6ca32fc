#include "random_scenarios.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>
#include <utility>

#include "targets/machine_knobs.h"
#include "record/extension.h"
#include "record/sizes.h"
#include "record/screen_header.h"
#include "record/viewer_state.h"
#include "sim/machine.h"
#include "support/played_streams.h"
#include "writer/row_blocks.h"
#include "writer/layout.h"
#include "writer/screen_file.h"

namespace testing_support {

namespace {

class Random {
public:
    explicit Random(u32 seed) : engine_(seed) {}
    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(engine_); }
    bool chance(unsigned percent) { return below(100) < percent; }
    u8 byte() { return static_cast<u8>(below(256)); }
    u16 word() { return static_cast<u16>(below(65536)); }
    template <class T, std::size_t N> T pick(const T (&items)[N]) { return items[below(N)]; }

private:
    std::mt19937 engine_;
};

// Rows of runs and literals: blanks, a repeated byte, noise, a gradient.
std::vector<u8> random_rows(Random& r, std::size_t bytes) {
    std::vector<u8> data;
    while (data.size() < bytes) {
        const unsigned length = 1 + r.below(r.chance(30) ? 200 : 12);
        const unsigned kind = r.below(4);
        const u8 value = r.byte();
        for (unsigned i = 0; i < length && data.size() < bytes; ++i)
            data.push_back(kind == 0 ? u8{0x20} : kind == 1 ? value : kind == 2 ? r.byte() : static_cast<u8>(value + i));
    }
    return data;
}

writer::FontPaletteBlock random_block(Random& r, bool text) {
    writer::FontPaletteBlock block;
    writer::PaletteImage palette;
    for (u8& v : palette.attribute) v = r.byte();
    palette.overscan = r.byte();
    for (u8& v : palette.dac) v = static_cast<u8>(r.byte() & (r.chance(80) ? 0x3F : 0xFF));
    block.palette = palette;
    if (text && r.chance(70)) {
        writer::FontSets fonts;
        const u8 heights[] = {8, 14, 16, 19, 32, 1};
        fonts.height = r.chance(80) ? r.pick(heights) : static_cast<u8>(1 + r.below(32));
        fonts.set0 = random_rows(r, 256u * fonts.height);
        if (r.chance(40)) fonts.set1 = random_rows(r, 256u * fonts.height);
        block.fonts = fonts;
    }
    return block;
}

writer::StoredScreen random_text(Random& r) {
    writer::StoredScreen s;
    const u16 columns[] = {80, 80, 80, 40, 132};
    const u16 rows[] = {25, 25, 28, 43, 44, 50, 60, 21, 30};
    s.columns = r.chance(90) ? r.pick(columns) : static_cast<u16>(1 + r.below(160));
    s.rows = r.chance(90) ? r.pick(rows) : static_cast<u16>(1 + r.below(80));
    s.row_bytes = r.chance(90) ? s.columns : static_cast<u16>(r.below(200));
    const u8 modes[] = {3, 3, 7, 2, 1, 0, 0x54, 0x10, 0x13};
    s.screen_mode = r.chance(95) ? r.pick(modes) : r.byte();
    if (r.chance(3)) s.screen_type = r.chance(50) ? u8{0x00} : r.byte();
    return s;
}

writer::StoredScreen random_graphics(Random& r) {
    writer::StoredScreen s;
    if (r.chance(60)) {
        s.screen_type = viewer::SCREEN_CGA;
        const u8 modes[] = {4, 5, 6, 4, 5, 6, 3, 1};
        s.screen_mode = r.pick(modes);
        s.columns = s.screen_mode == 6 ? 80 : 40;
        s.rows = 200;
        s.row_bytes = 80;
    } else {
        s.screen_type = viewer::SCREEN_HERCULES;
        s.screen_mode = 7;
        s.columns = 90;
        s.rows = 348;
        s.row_bytes = 90;
    }
    if (r.chance(10)) s.rows = static_cast<u16>(1 + r.below(500));
    // Rows of the last bank that pass the WorkArea's end, which the writer
    // does not check: only the last row must fit.
    if (r.chance(10)) {
        s.screen_type = viewer::SCREEN_HERCULES;
        s.rows = static_cast<u16>(5 + r.below(3));
        s.row_bytes = static_cast<u16>(12289 + r.below(6000));
    }
    return s;
}

// As many rows as the WorkArea holds, of codes that are all runs of one:
// compressed data past 64 KB.
writer::StoredScreen far_data_screen(Random& r) {
    writer::StoredScreen s;
    s.rows = 229;
    const unsigned shift = r.below(60);
    for (std::size_t i = 0; i < 229u * 160; ++i) s.rows_data.push_back(static_cast<u8>(0xC1 + (i + shift) % 60));
    s.extension = writer::Extension{};
    return s;
}

// Steps of every kind inside a display of that size, at a pace from a
// slow modem's to the fastest; now and then enough of them that the file
// reads its blocks as it plays.
writer::PlayedStream random_stream(Random& r, u16 columns, u16 rows) {
    writer::PlayedStream stream;
    const u16 rates[] = {30, 240, 1440, 11520};
    stream.rate = r.chance(80) ? r.pick(rates) : static_cast<u16>(30 + r.below(11491));
    stream.blank = r.byte();
    const bool long_stream = r.chance(10);
    const unsigned steps = long_stream ? 300 + r.below(100) : 1 + r.below(24);
    u32 last = 0;
    for (unsigned i = 0; i < steps; ++i) {
        writer::PlayStep step{};
        step.arrival = last + r.below(r.chance(5) ? 600 : 40);
        const unsigned kind = r.below(10);
        step.kind = kind < 4 ? writer::PlayKind::paced_cells
                    : kind < 7 ? writer::PlayKind::cells
                    : kind < 9 ? writer::PlayKind::scroll
                               : writer::PlayKind::clear;
        step.count = 1;
        if (step.kind == writer::PlayKind::scroll) step.count = static_cast<u16>(1 + r.below(rows));
        if (step.is_run()) {
            step.row = static_cast<u8>(r.below(rows));
            step.column = static_cast<u8>(r.below(columns));
            const unsigned room = columns - step.column;
            step.count = static_cast<u16>(1 + r.below(long_stream || r.chance(10) ? room : std::min(room, 12u)));
            step.attribute = r.chance(50) ? stream.blank : r.byte();
            if (i > 0 && r.chance(30)) {  // where the last run ended, in its colour
                const writer::PlayStep& before = stream.steps.back();
                if (before.is_run() && before.column + before.count < columns) {
                    step.row = before.row;
                    step.column = static_cast<u8>(before.column + before.count);
                    step.count = static_cast<u16>(std::min<unsigned>(step.count, columns - step.column));
                    step.attribute = before.attribute;
                }
            }
            step.first = static_cast<u32>(stream.characters.size());
            for (u16 c = 0; c < step.count; ++c) stream.characters.push_back(r.byte());
        }
        last = step.last_moment();
        stream.steps.push_back(step);
    }
    stream.length = last + r.below(100) + 1;
    return stream;
}

writer::StoredScreen random_screen(Random& r) {
    if (r.chance(1)) return far_data_screen(r);
    writer::StoredScreen s = r.chance(80) ? random_text(r) : random_graphics(r);
    const bool text = s.screen_type == viewer::SCREEN_TEXT;
    s.colour_select = r.byte();
    s.is_colour = r.chance(80);
    const u16 vesa[] = {0x109, 0x10A, 0x10B, 0x100, 0xFFFF};
    s.vesa_mode = r.chance(20) ? r.pick(vesa) : 0;
    s.mode_call = r.chance(10) ? 0x0070 : 0;
    if (r.chance(30)) s.block = random_block(r, text);
    if (r.chance(60)) {
        writer::Extension e;
        e.ice = r.chance(40);
        if (text && r.chance(50)) e.piece_rows = static_cast<u16>(s.rows + 1 + r.below(r.chance(10) ? 900 : 60));
        e.row_blocks = e.piece_rows != 0 && r.chance(50);
        if (text && e.piece_rows == 0 && s.columns <= 255 && s.rows <= 255 && r.chance(30))
            e.play = random_stream(r, s.columns, s.rows);
        s.extension = e;
    }
    s.rows_data = random_rows(r, std::size_t{s.stored_rows()} * (text ? 2u : 1u) * s.row_bytes);
    return s;
}

// A key list of random entries: letters of either case (often the ends of
// the alphabet), digits, extended keys' letters, separators.
std::string random_key_list(Random& r) {
    const char* starts[] = {" /K", " /k", "/K"};
    const char* extended[] = {"\\U", "\\d", "\\1", "\\0", "\\H", "\\e", "\\P", "\\n", "\\L", "\\R"};
    const char edges[] = {'a', 'z', 'A', 'Z'};
    std::string list = r.pick(starts);
    const unsigned entries = 1 + r.below(6);
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned kind = r.below(10);
        if (kind < 4) list += static_cast<char>((r.chance(50) ? 'a' : 'A') + r.below(26));
        else if (kind < 6) list += r.pick(edges);
        else if (kind < 8) list += static_cast<char>('0' + r.below(10));
        else list += r.pick(extended);
        if (r.chance(20)) list += r.chance(50) ? " " : ",";
    }
    if (r.chance(10)) list += ";";
    return list;
}

std::string random_tail(Random& r, const std::string& list) {
    const char* pieces[] = {" /KYN", "/kyn", " /K\\U\\D", " /K1\\1", " /K", " /K;", " /KAB /KCD", " /N", "/F",
                            " /T1", " /T5", "/t1,800", " /T0", " /T", " /T3601", " /T 5", " /T0012", " /T12345",
                            " /T1000,5", " /T5X", " /T9999", " /K\\H\\E\\P\\N\\L\\R", " ", "x", "/", "/K/N/F", "\t,:",
                            " /n", " /f"};
    std::string tail;
    const unsigned count = r.below(4);
    const unsigned list_at = r.below(count + 1);
    for (unsigned i = 0; i <= count; ++i) {
        if (i == list_at) tail += list;
        if (i < count) tail += r.pick(pieces);
    }
    if (r.chance(5))
        while (tail.size() < 120) tail += static_cast<char>(0x20 + r.below(95));
    return tail.substr(0, 126);
}

// A key that the list names, typed in the other case.
std::string named_in_other_case(Random& r, const std::string& list) {
    std::string letters;
    for (std::size_t i = 2; i < list.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(list[i])) && list[i - 1] != '\\') letters += list[i];
    if (letters.empty()) return "";
    const char c = letters[r.below(static_cast<unsigned>(letters.size()))];
    return std::string(1, static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c)));
}

std::string random_keys(Random& r, const std::string& list) {
    const char* keys[] = {"y", "Y", "n", "a", "1", "{enter}", "{esc}", "{f1}", "{f10}", "{up}", "{down}",
                          "{left}", "{right}", "{home}", "{end}", "{pgup}", "{pgdn}", "{ins}", "{del}", "{alt-x}",
                          "u", "d", "k", "\\", "~", "|", "{ctrl-c}", "z", "Z", "A", "@", "[", "`"};
    std::string script;
    const unsigned count = r.below(8);
    for (unsigned i = 0; i < count; ++i) {
        if (r.chance(15)) script += fmt::format("{{tick {}}}", r.below(r.chance(50) ? 4 : 300));
        const unsigned kind = r.below(10);
        if (kind < 5) script += r.pick(keys);
        else if (kind < 7) script += static_cast<char>((r.chance(50) ? 'a' : 'A') + r.below(26));
        else if (kind < 8) script += static_cast<char>('0' + r.below(10));
        else {
            const std::string named = named_in_other_case(r, list);
            script += named.empty() ? "x" : named;
        }
    }
    if (r.chance(70)) script += r.chance(50) ? "{ctrl-c}" : "{enter}";
    return script;
}

sim::MachineConfig random_machine(Random& r, const std::vector<u8>& file) {
    sim::MachineConfig config;
    const std::vector<std::string>& presets = sim::video_preset_names();
    config.video = sim::video_preset(presets[r.below(static_cast<unsigned>(presets.size()))]);
    fuzz::apply_knob(config.video, static_cast<u8>(r.below(fuzz::MACHINE_KNOBS)));
    // An EGA beside another card: the entry mode is that card's (an MDA
    // beside a colour display, a CGA beside a monochrome one).
    if (config.video.ega_inactive) config.video.entry.mode = config.video.mono_display ? 3 : 7;
    config.video.no_retrace = r.chance(5);
    if (r.chance(10)) config.video.entry.page = 1;
    sim::VbeKnobs& vbe = config.video.vbe;
    if (vbe.present && r.chance(50)) {
        for (sim::VbeModeKnobs& mode : vbe.modes) {
            mode.listed = r.chance(80);
            mode.info_answered = r.chance(80);
            mode.supported = r.chance(70);
            mode.settable = r.chance(80);
        }
        if (r.chance(10)) vbe.signature = "VBE2";
        if (r.chance(10)) vbe.mode_list = u32{0xD000} << 16 | (r.chance(50) ? 0u : r.below(0x10000));
    }
    const u8 majors[] = {6, 6, 6, 3, 2};
    config.dos.major = r.pick(majors);
    config.dos.break_checking = r.chance(50);
    config.dos.program_file_found = r.chance(90);
    config.dos.found_name_unterminated = r.chance(5);
    // A file whose rows stream: its seeks or reads fail, or the file changed after the start.
    config.dos.file_seeks_fail = r.chance(2);
    config.dos.file_reads_fail = r.chance(3);
    if (r.chance(4)) {
        config.dos.file_after_start = file;
        if (r.chance(50)) config.dos.file_after_start.resize(file.size() - std::min<std::size_t>(file.size(), r.below(8000)));
        else
            for (std::size_t i = file.size() / 2; i < file.size(); i += 1 + r.below(500)) config.dos.file_after_start[i] ^= 0x20;
    }
    const u16 pages = static_cast<u16>(file[4] | file[5] << 8);
    const u16 program = static_cast<u16>(pages * 32 + 64);
    const int spare[] = {0x6000, 0x6000, 0x6000, -1, 1 + 0x0940 - 1, 0x0940 + 0x20, 0x0940 + 0x40, 0x0940 + 0x300};
    const int more = r.pick(spare);
    if (more != 0x6000) config.dos.free_paragraphs = static_cast<u16>(program + more);
    if (r.chance(15)) {
        const u16 answers[] = {0x0000, 0x0629, 0x0630, 0xFFFF};
        const u8 modes[] = {0xFF, 3, 7, 0x54, 1};
        config.resident_tool = {true, r.pick(modes), r.pick(answers), static_cast<u16>(r.chance(50) ? 0 : 0x0070)};
    }
    config.tick_budget = 3000;
    return config;
}

u32 get32(sim::Machine& m, u32 at) { return m.memory().get16(at) | u32{m.memory().get16(at + 2)} << 16; }

// One field or entry of a file with row blocks, as it lies in memory.
// `entries`: of the block index.
void damage_row_blocks(sim::Machine& m, unsigned choice, u16 value, u16 high, u16 small, u16 entries) {
    const u32 seg = sim::linear_address(m.viewer_segment(), 0);
    const u32 header = seg + viewer::HEADER_OFFSET;
    const u32 index = seg + get32(m, header + offsetof(viewer::ScreenHeader, index_offset));
    const u32 entry = index + 4u * (1 + value % (entries - 1));
    const bool streamed = (m.memory().get(header + offsetof(viewer::ScreenHeader, ext_flags)) & viewer::EXT_STREAMED) != 0;
    switch (choice) {
    case 0: {
        const std::size_t fields[] = {offsetof(viewer::ScreenHeader, cache_offset),
                                      offsetof(viewer::ScreenHeader, buffer_offset),
                                      offsetof(viewer::ScreenHeader, block_stamp),
                                      offsetof(viewer::ScreenHeader, block_stamp) + 2,
                                      offsetof(viewer::ScreenHeader, top_row),
                                      offsetof(viewer::ScreenHeader, first_screen_offset)};
        m.memory().set16(header + static_cast<u32>(fields[high % 6]), high % 2 ? value : static_cast<u16>(value % 40000));
        break;
    }
    case 1:  // an entry moved by a little, or anywhere
        if (entry + 4 <= seg + 0x10000)
            m.memory().set16(entry, static_cast<u16>(high % 2 ? m.memory().get16(entry) + small - 20 : value));
        break;
    default: {  // a byte of block 1's codes, in memory
        const u32 block = get32(m, index + 4);
        if (!streamed && block >= writer::SEGMENT_FILE_OFFSET + 4 && block - writer::SEGMENT_FILE_OFFSET + 64 < 0x10000)
            m.memory().set(seg + block - static_cast<u32>(writer::SEGMENT_FILE_OFFSET) + 4 + small, static_cast<u8>(value));
        break;
    }
    }
}

// The loaded file, or what DOS and the BIOS leave, changed where only a
// damaged or foreign file (or an odd PC) differs; the kind goes into the name.
std::function<void(sim::Machine&)> random_damage(Random& r, const writer::StoredScreen& screen,
                                                const sim::MachineConfig& config, std::string& name) {
    const bool tall = screen.stored_rows() > screen.rows;
    const bool extended = screen.extension.has_value();
    // An EGA beside the active display answers the font query only with
    // rows in its BIOS data.
    const bool inactive_ega = config.video.ega_inactive && r.chance(50);
    if (!inactive_ega && !r.chance(25)) return {};
    const bool blocks = tall && extended && screen.extension->row_blocks;
    // (A file with row blocks has no row index: its module follows the
    // block index, and code that the C++ core does not have cannot be
    // damaged alike.)
    unsigned kind = inactive_ega ? 6 : blocks && r.chance(50) ? 7 : tall && r.chance(50) ? 2 : r.below(7);
    if (kind == 2 && blocks) kind = 7;
    name += fmt::format("_damage{}", kind);
    const u16 value = r.word(), high = r.word();
    const unsigned choice = inactive_ega ? 0 : r.below(3);
    const u16 small = static_cast<u16>(1 + r.below(40));
    const u16 piece_rows = screen.stored_rows();
    const u16 entries = static_cast<u16>(blocks ? (piece_rows - 1) / screen.rows + 2 : 0);
    return [=](sim::Machine& m) {
        const u32 seg = sim::linear_address(m.viewer_segment(), 0);
        const u32 header = seg + viewer::HEADER_OFFSET;
        auto header16 = [&](std::size_t field, u16 v) { m.memory().set16(header + static_cast<u32>(field), v); };
        switch (kind) {
        case 0:  // a page count beyond the file; one short of it would have DOS give the image's memory away
            m.memory().set16(seg + STATE_FIELD(image_pages),
                             static_cast<u16>(m.memory().get16(seg + STATE_FIELD(image_pages)) + small));
            break;
        case 1: {  // a block whose palette length runs anywhere, without a font (whose
                   // patterns would be read from wherever it ended, the stack among it)
            if (choice == 0)  // and an image of 64 KB or more, where a pointer beyond stops
                m.memory().set16(seg + STATE_FIELD(image_pages),
                                 static_cast<u16>(m.memory().get16(seg + STATE_FIELD(image_pages)) + 128));
            m.memory().set16(seg + viewer::BLOCK_OFFSET, viewer::BLOCK_MARKER);
            m.memory().set16(seg + viewer::BLOCK_OFFSET + 2, value);
            // (Not over the 8086 viewer's module: code that the C++ core
            // does not have cannot be damaged alike.)
            const u32 font_size_at = viewer::BLOCK_OFFSET + 4u + value;
            const u32 module = u32{m.memory().get16(header + offsetof(viewer::ScreenHeader, module_paragraph))} * 16;
            if (font_size_at < viewer::SEGMENT_BYTES - 1 && (module == 0 || font_size_at + 2 <= module))
                m.memory().set16(seg + font_size_at, 0);
            break;
        }
        case 2:  // a row index that points anywhere, or rows beyond the data
            // (An extended file's rows stay: the piece would then read as tall.)
            if (tall) {
                const u32 index = m.memory().get16(header + offsetof(viewer::ScreenHeader, index_offset)) |
                                  u32{m.memory().get16(header + offsetof(viewer::ScreenHeader, index_offset) + 2)} << 16;
                if (choice == 0) {
                    header16(offsetof(viewer::ScreenHeader, index_offset), value);
                    header16(offsetof(viewer::ScreenHeader, index_offset) + 2, high & 7);
                } else {
                    for (u32 row = 1; row < piece_rows && row <= small; ++row) {
                        m.memory().set16(seg + index + 4 * row, value);
                        m.memory().set16(seg + index + 4 * row + 2, choice == 1 ? u16{0} : high);
                    }
                }
            } else if (!extended) {
                header16(offsetof(viewer::ScreenHeader, rows), static_cast<u16>(choice == 0 ? small : value));
            }
            break;
        case 3:  // the environment without its end within the segment
            m.dos().replace_environment({0xE000, 0x1000});
            m.memory().fill(sim::linear_address(0xE000, 0), 0x10000, static_cast<u8>(value | 1));
            break;
        case 4: {  // a command tail that fills the PSP without its CR: a key list, zeros of
                   // a time, a mix
            const char* fills[] = {"/KYN ", "/T000", "/K/TY5"};
            const std::string fill = fills[choice];
            for (u32 at = 0x81; at < 0x100; ++at)
                m.memory().set(sim::linear_address(m.start().psp, static_cast<u16>(at)),
                               static_cast<u8>(fill[(at - 0x81) % fill.size()]));
            break;
        }
        case 5:  // rows of any length
            if (!tall)
                header16(offsetof(viewer::ScreenHeader, row_bytes),
                         choice == 0 ? value : choice == 1 ? static_cast<u16>(value & 0x3FFF) : u16{0});
            break;
        case 7:  // row blocks: their places in the work area, their stamp, an index entry, a block's codes
            damage_row_blocks(m, choice, value, high, small, entries);
            break;
        default: {  // the BIOS data of an odd PC: a rows byte, a mode, a character height
            const u32 bios = sim::linear_address(0x40, 0);
            if (choice == 0) m.memory().set(bios + 0x84, static_cast<u8>(1 + value % 60));
            else if (choice == 1) m.memory().set(bios + 0x49, static_cast<u8>(value));
            else m.memory().set(bios + 0x85, static_cast<u8>(33 + value % 200));
            break;
        }
        }
    };
}

}  // namespace

std::vector<Scenario> random_scenarios(u32 seed, std::size_t count) {
    Random r(seed);
    std::vector<Scenario> scenarios;
    while (scenarios.size() < count) {
        Scenario s;
        s.screen = random_screen(r);
        std::vector<u8> file;
        try {
            file = writer::build_screen_file(s.screen);
        } catch (const std::invalid_argument&) {
            continue;  // a screen that the writer refuses, and so no viewer meets
        }
        try {
            s.config = random_machine(r, file);
            sim::Machine check(s.config);
        } catch (const std::invalid_argument&) {
            continue;  // a knob that this preset's hardware cannot have
        }
        s.name = fmt::format("random_{}_{}", seed, scenarios.size());
        const std::string list = r.chance(40) ? random_key_list(r) : "";
        s.tail = random_tail(r, list);
        s.prepare = random_damage(r, s.screen, s.config, s.name);
        s.keys = random_keys(r, list);
        // A Ctrl-C typed while the screen is drawn, which the tick loop reads.
        if (r.chance(2)) s.keys = "{tick 0}{ctrl-c}" + s.keys;
        else if (r.chance(2)) s.keys = "{tick 0}{esc}" + s.keys;
        // A piece whose row index is damaged is scrolled.
        if (s.name.find("_damage2") != std::string::npos) s.keys = "{down}{pgdn}{end}" + s.keys;
        if (s.screen.rows == 229) s.name += "_far";
        if (s.screen.extension && s.screen.extension->play) s.name += "_played";
        if (s.screen.extension && (file[writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, ext_flags)] &
                                   viewer::EXT_STREAMED))
            s.name += "_streamed";
        if (r.chance(10)) s.program_path = "C:\\DIRECTORY\\AVERYLONGNAMEOFAFILE.EXE";
        scenarios.push_back(std::move(s));
    }
    return scenarios;
}

namespace {

// 80 x 25 text of varied cells on a VGA, ended by a key.
Scenario rare(const char* name, const char* preset = "vga") {
    Random r(1);
    Scenario s;
    s.name = std::string("rare_") + name;
    s.config.video = sim::video_preset(preset);
    s.config.tick_budget = 3000;
    s.screen.rows_data = random_rows(r, 4000);
    s.keys = "{enter}";
    return s;
}

void poke_bios(Scenario& s, u16 offset, u8 value) {
    s.prepare = [offset, value](sim::Machine& m) { m.memory().set(sim::linear_address(0x40, offset), value); };
}

void tall_piece(Scenario& s, u16 piece_rows) {
    Random r(2);
    s.screen.extension = writer::Extension{false, piece_rows};
    s.screen.rows_data = random_rows(r, std::size_t{piece_rows} * 160);
}

// Rows 1-3 of the index changed to `at`.
void damage_index(Scenario& s, u32 at) {
    s.prepare = [at](sim::Machine& m) {
        const u32 seg = sim::linear_address(m.viewer_segment(), 0);
        const u32 header = seg + viewer::HEADER_OFFSET + offsetof(viewer::ScreenHeader, index_offset);
        const u32 index = m.memory().get16(header) | u32{m.memory().get16(header + 2)} << 16;
        for (u32 row = 1; row <= 3; ++row) {
            m.memory().set16(seg + index + 4 * row, static_cast<u16>(at));
            m.memory().set16(seg + index + 4 * row + 2, static_cast<u16>(at >> 16));
        }
    };
}

// A piece of 80 x `piece_rows` whose rows after the first screen are in row
// blocks (in memory up to a few hundred rows of these), changed as it lies
// in memory, then scrolled.
using MemoryChange = std::function<void(sim::Machine&, u32 seg, u32 header, u32 index)>;

Scenario row_blocks_rare(const char* name, const char* keys, MemoryChange change, u16 piece_rows = 60) {
    Scenario s = rare(name);
    tall_piece(s, piece_rows);
    s.screen.extension->row_blocks = true;
    s.keys = keys;
    s.prepare = [change](sim::Machine& m) {
        const u32 seg = sim::linear_address(m.viewer_segment(), 0);
        const u32 header = seg + viewer::HEADER_OFFSET;
        change(m, seg, header, seg + get32(m, header + offsetof(viewer::ScreenHeader, index_offset)));
    };
    return s;
}

MemoryChange header_word(std::size_t field, u16 value) {
    return [field, value](sim::Machine& m, u32, u32 header, u32) { m.memory().set16(header + static_cast<u32>(field), value); };
}

void set32(sim::Machine& m, u32 at, u32 value) {
    m.memory().set16(at, static_cast<u16>(value));
    m.memory().set16(at + 2, static_cast<u16>(value >> 16));
}

// Index entries 1 and 2, the first block's start and end, from what they were.
MemoryChange block_entries(std::function<std::pair<u32, u32>(u32 start, u32 end)> change) {
    return [change](sim::Machine& m, u32, u32, u32 index) {
        const auto [start, end] = change(get32(m, index + 4), get32(m, index + 8));
        set32(m, index + 4, start);
        set32(m, index + 8, end);
    };
}

// Block 1 stored as its stamp and these codes (of even length).
MemoryChange block_codes(std::vector<u8> codes) {
    return [codes](sim::Machine& m, u32 seg, u32 header, u32 index) {
        const u32 block = get32(m, index + 4);
        const u32 at = seg + block - static_cast<u32>(writer::SEGMENT_FILE_OFFSET);
        set32(m, at, get32(m, header + offsetof(viewer::ScreenHeader, block_stamp)));
        for (std::size_t i = 0; i < codes.size(); ++i) m.memory().set(at + 4 + static_cast<u32>(i), codes[i]);
        set32(m, index + 8, block + 4 + static_cast<u32>(codes.size()));
    };
}

void graphics(Scenario& s, u8 type, u8 mode, u16 columns, u16 rows, u16 row_bytes) {
    s.screen.screen_type = type;
    s.screen.screen_mode = mode;
    s.screen.columns = columns;
    s.screen.rows = rows;
    s.screen.row_bytes = row_bytes;
}

void fill_tail(Scenario& s, const std::string& fill) {
    s.prepare = [fill](sim::Machine& m) {
        for (u32 at = 0x81; at < 0x100; ++at)
            m.memory().set(sim::linear_address(m.start().psp, static_cast<u16>(at)),
                           static_cast<u8>(fill[(at - 0x81) % fill.size()]));
    };
}

// Files with row blocks that a fault makes, one for each way a window's
// blocks cannot be had: the window stays.
std::vector<Scenario> row_blocks_rare_scenarios() {
    using H = viewer::ScreenHeader;
    const char* page = "{pgdn}{enter}";
    std::vector<Scenario> all = {
        // The work area's places: the rows (25 x row bytes 4,096, or 1,300
        // and one row more) pass 64 KB, the cache over the rows or past
        // 64 KB, the buffer over the cache or past the work area.
        row_blocks_rare("blocks_rows_past_64k", page, header_word(offsetof(H, row_bytes), 0x1000)),
        row_blocks_rare("blocks_rows_and_one_past_64k", page, header_word(offsetof(H, row_bytes), 1300)),
        row_blocks_rare("blocks_cache_over_the_rows", page, header_word(offsetof(H, cache_offset), 100)),
        row_blocks_rare("blocks_cache_past_64k", page, header_word(offsetof(H, cache_offset), 0xFF00)),
        row_blocks_rare("blocks_buffer_over_the_cache", page, header_word(offsetof(H, buffer_offset), 100)),
        row_blocks_rare("blocks_buffer_past_the_work_area", page, header_word(offsetof(H, buffer_offset), 40000)),
        row_blocks_rare("blocks_rows_of_no_bytes", page, header_word(offsetof(H, row_bytes), 0)),
        // The kept first screen over the cache or past 64 KB, the buffer
        // over it.
        row_blocks_rare("blocks_first_screen_over_the_cache", page, header_word(offsetof(H, first_screen_offset), 100)),
        row_blocks_rare("blocks_first_screen_past_64k", page, header_word(offsetof(H, first_screen_offset), 0xFF00)),
        row_blocks_rare("blocks_buffer_over_the_first_screen", page,
                        [](sim::Machine& m, u32, u32 header, u32) {
                            const u32 at = header + offsetof(H, first_screen_offset);
                            m.memory().set16(header + offsetof(H, buffer_offset),
                                             static_cast<u16>(m.memory().get16(at) + 100));
                        }),
        // A window past the piece, from a top row that the file left.
        row_blocks_rare("blocks_top_row_past_the_piece", "{up}{enter}", header_word(offsetof(H, top_row), 160)),
        // The stamp's high word differs: every block is another file's.
        row_blocks_rare("blocks_stamp_high_word", page, [](sim::Machine& m, u32, u32 header, u32) {
            const u32 at = header + offsetof(H, block_stamp) + 2;
            m.memory().set16(at, static_cast<u16>(m.memory().get16(at) ^ 1));
        }),
        // The first screen's entry before the data.
        row_blocks_rare("blocks_first_screen_entry_in_the_mz_header", "{pgdn}{up}{enter}",
                        [](sim::Machine& m, u32, u32, u32 index) { set32(m, index, 0x10); }),
        row_blocks_rare("blocks_first_screen_entry_ffffffff", "{pgdn}{up}{enter}",
                        [](sim::Machine& m, u32, u32, u32 index) { set32(m, index, 0xFFFFFFFF); }),
        // Block 1's entries: FFFFFFFFh, the end before the start, an odd or too short
        // length, the start in the MZ header or past the image.
        row_blocks_rare("blocks_entry_ffffffff", page, block_entries([](u32, u32 end) {
                            return std::pair{0xFFFFFFFFu, end};
                        })),
        row_blocks_rare("blocks_end_ffffffff", page, block_entries([](u32 start, u32) {
                            return std::pair{start, 0xFFFFFFFFu};
                        })),
        row_blocks_rare("blocks_end_before_start", page,
                        block_entries([](u32 start, u32 end) { return std::pair{end, start}; })),
        row_blocks_rare("blocks_length_odd", page,
                        block_entries([](u32 start, u32 end) { return std::pair{start, end + 1}; })),
        row_blocks_rare("blocks_length_2", page,
                        block_entries([](u32 start, u32) { return std::pair{start, start + 2}; })),
        row_blocks_rare("blocks_start_in_the_mz_header", page,
                        block_entries([](u32, u32) { return std::pair{0x10u, 0x10u + 100}; })),
        row_blocks_rare("blocks_start_past_the_image", page,
                        block_entries([](u32, u32) { return std::pair{0x80000u, 0x80000u + 100}; })),
        // Codes that go wrong, each in one way.
        row_blocks_rare("blocks_codes_none", page, block_codes({})),
        row_blocks_rare("blocks_codes_literals_past_the_block", page, block_codes({0x70, 0xFF, 0xA0, 0x0F})),
        row_blocks_rare("blocks_codes_literals_past_the_codes", page, block_codes({0x50, 1, 2, 3})),
        row_blocks_rare("blocks_codes_literal_word_cut", page, block_codes({0x70, 0xFF})),
        row_blocks_rare("blocks_codes_literal_length_missing", page, block_codes({0xB0, 'A', 'B', 'C', 0x00, 0x70})),
        row_blocks_rare("blocks_codes_offset_missing", page, block_codes({0x10, 0x41})),
        row_blocks_rare("blocks_codes_word_offset_cut", page, block_codes({0x20, 0x41, 0x42, 0x05})),
        row_blocks_rare("blocks_codes_offset_zero", page, block_codes({0x10, 0x41, 0x00, 0x00})),
        row_blocks_rare("blocks_codes_offset_before_the_block", page, block_codes({0x90, 0x41, 0x05, 0x00})),
        row_blocks_rare("blocks_codes_match_past_the_block", page,
                        block_codes({0xAF, 'A', 'B', 0x00, 0xFF, 0xFF, 0x0F, 0x00})),
        row_blocks_rare("blocks_codes_match_word_cut", page, block_codes({0xBF, 'A', 'B', 'C', 0x00, 0xFF})),
        row_blocks_rare("blocks_codes_match_length_passes_64k", page,
                        block_codes({0xBF, 'A', 'B', 'C', 0x00, 0xFF, 0xEE, 0xFF})),
    };
    // A streamed file whose path the environment does not give.
    Scenario s = row_blocks_rare("blocks_streamed_environment_without_end", page,
                                 [](sim::Machine& m, u32, u32, u32) {
                                     m.dos().replace_environment({0xE000, 0x1000});
                                     m.memory().fill(sim::linear_address(0xE000, 0), 0x10000, 0x41);
                                 },
                                 600);
    all.push_back(s);
    return all;
}

}  // namespace

// A played file (the typed stream, its block in memory) whose block 1 is
// changed as it lies in memory, ended by a key once the playback is over.
Scenario played_rare(const char* name, MemoryChange change) {
    Scenario s = rare(name);
    s.screen = played_screen(typed_stream());
    s.keys = "{tick 40}{enter}{enter}";
    s.prepare = [change](sim::Machine& m) {
        const u32 seg = sim::linear_address(m.viewer_segment(), 0);
        const u32 header = seg + viewer::HEADER_OFFSET;
        change(m, seg, header, seg + get32(m, header + offsetof(viewer::ScreenHeader, index_offset)));
    };
    return s;
}

// Block 1 stored as its stamp, the size word and the codes of these steps;
// the size `size_more` bytes more than they are.
MemoryChange stream_steps(std::vector<u8> steps, u16 size_more = 0) {
    return [steps, size_more](sim::Machine& m, u32 seg, u32 header, u32 index) {
        const std::vector<u8> codes = writer::compress_block(steps);
        const u32 block = get32(m, index + 4);
        const u32 at = seg + block - static_cast<u32>(writer::SEGMENT_FILE_OFFSET);
        set32(m, at, get32(m, header + offsetof(viewer::ScreenHeader, block_stamp)));
        m.memory().set16(at + 4, static_cast<u16>(steps.size() + size_more));
        for (std::size_t i = 0; i < codes.size(); ++i) m.memory().set(at + 6 + static_cast<u32>(i), codes[i]);
        m.memory().set(at + 6 + static_cast<u32>(codes.size()), 0);
        set32(m, index + 8, block + 6 + static_cast<u32>((codes.size() + 1) & ~std::size_t{1}));
    };
}

// Played files whose stream goes wrong in each way a step can, or whose
// header places the cache and buffer where they do not fit: the last frame
// shows at once.
std::vector<Scenario> played_rare_scenarios() {
    using H = viewer::ScreenHeader;
    return {
        played_rare("played_count_byte_missing", stream_steps({0x40})),
        played_rare("played_count_word_cut", stream_steps({0x40, 0x00})),
        played_rare("played_count_word_high_byte_cut", stream_steps({0x40, 0x00, 0x05})),
        played_rare("played_count_word", stream_steps({0x40, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x1E, 'w', 'o', 'r',
                                                       'd', 's', 0xC0})),
        played_rare("played_count_word_zero", stream_steps({0x40, 0x00, 0x00, 0x00})),
        played_rare("played_wait_missing", stream_steps({0x41})),
        played_rare("played_wait_of_5_bytes", stream_steps({0x41, 0x80, 0x80, 0x80, 0x80, 0x01, 0, 0, 7, 'x', 0xC0})),
        played_rare("played_wait_past_5_bytes", stream_steps({0x41, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00})),
        played_rare("played_row_missing", stream_steps({0x41, 0x00})),
        played_rare("played_column_missing", stream_steps({0x41, 0x00, 0x00})),
        played_rare("played_colour_missing", stream_steps({0x41, 0x00, 0x00, 0x00})),
        played_rare("played_characters_missing", stream_steps({0x41, 0x00, 0x00, 0x00, 0x07})),
        played_rare("played_row_below_the_display", stream_steps({0x41, 0x00, 25, 0, 7, 'x', 0xC0})),
        played_rare("played_run_past_its_row", stream_steps({0x42, 0x00, 0, 79, 7, 'a', 'b', 0xC0})),
        played_rare("played_scroll_that_goes_on", stream_steps({0xA1, 0x00, 0xC0})),
        played_rare("played_clear_of_two", stream_steps({0xC2, 0x00, 0xC0})),
        played_rare("played_scroll_past_the_rows", stream_steps({0x80, 26, 0x00, 0xC0})),
        played_rare("played_bytes_after_the_end", stream_steps({0xC0, 0x00})),
        played_rare("played_codes_short_of_the_size", stream_steps({0x41, 0x00, 0, 0, 7, 'x', 0xC0}, 10)),
        played_rare("played_block_shorter_than_its_head", block_entries([](u32 start, u32) {
                        return std::pair{start, start + 4};
                    })),
        played_rare("played_cache_over_the_rows", header_word(offsetof(H, cache_offset), 100)),
        played_rare("played_cache_past_64k", header_word(offsetof(H, cache_offset), 0xF000)),
        played_rare("played_buffer_over_the_cache", header_word(offsetof(H, buffer_offset), 0x5000)),
        played_rare("played_buffer_past_the_work_area", header_word(offsetof(H, buffer_offset), 40000)),
    };
}

std::vector<Scenario> rare_scenarios() {
    std::vector<Scenario> all;
    Random r(3);
    {  // an entry mode above 3 and not 7, the geometry in place: the mode is set
        Scenario s = rare("entry_mode_10h", "ega");
        poke_bios(s, 0x49, 0x10);
        all.push_back(s);
    }
    {
        Scenario s = rare("vbe_mode_unsupported", "svga");
        s.config.video.vbe.mode(0x10A).supported = false;
        s.screen.columns = s.screen.row_bytes = 132;
        s.screen.rows = 43;
        s.screen.vesa_mode = 0x10A;
        s.screen.rows_data = random_rows(r, 132u * 43 * 2);
        all.push_back(s);
    }
    {
        Scenario s = rare("far_data");
        s.screen = far_data_screen(r);
        all.push_back(s);
    }
    {
        Scenario s = rare("inactive_ega_with_rows", "ega");
        s.config.video.ega_inactive = true;
        s.config.video.entry.mode = 7;
        poke_bios(s, 0x84, 24);
        all.push_back(s);
    }
    for (const char* key : {"{ctrl-c}", "{esc}"}) {
        Scenario s = rare(key[1] == 'c' ? "tick_ctrl_c" : "tick_esc");
        s.tail = " /T5";
        s.keys = std::string("{tick 0}") + key;
        all.push_back(s);
    }
    {  // a found name without its zero, behind it a tail without one either
        Scenario s = rare("name_unterminated");
        s.config.dos.found_name_unterminated = true;
        s.tail = " /T0" + std::string(100, 'x');
        all.push_back(s);
    }
    for (const char* fill : {"/KYN ", "/T000", "/K/TY5"}) {
        Scenario s = rare(fill[1] == 'K' && fill[2] == 'Y' ? "tail_list_without_cr" : fill[1] == 'T' ? "tail_zeros_without_cr" : "tail_mixed_without_cr");
        fill_tail(s, fill);
        s.keys = "x{enter}{ctrl-c}";
        all.push_back(s);
    }
    {  // rows of the last bank past the WorkArea's end
        Scenario s = rare("hercules_rows_past_the_work_area", "hercules");
        graphics(s, viewer::SCREEN_HERCULES, 7, 90, 5, 13000);
        s.screen.rows_data.assign(5u * 13000, 0x55);
        all.push_back(s);
    }
    {
        Scenario s = rare("text_rows_of_no_bytes");
        s.prepare = [](sim::Machine& m) {
            m.memory().set16(sim::linear_address(m.viewer_segment(), viewer::HEADER_OFFSET) +
                                 offsetof(viewer::ScreenHeader, row_bytes),
                             0);
        };
        all.push_back(s);
    }
    for (const u32 at : {0x00000FFFu, 0x0005FFF0u}) {  // a window whose codes lie past the data's end
        Scenario s = rare(at >> 16 ? "index_far_past_the_data" : "index_past_the_data");
        tall_piece(s, 60);
        damage_index(s, at > 0xFFFF ? at : 0xFFF0);
        s.keys = "{down}{pgdn}{end}{enter}";
        all.push_back(s);
    }
    {  // the index itself past the data: the window stays
        Scenario s = rare("index_outside_the_image");
        tall_piece(s, 60);
        s.prepare = [](sim::Machine& m) {
            m.memory().set16(sim::linear_address(m.viewer_segment(), viewer::HEADER_OFFSET) +
                                 offsetof(viewer::ScreenHeader, index_offset) + 2,
                             0x0005);
        };
        s.keys = "{down}{enter}";
        all.push_back(s);
    }
    {  // vitrine's signature with another version: a plain file, whose rows do not scroll
        Scenario s = rare("extension_of_another_version");
        tall_piece(s, 60);
        s.prepare = [](sim::Machine& m) {
            m.memory().set(sim::linear_address(m.viewer_segment(), viewer::HEADER_OFFSET) +
                               offsetof(viewer::ScreenHeader, ext_version),
                           viewer::EXT_VERSION + 1);
        };
        s.keys = "{down}{enter}";
        all.push_back(s);
    }
    {  // an image of 64 KB or more and a block whose palette length runs past it
        Scenario s = rare("block_past_a_64k_image");
        s.prepare = [](sim::Machine& m) {
            const u32 seg = sim::linear_address(m.viewer_segment(), 0);
            m.memory().set16(seg + STATE_FIELD(image_pages),
                             static_cast<u16>(m.memory().get16(seg + STATE_FIELD(image_pages)) + 128));
            m.memory().set16(seg + viewer::BLOCK_OFFSET, viewer::BLOCK_MARKER);
            m.memory().set16(seg + viewer::BLOCK_OFFSET + 2, 0xFFF0);
        };
        all.push_back(s);
    }
    {  // a BIOS character height beyond the 32 lines of a font slot
        Scenario s = rare("character_height_40");
        writer::FontSets fonts;
        fonts.height = 16;
        fonts.set0 = random_rows(r, 256u * 16);
        s.screen.block = writer::FontPaletteBlock{writer::PaletteImage{}, fonts};
        poke_bios(s, 0x85, 40);
        all.push_back(s);
    }
    {  // a CGA screen whose mode is the entry mode: no mode set
        Scenario s = rare("cga_screen_in_the_entry_mode", "cga");
        graphics(s, viewer::SCREEN_CGA, 3, 40, 200, 80);
        s.screen.rows_data = random_rows(r, 200u * 80);
        all.push_back(s);
    }
    {  // the environment without its end within its segment, then a message
        Scenario s = rare("environment_without_end");
        s.tail = " /T0";
        s.prepare = [](sim::Machine& m) {
            m.dos().replace_environment({0xE000, 0x1000});
            m.memory().fill(sim::linear_address(0xE000, 0), 0x10000, 0x41);
        };
        all.push_back(s);
    }
    {
        Scenario s = rare("key_above_z");
        s.tail = " /KY";
        s.keys = "~|y";
        all.push_back(s);
    }
    for (Scenario& s : row_blocks_rare_scenarios()) all.push_back(std::move(s));
    for (Scenario& s : played_rare_scenarios()) all.push_back(std::move(s));
    return all;
}

}  // namespace testing_support
