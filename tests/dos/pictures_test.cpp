// What DOSBox's monitor shows of the bundled examples while the viewer waits,
// against vitrine's picture of the same run on the matching preset: every
// pixel equal, or different in one of the ways DOSBox is known to differ,
// each counted and explained:
//
// - 8-dot cells: DOSBox draws every text cell 8 dots wide except on vgaonly,
//   so the ninth column of vitrine's 9-dot cells is left out;
// - doubled lines: DOSBox's CGA draws each of its 200 lines twice;
// - 16-bit colour: DOSBox's VGA text goes through RGB565, so colours compare
//   in 5, 6 and 5 bits there;
// - blinking: the screenshot falls in either phase of blinking text, so a
//   blinking cell may show its background where vitrine draws its character;
// - brown: DOSBox's EGA shows colour 6 of a 350-line picture (palette value
//   14h) as dark yellow, AAAA00, where IBM's Enhanced Color Display shows
//   brown, AA5500;
// - underline: DOSBox's Hercules card underlines foreground 1 on background
//   0 only; IBM's MDA underlines it on every background.
#include <gtest/gtest.h>

#include <png.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dosbox.h"
#include "files/whole_file.h"
#include "import/to_screen.h"
#include "render/colours.h"
#include "render/render.h"
#include "sim/screen_file_run.h"
#include "sim/video/rom_fonts.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;
using render::Image;
using render::Rgb;

constexpr u16 KEY_ENTER = 0x1C0D;
// The Hercules card is the slowest to set up: about two seconds of DOSBox's
// time. The key comes a second after the screenshot.
constexpr unsigned SCREENSHOT_AT_MS = 3000;
constexpr u16 KEY_TICK = 73;

struct PictureCase {
    const char* name;
    const char* example;
    const char* machine;  // DOSBox's
    const char* preset;   // vitrine's
};

std::string case_name(const testing::TestParamInfo<PictureCase>& info) { return info.param.name; }

Image decode_png(const std::vector<u8>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error("DOSBox's screenshot is no PNG");
    image.format = PNG_FORMAT_RGB;
    Image out(image.width, image.height);
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr))
        throw std::runtime_error("DOSBox's screenshot cannot be read");
    return out;
}

struct Ours {
    sim::Snapshot shown;
    Image picture;
};

Ours vitrine_picture(const std::vector<u8>& file, const char* preset) {
    sim::ScreenFileRun run;
    run.file = file;
    run.machine.video = sim::video_preset(preset);
    run.keys = {{sim::ENTER_KEY, std::nullopt}};
    sim::RunShown shown = sim::run_screen_file(run);
    if (!shown.waiting) throw std::runtime_error("the viewer did not wait");
    const sim::Snapshot& s = *shown.waiting;
    render::RenderOptions options;
    if (s.font_block0.empty() && s.kind == sim::ScreenKind::text) options.rom_font = sim::rom_font(s.char_height);
    return {s, render::render_image(s, options)};
}

// The picture as DOSBox draws its size: 8-dot cells, doubled lines.
Image as_dosbox_sizes_it(const Ours& ours, unsigned width, unsigned height) {
    const Image& p = ours.picture;
    const bool drop_ninth = ours.shown.kind == sim::ScreenKind::text && ours.shown.char_width == 9 &&
                            width == p.width / 9 * 8;
    const unsigned new_width = drop_ninth ? p.width / 9 * 8 : p.width;
    const unsigned repeat = height == 2 * p.height ? 2 : 1;
    Image out(new_width, p.height * repeat);
    for (unsigned y = 0; y < out.height; ++y)
        for (unsigned x = 0, from = 0; from < p.width; ++from)
            if (!drop_ninth || from % 9 != 8) out.set(x++, y, p.at(from, y / repeat));
    return out;
}

bool same_in_565(Rgb a, Rgb b) { return a.r >> 3 == b.r >> 3 && a.g >> 2 == b.g >> 2 && a.b >> 3 == b.b >> 3; }

struct Tally {
    unsigned equal = 0, explained = 0;
    std::vector<std::string> unexplained;
};

class Comparison {
public:
    Comparison(const Ours& ours, const char* machine, unsigned width) : ours_(ours), machine_(machine) {
        const sim::Snapshot& s = ours.shown;
        cell_width_ = s.kind == sim::ScreenKind::text ? width / s.columns : 0;
    }

    // Whether a pixel that differs differs in one of DOSBox's known ways.
    bool explained(unsigned x, unsigned y, unsigned line_repeat, Rgb dosbox, Rgb ours) const {
        if (same_colour(dosbox, ours)) return true;
        return cell_width_ && (blinking_background(x, y / line_repeat, dosbox) || underline_on_colour(x, y, dosbox));
    }

private:
    // The colour as DOSBox's monitor would show it: through RGB565, or dark
    // yellow for brown.
    bool same_colour(Rgb dosbox, Rgb ours) const {
        if (machine_ == "vgaonly") return same_in_565(dosbox, ours);
        if (machine_ == "ega" && ours == Rgb{0xAA, 0x55, 0x00}) return dosbox == Rgb{0xAA, 0xAA, 0x00};
        return dosbox == ours;
    }

