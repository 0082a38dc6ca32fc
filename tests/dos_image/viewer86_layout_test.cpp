// The 8086 viewer reaches the record and the header at the offsets that the
// C++ core declares (record/viewer_state.h, record/screen_header.h), and
// every constant that both builds name has one value.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/dos86/viewer86.h"
#include "record/screen_header.h"
#include "record/sizes.h"
#include "record/viewer_state.h"

namespace {

u32 constant(std::string_view name) {
    for (const viewer86::Viewer86Constant& c : viewer86::viewer86_constants())
        if (c.name == name) return c.value;
    ADD_FAILURE() << "the assembly has no " << name;
    return 0;
}

#define STATE(name) {#name, STATE_FIELD(name)}
#define HEADER(name) {"hd_" #name, static_cast<u16>(viewer::HEADER_OFFSET + offsetof(viewer::ScreenHeader, name))}

TEST(Viewer86Layout, EveryFieldWhereTheCoreHasIt) {
    const struct {
        std::string_view name;
        u16 offset;
    } fields[] = {
        STATE(image_pages), STATE(entry_mode), STATE(cur_columns), STATE(cur_rows), STATE(crtc_port),
        STATE(status_port), STATE(mode_control), STATE(entry_colour_select), STATE(char_height), STATE(ega_info),
        STATE(entry_cursor_shape), STATE(vga_alpha_mode), STATE(ega_rows), STATE(vga_present),
        STATE(entry_char_map), STATE(entry_palette7), STATE(entry_misc_output), STATE(leave_screen), STATE(no_wait),
        STATE(key_list), STATE(saved_break), STATE(work_seg), STATE(video_seg), STATE(data_ptr),
        STATE(screen_palette_ptr), STATE(screen_palette_len), STATE(saved_palette_seg), STATE(screen_font_ptr),
        STATE(font_set_size), STATE(saved_font_seg), STATE(font_pair), STATE(tool_mode), STATE(entry_rows),
        STATE(entry_columns), STATE(entry_mode_call), STATE(entry_char_height), STATE(wanted_mode_copy),
        STATE(psp_seg), STATE(retrace_mask), STATE(timer_ticks), STATE(elapsed_ticks), STATE(digit_weight),
        STATE(digit_slots), STATE(exit_code), STATE(wanted_key), STATE(mode_changed), STATE(ext_key_letters),
        STATE(hercules_crtc_table), STATE(vbe_signature), STATE(font_plane_open), STATE(font_plane_close_colour),
        STATE(font_plane_close_mono), STATE(msg_timer_range), STATE(msg_requires), STATE(size_template),
        STATE(msg_colour), STATE(msg_monochrome), STATE(msg_resolution), STATE(mode_digits), STATE(msg_mono_adapter),
        STATE(msg_colour_adapter), STATE(msg_no_memory),
        HEADER(screen_type), HEADER(screen_mode), HEADER(colour_select), HEADER(columns), HEADER(rows),
        HEADER(row_bytes), HEADER(is_colour), HEADER(mode_call), HEADER(vesa_mode), HEADER(ext_signature),
        HEADER(ext_version), HEADER(ext_flags), HEADER(piece_rows), HEADER(index_offset), HEADER(module_paragraph),
        HEADER(top_row), HEADER(entry_blink),
    };
    for (const auto& field : fields) EXPECT_EQ(constant(field.name), field.offset) << field.name;
    EXPECT_EQ(constant("header"), viewer::HEADER_OFFSET);
    EXPECT_EQ(constant("BLOCK_OFFSET"), viewer::BLOCK_OFFSET);
    EXPECT_EQ(constant("STATE_OFFSET") + constant("STATE_SIZE"), viewer::STATE_OFFSET + sizeof(viewer::ViewerState));
    EXPECT_EQ(constant("WORK_AREA_SIZE"), viewer::WORK_AREA_SIZE);
    EXPECT_EQ(constant("WORK_BLOCK_PARAGRAPHS"), viewer::WORK_BLOCK_PARAGRAPHS);
}

// The core's constants, `constexpr T NAME = 0x1B;`, by name: their values
// as written in its sources.
std::map<std::string, std::string> core_constants() {
    const std::regex definition(R"(constexpr\s+\w+\s+([A-Z][A-Z0-9_]*)\s*=\s*([^;]+);)");
    std::map<std::string, std::string> found;
    for (const char* folder : {"record", "exit", "adapter", "screen", "modes", "run"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VITRINE_SOURCE_DIR) + "/" + folder)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator m(source.begin(), source.end(), definition), end; m != end; ++m)
                found[(*m)[1]] = (*m)[2];
        }
    return found;
}

// A name that both builds give a constant of has one value in both: a fact
// that the assembly restates beside its routine is held to the core's.
TEST(Viewer86Layout, EveryConstantOfBothBuildsHasOneValue) {
    // The mode-control index also keeps the palette driving the display
    // (bit 5), which the core's primitive adds where it writes the index.
    const std::map<std::string, u32> different_by_design = {{"ATTRIBUTE_MODE_CONTROL", 0x30}};
    const std::map<std::string, std::string> core = core_constants();
    const std::regex literal(R"(0x[0-9A-Fa-f]+|[0-9]+)");
    std::size_t shared = 0;
    for (const viewer86::Viewer86Constant& c : viewer86::viewer86_constants()) {
        const auto in_core = core.find(std::string(c.name));
        if (in_core == core.end()) continue;
        ++shared;
        const std::string& text = in_core->second;
        const auto design = different_by_design.find(in_core->first);
        if (design != different_by_design.end()) {
            EXPECT_EQ(c.value, design->second) << c.name;
            continue;
        }
        // A value made of other constants (SEGMENT_FILE_OFFSET) reaches the
        // assembly through layout.inc, made from the core's headers.
        if (!std::regex_match(text, literal)) continue;
        EXPECT_EQ(c.value, std::stoul(text, nullptr, 0)) << c.name << ": the core has " << text;
    }
    EXPECT_GT(shared, 100u) << "the constants of both builds were not found";
}

}  // namespace
