// render --at and --animate: the screen of ANSI art at a moment of its
// stream, and the animated PNG whose frames are those moments. The APNG is
// read here chunk by chunk and each frame inflated with zlib, since libpng
// may not know APNG.
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "cli/moving_art.h"
#include "files/whole_file.h"
#include "import/import_art.h"
#include "pictures.h"

namespace {

using namespace cli_test;
using namespace render_cli_test;
namespace fs = std::filesystem;
using u64 = std::uint64_t;

// PNG stores its numbers with the highest byte first. Each byte is widened to u32 before the
// shift, so a first byte of 0x80 or more does not run into the sign bit of an int. The caller must
// have four readable bytes at p.
u32 big_endian(const u8* p) { return u32{p[0]} << 24 | u32{p[1]} << 16 | u32{p[2]} << 8 | p[3]; }
unsigned big_endian16(const u8* p) { return unsigned{p[0]} << 8 | p[1]; }

// One fcTL chunk together with the fdAT chunk after it. The region x, y, width, height is just
// what the file redraws, while rgb has the size of the whole picture, so frames can be compared
// with stills directly.
struct Frame {
    // The sum of the delays of the frames before this one; the file itself stores only delays.
    u64 start_ms;
    unsigned x, y, width, height;
    std::vector<u8> rgb;  // the whole picture once the frame is drawn
};

// What read_apng gathers from a file. frames_said is the count that acTL announces, kept apart
// from frames.size() so that a test can compare the two, and end_ms is the sum of the delays.
struct Apng {
    unsigned width = 0, height = 0;
    u32 frames_said = 0, plays = 0;
    std::vector<u8> still;  // the picture of a viewer without APNG
    std::vector<Frame> frames;
    u64 end_ms = 0;
};

// Palette entries of `depth` bits, filter None on every line, as RGB.
std::vector<u8> unpacked(const std::vector<u8>& zlib_data, unsigned width, unsigned height, unsigned depth,
                         const std::vector<u8>& palette) {
    // Bits rounded up to whole bytes, plus the filter byte that starts each line. 720 pixels of 4
    // bits give (2880 + 7) / 8 + 1 = 361 bytes.
    const std::size_t line = (std::size_t{width} * depth + 7) / 8 + 1;
    std::vector<u8> lines(line * height);
    // uncompress reads size as the room in the buffer and writes back the length it produced, so
    // the check after it catches data that is too short, and Z_OK rules out data that is too long.
    uLongf size = lines.size();
    EXPECT_EQ(uncompress(lines.data(), &size, zlib_data.data(), zlib_data.size()), Z_OK);
    EXPECT_EQ(size, lines.size());
    std::vector<u8> rgb;
    for (unsigned y = 0; y < height; ++y) {
        EXPECT_EQ(lines[y * line], 0) << "filter None";
        for (unsigned x = 0; x < width; ++x) {
            const std::size_t bit = std::size_t{x} * depth;
            // The leftmost pixel sits in the highest bits. At depth 4, pixel 1 has bit = 4, so it
            // is in byte 0, shifted by 8 - 4 - 4 = 0 and masked with 15. This holds for depths 1,
            // 2, 4 and 8, where no entry crosses a byte.
            const unsigned entry = (lines[y * line + 1 + bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
            // The palette is counted in bytes, three to an entry, hence the factor.
            EXPECT_LT(3 * entry, palette.size());
            rgb.insert(rgb.end(), palette.begin() + 3 * entry, palette.begin() + 3 * entry + 3);
        }
    }
    return rgb;
}

// The chunks in APNG's order, sequence numbers counted; each frame's region
// drawn over the picture before it.
Apng read_apng(const std::vector<u8>& file) {
    Apng apng;
    unsigned depth = 0;
    std::vector<u8> palette, canvas;
    // fcTL and fdAT chunks share this one counter, so a missing or swapped chunk of either kind
    // shows up as a wrong number.
    u32 sequence = 0;
    // Filled by fcTL and used by the fdAT that follows. It stays empty until the first fcTL, which
    // is how the IDAT branch knows that no frame has begun.
    std::optional<Frame> frame;
    // Copies the region line by line into the canvas and keeps a copy of the whole canvas as the
    // frame's picture. The canvas is not cleared between frames, so pixels outside the region
    // carry over from the frame before.
    auto draw = [&](const std::vector<u8>& data) {
        const std::vector<u8> part = unpacked(data, frame->width, frame->height, depth, palette);
        for (unsigned y = 0; y < frame->height; ++y)
            std::copy_n(&part[3 * std::size_t{y} * frame->width], 3 * frame->width,
                        &canvas[3 * ((std::size_t{frame->y} + y) * apng.width + frame->x)]);
        frame->rgb = canvas;
        apng.frames.push_back(*frame);
    };
    // Chunks start after the 8 bytes of the PNG signature. Each has 12 bytes besides its data:
    // length, type and checksum, so a rest shorter than that ends the loop.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const u32 length = big_endian(&file[at]);
        const std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
        const std::vector<u8> data(file.begin() + long(at) + 8, file.begin() + long(at + 8 + length));
        // The checksum covers the type and the data but not the length field, hence the start at
        // byte 4 and the 4 added to the length.
        const u32 crc = static_cast<u32>(crc32(0, &file[at + 4], length + 4));
        EXPECT_EQ(big_endian(&file[at + 8 + length]), crc) << type;
        at += 12 + length;
        if (type == "IHDR") {
            apng.width = big_endian(&data[0]), apng.height = big_endian(&data[4]), depth = data[8];
            canvas.assign(3 * std::size_t{apng.width} * apng.height, 0);
        } else if (type == "acTL") {
            EXPECT_TRUE(palette.empty()) << "acTL before PLTE";
            apng.frames_said = big_endian(&data[0]), apng.plays = big_endian(&data[4]);
        } else if (type == "PLTE") {
            palette = data;
        } else if (type == "IDAT") {
            // The data is inflated on its own, so the still picture has to be a complete zlib
            // stream in a single IDAT chunk. The same goes for each frame's fdAT.
            EXPECT_TRUE(apng.frames.empty() && !frame) << "the still picture comes before the frames";
            apng.still = unpacked(data, apng.width, apng.height, depth, palette);
        } else if (type == "fcTL") {
            EXPECT_EQ(big_endian(&data[0]), sequence++);
            const u64 start = apng.frames.empty() ? 0 : apng.end_ms;
            // The chunk holds width and height before x and y, while Frame takes x and y first, so
            // the offsets run 12, 16, 4, 8.
            frame = Frame{start, big_endian(&data[12]), big_endian(&data[16]), big_endian(&data[4]),
                          big_endian(&data[8]), {}};
            EXPECT_LE(frame->x + frame->width, apng.width);
            EXPECT_LE(frame->y + frame->height, apng.height);
            EXPECT_EQ(big_endian16(&data[22]), 1000u) << "delays in milliseconds";
            // With the denominator checked to be 1000, the numerator is the delay in milliseconds
            // and can be added as it is.
            apng.end_ms = start + big_endian16(&data[20]);
            // These two settings are what make draw's plain copy correct: the old picture stays in
            // place and the region replaces the pixels under it without blending.
            EXPECT_EQ(data[24], 0) << "dispose none";
            EXPECT_EQ(data[25], 0) << "blend source";
        } else if (type == "fdAT") {
            EXPECT_EQ(big_endian(&data[0]), sequence++);
            // After the 4 bytes of the sequence number the data is a zlib stream like that of
            // IDAT.
            draw(std::vector<u8>(data.begin() + 4, data.end()));
        }
    }
    return apng;
}

// Decodes an ordinary PNG in memory through libpng, as a reference independent of the reader
// above. The format must be set between the two calls, since PNG_IMAGE_SIZE and the second call
// both depend on it.
std::vector<u8> rgb_of(const std::vector<u8>& png_file) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&png, png_file.data(), png_file.size())) << png.message;
    png.format = PNG_FORMAT_RGB;
    std::vector<u8> rgb(PNG_IMAGE_SIZE(png));
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) << png.message;
    return rgb;
}