    u8 attribute_at(unsigned x, unsigned y) const {
        const sim::Snapshot& s = ours_.shown;
        const unsigned row = y / s.char_height, column = x / cell_width_;
        const unsigned offset = s.display_start + 2 * (row * s.columns + column) + 1;
        return s.video[offset % sim::Snapshot::VIDEO_BYTES];
    }

    bool underline_on_colour(unsigned x, unsigned y, Rgb dosbox) const {
        const sim::Snapshot& s = ours_.shown;
        const u8 attribute = attribute_at(x, y);
        const bool last_line = y % s.char_height == s.char_height - 1u;
        return machine_ == "hercules" && last_line && (attribute & 0x07) == 1 && (attribute & 0x70) != 0 &&
               same_colour(dosbox, render::cell_look(s, attribute).background);
    }

    bool blinking_background(unsigned x, unsigned y, Rgb dosbox) const {
        const render::CellLook look = render::cell_look(ours_.shown, attribute_at(x, y));
        return look.blinks && same_colour(dosbox, look.background);
    }

    const Ours& ours_;
    std::string machine_;
    unsigned cell_width_ = 0;
};

class DosboxPictures : public testing::TestWithParam<PictureCase> {};

TEST_P(DosboxPictures, EveryPixelEqualsVitrinesOrDiffersInAKnownWay) {
    const PictureCase& c = GetParam();
    const fs::path example = fs::path(VITRINE_SOURCE_DIR) / "examples" / c.example;
    const std::vector<u8> art = files::read_file(example.string());
    const std::vector<u8> file = writer::build_screen_file(import::screen_of_art(c.example, art));

    const fs::path folder = make_run_folder();
    DosboxJob job{c.machine, file, "", {{KEY_TICK, KEY_ENTER}}, SCREENSHOT_AT_MS};
    const DosboxRun run = run_in_dosbox(job, folder);
    fs::remove_all(folder);
    const Image dosbox = decode_png(run.screenshot);

    const Ours ours = vitrine_picture(file, c.preset);
    const Image sized = as_dosbox_sizes_it(ours, dosbox.width, dosbox.height);
    ASSERT_EQ(sized.width, dosbox.width);
    ASSERT_EQ(sized.height, dosbox.height);
    const unsigned repeat = dosbox.height / ours.picture.height;
    const Comparison comparison(ours, c.machine, dosbox.width);
    Tally tally;
    for (unsigned y = 0; y < dosbox.height; ++y) {
        for (unsigned x = 0; x < dosbox.width; ++x) {
            const Rgb theirs = dosbox.at(x, y), mine = sized.at(x, y);
            if (theirs == mine) ++tally.equal;
            else if (comparison.explained(x, y, repeat, theirs, mine)) ++tally.explained;
            else if (tally.unexplained.size() < 10)
                tally.unexplained.push_back(fmt::format("({}, {}): DOSBox {:02X}{:02X}{:02X}, vitrine {:02X}{:02X}{:02X}",
                                                        x, y, theirs.r, theirs.g, theirs.b, mine.r, mine.g, mine.b));
        }
    }
    std::cout << c.name << ": " << tally.equal << " pixels equal, " << tally.explained << " explained\n";
    EXPECT_TRUE(tally.unexplained.empty()) << fmt::format("{}", fmt::join(tally.unexplained, "\n"));
}

INSTANTIATE_TEST_SUITE_P(Examples, DosboxPictures,
                         testing::Values(PictureCase{"colours_ega", "colours.ans", "ega", "ega"},
                                         PictureCase{"colours_cga", "colours.ans", "cga", "cga"},
                                         PictureCase{"colours_hercules", "colours.ans", "hercules", "hercules"},
                                         PictureCase{"colours_vgaonly", "colours.ans", "vgaonly", "vga"},
                                         PictureCase{"colours_svga_s3", "colours.ans", "svga_s3", "svga-s3"},
                                         PictureCase{"form_ega", "form.bin", "ega", "ega"},
                                         PictureCase{"form_cga", "form.bin", "cga", "cga"},
                                         PictureCase{"form_hercules", "form.bin", "hercules", "hercules"},
                                         PictureCase{"form_vgaonly", "form.bin", "vgaonly", "vga"},
                                         PictureCase{"form_svga_s3", "form.bin", "svga_s3", "svga-s3"},
                                         PictureCase{"tall50_vgaonly", "tall50.ans", "vgaonly", "vga"},
                                         PictureCase{"tall50_svga_s3", "tall50.ans", "svga_s3", "svga-s3"},
                                         PictureCase{"wide132_svga_s3", "wide132.bin", "svga_s3", "svga-s3"},
                                         PictureCase{"wide132_vgaonly", "wide132.bin", "vgaonly", "svga-s3"},
                                         PictureCase{"cga_cga", "cga.png", "cga", "cga"},
                                         PictureCase{"cga_ega", "cga.png", "ega", "ega"},
                                         PictureCase{"cga_vgaonly", "cga.png", "vgaonly", "vga"},
                                         PictureCase{"cga_svga_s3", "cga.png", "svga_s3", "svga-s3"},
                                         PictureCase{"hercules_hercules", "hercules.png", "hercules", "hercules"}),
                         case_name);

}  // namespace
}  // namespace dos_tests