std::string example(const std::string& name) {
    return (fs::path(VITRINE_SOURCE_DIR) / "examples" / "moving" / name).string();
}

// The thousandths are padded with zeros: 40 becomes "0.040", where an unpadded "0.40" would mean
// ten times the moment.
std::string seconds(u64 milliseconds) { return fmt::format("{}.{:03}", milliseconds / 1000, milliseconds % 1000); }

// The parameter is a file name in examples/moving. Within this namespace the fixture's name hides
// nothing that is written with cli:: in front, so cli::MovingArt below is the other type.
class MovingArt : public Cli, public testing::WithParamInterface<const char*> {};

// Every frame is the screen at its moment; the still picture is the last.
TEST_P(MovingArt, EachFrameOfTheAnimationIsTheScreenAtItsMoment) {
    const std::string art = example(GetParam());
    const Result r = run("render " + art + " --animate -o " + path("moving.png"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Apng apng = read_apng(read("moving.png"));
    ASSERT_GE(apng.frames.size(), 3u);
    EXPECT_EQ(apng.frames_said, apng.frames.size());
    EXPECT_EQ(apng.plays, 1u);
    EXPECT_EQ(apng.width, 720u);
    EXPECT_EQ(apng.height, 400u);
    // Comparing areas is enough here, because read_apng has already checked that the region lies
    // within the picture: an equal area then means equal width and height.
    EXPECT_EQ(apng.frames.front().width * apng.frames.front().height, apng.width * apng.height) << "a whole first frame";

    const std::vector<u8> bytes = files::read_file(art);
    const import::Piece piece = import::read_piece(art, bytes);
    const import::DisplayChoices choices;
    // The same art is set up in this process, so the frames from the command are checked against
    // stills drawn without reading the animation back.
    const cli::MovingArt moving{bytes, std::nullopt, piece, choices, {}, {}};
    for (std::size_t i = 0; i < apng.frames.size(); ++i) {
        const Frame& frame = apng.frames[i];
        EXPECT_EQ(frame.start_ms % 40, 0u);
        // Frame starts are in milliseconds and moment_png takes microseconds, hence the factor of
        // 1000.
        EXPECT_EQ(frame.rgb, rgb_of(cli::moment_png(moving, frame.start_ms * 1000))) << "at " << frame.start_ms;
        if (i == 0) continue;
        EXPECT_NE(frame.rgb, apng.frames[i - 1].rgb) << "a frame like the one before is merged into it";
    }
    EXPECT_EQ(apng.still, apng.frames.back().rgb);
    // 10,000 seconds in, time for 14.4 million characters at 1,440 a second, the screen has come
    // to rest.
    EXPECT_EQ(apng.still, rgb_of(cli::moment_png(moving, 10'000'000'000)));
    // The animation lasts as long as the stream, to the next 40 ms.
    const u64 stream_ms = (bytes.size() * 10'000 + 14'399) / 14'400;
    // A character takes ten bits, so 641 bytes at 14,400 baud last 446 ms rounded up, and 480 ms
    // on the 40 ms grid. The maximum covers a last frame that starts at or after that end: it
    // still gets one step of 40 ms.
    EXPECT_EQ(apng.end_ms, std::max<u64>((stream_ms + 39) / 40 * 40, apng.frames.back().start_ms + 40));

    // render --at of a frame's moment draws it.
    const Frame& middle = apng.frames[apng.frames.size() / 2];
    ASSERT_EQ(run("render " + art + " --at " + seconds(middle.start_ms) + " -o " + path("at.png")).exit_code, 0);
    EXPECT_EQ(read_pixels(path("at.png")).rgb, middle.rgb);
}

INSTANTIATE_TEST_SUITE_P(Examples, MovingArt, testing::Values("spinner.ans", "scroller.ans", "cursor.ans", "erase.ans"));

// At another pace the frames come at other moments; larger and stretched
// frames are the same moments drawn larger.
TEST_F(Cli, AnimationAtAnotherBaudRateAndSize) {
    const std::string art = example("cursor.ans");
    ASSERT_EQ(run("render " + art + " --animate --baud 2400 --scale 2 --aspect -o " + path("slow.png")).exit_code, 0);
    const Apng slow = read_apng(read("slow.png"));
    ASSERT_GE(slow.frames.size(), 3u);
    EXPECT_EQ(slow.width, 1440u);
    // 400 lines stretched by 540/400 are 540, and doubled they are 1080.
    EXPECT_EQ(slow.height, 1080u);
    // 641 characters of ten bits take 2670 ms at 2400 baud, against about 445 ms at 14,400, so an
    // ignored --baud would fail here.
    EXPECT_GE(slow.end_ms, 641u * 10'000 / 2400);
    const Frame& frame = slow.frames[2];
    ASSERT_EQ(run("render " + art + " --at " + seconds(frame.start_ms) + " --baud 2400 --scale 2 --aspect -o " +
                  path("at.png"))
                  .exit_code,
              0);
    EXPECT_EQ(read_pixels(path("at.png")).rgb, frame.rgb);
}

// An animation that would draw too much ends where the bound is, with a note.
TEST(MovingArtBound, TheFramesBeyondTheBoundAreLeftOut) {
    const std::vector<u8> bytes = files::read_file(example("scroller.ans"));
    const import::Piece piece = import::read_piece("scroller.ans", bytes);
    const import::DisplayChoices choices;
    cli::MovingArt moving{bytes, std::nullopt, piece, choices, {}, {}};
    // Room for four whole screens, 1,152,000 pixels, which the note below gives as 1 million.
    moving.most_pixels = 4 * 720 * 400;
    const cli::MovingPicture cut = cli::animated_png(moving);
    EXPECT_EQ(read_apng(cut.png).frames.size(), 4u);
    EXPECT_EQ(cut.note, "its animation of 1.48 seconds is cut to its first 0.12 in the picture, which draws at most 1 "
                        "million pixels and stops after 128 MB");
    // The pixel bound goes back to its usual value so that the byte bound alone does the cutting.
    moving.most_pixels = cli::MOST_ANIMATED_PIXELS;
    // Even the first frame is larger than one byte, yet it is written: a cut animation keeps at
    // least one frame.
    moving.most_bytes = 1;
    EXPECT_EQ(read_apng(cli::animated_png(moving).png).frames.size(), 1u);
}

TEST(MovingArtMoment, SecondsAreReadToTheMicrosecond) {
    EXPECT_EQ(cli::parse_moment("1.5"), 1'500'000u);
    EXPECT_EQ(cli::parse_moment("0"), 0u);
    EXPECT_EQ(cli::parse_moment("12.000001"), 12'000'001u);
    EXPECT_EQ(cli::parse_moment("9999999"), 9'999'999'000'000u);
    // In turn: nothing at all, no digit before the point, none after it, a comma, a sign, an
    // exponent, a seventh decimal, an eighth digit before the point, and a leading space.
    for (const char* bad : {"", ".5", "1.", "1,5", "-1", "1e3", "1.0000001", "10000000", " 1"})
        EXPECT_EQ(cli::parse_moment(bad), std::nullopt) << bad;
}

// The words ANSI and BIN in the arguments stand for files that the test writes, whose paths are
// known only when it runs. Exit code 2 goes with options that are wrong in themselves, 1 with art
// or an adapter that cannot be played.
struct Refusal {
    const char* name;
    std::string arguments;  // after "render ART"
    int exit_code;
    std::string message;    // the last line of standard error, without the file's name
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class MovingArtRefusal : public Cli, public testing::WithParamInterface<Refusal> {};

TEST_P(MovingArtRefusal, SaysWhyInOneLine) {
    const Refusal& c = GetParam();
    const std::string ansi = file("art.ans", std::vector<u8>{'A', 'B'});
    const std::string bin = file("art.bin", std::vector<u8>(160, 0x41));
    std::string arguments = c.arguments;
    // Puts the real path in place of the first match. The search minds case, so "--animate" is
    // left alone.
    for (const auto& [name, value] : {std::pair{"ANSI", ansi}, std::pair{"BIN", bin}})
        if (const std::size_t at = arguments.find(name); at != std::string::npos) arguments.replace(at, std::string(name).size(), value);
    const Result r = run("render " + arguments + " -o " + path("out.png"));
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The single line is required just of errors about a file; a refusal of the options may print
    // more.
    if (c.exit_code == 1) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    EXPECT_FALSE(fs::exists(path("out.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Options, MovingArtRefusal,
    testing::Values(
        Refusal{"not_seconds", "ANSI --at 1,5", 2, "--at takes seconds, as 1.5 (at most six decimals), not \"1,5\""},
        Refusal{"baud_alone", "ANSI --baud 2400", 2, "--baud plays ANSI art: give --at or --animate"},
        Refusal{"baud_too_low", "ANSI --at 1 --baud 110", 2, "--baud"},
        Refusal{"at_and_animate", "ANSI --at 1 --animate", 2, "excludes"},
        Refusal{"at_and_screen", "ANSI --at 1 --screen", 2, "excludes"},
        Refusal{"animate_and_whole", "ANSI --animate --whole", 2, "excludes"},
        Refusal{"bin", "BIN --at 1", 1, ": --at and --animate play ANSI art, not bin art"},
        Refusal{"adapter", "ANSI --animate --adapter ega", 1,
                ": --at and --animate draw art as a VGA or an SVGA shows it, not --adapter ega"}));

TEST_F(Cli, ScreenFilesAreNotPlayed) {
    const std::string art = file("art.ans", std::vector<u8>{'A'});
    ASSERT_EQ(run("make " + art + " -o " + path("ART.EXE")).exit_code, 0);
    const Result r = run("render " + path("ART.EXE") + " --at 1 -o " + path("out.png"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + path("ART.EXE") + ": --at and --animate play ANSI art, not screen files\n");
}

// Another reader of APNG, where one is installed, sees the same frames.
TEST_F(Cli, AnotherApngReaderSeesTheSameFrames) {
    // The shell's command -v fails when the program is absent, and the test is then skipped, not
    // failed.
    if (std::system("command -v apngdis >/dev/null") != 0) GTEST_SKIP() << "apngdis is not installed";
    ASSERT_EQ(run("render " + example("cursor.ans") + " --animate -o " + path("moving.png")).exit_code, 0);
    const Apng apng = read_apng(read("moving.png"));
    // The reader puts its frames in the folder it works in, so the shell changes to the test's own
    // folder first.
    ASSERT_EQ(std::system(("cd '" + folder_.string() + "' && apngdis moving.png frame >/dev/null").c_str()), 0);
    // frame00 is the still picture, then the frames in order.
    EXPECT_EQ(read_pixels(path("frame00.png")).rgb, apng.still);
    for (std::size_t i = 0; i < apng.frames.size(); ++i)
        EXPECT_EQ(read_pixels(path(fmt::format("frame{:02}.png", i + 1))).rgb, apng.frames[i].rgb) << "frame " << i;
    EXPECT_FALSE(fs::exists(path(fmt::format("frame{:02}.png", apng.frames.size() + 1))));
    // The reader writes each delay as a fraction beside its frame: 40/1000 of a second for the
    // first one.
    EXPECT_EQ(files::read_file(path("frame01.txt")), std::vector<u8>({'d', 'e', 'l', 'a', 'y', '=', '4', '0', '/', '1', '0', '0', '0', '\n'}));
}

}  // namespace
