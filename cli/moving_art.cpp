#include "cli/moving_art.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "import/animation.h"
#include "import/ansi.h"
#include "import/to_screen.h"
#include "render/animated_png.h"
#include "render/colours.h"
#include "render/png.h"

namespace cli {
namespace {

using std::uint64_t;

// 25 pictures a second: typing looks smooth, and browsers slow down only
// frames shorter than 11 ms.
constexpr uint64_t FRAME_MILLISECONDS = 40;
constexpr uint64_t FRAME_MICROSECONDS = FRAME_MILLISECONDS * 1000;

// The piece's screens one after another, each as a screen of its display.
class Frames {
public:
    explicit Frames(const MovingArt& art)
        : played_(import::play_ansi(art.bytes, art.width, display_rows(art))),
          piece_(frame_piece(art.piece, played_.animation)), display_(import::picture_display(piece_, art.choices)),
          player_(played_.animation) {}

    const import::Animation& animation() const { return played_.animation; }
    import::AnimationPlayer& player() { return player_; }
    const import::Display& display() const { return display_; }

    // The screen that a player shows, stored as a screen file stores it.
    writer::StoredScreen screen(const import::AnimationPlayer& player) {
        std::get<import::TextArt>(piece_.art).cells = player.cells();
        return import::stored_screen(piece_, display_);
    }
    writer::StoredScreen screen() { return screen(player_); }

    // The screen as the stream leaves it.
    writer::StoredScreen last_screen() {
        import::AnimationPlayer player(played_.animation);
        player.advance(played_.animation.length);
        return screen(player);
    }

private:
    static u16 display_rows(const MovingArt& art) { return import::picture_display(art.piece, art.choices).rows; }

    // The piece with the cells of one screen, in the colours of them all.
    static import::Piece frame_piece(const import::Piece& piece, const import::Animation& animation) {
        import::Piece frame{piece.art, piece.exact, {}, {}};
        auto& text = std::get<import::TextArt>(frame.art);
        text.height = animation.rows;
        text.palette = animation.palette;
        text.ice = text.ice || animation.ice;
        return frame;
    }

    import::PlayedAnsi played_;
    import::Piece piece_;
    import::Display display_;
    import::AnimationPlayer player_;
};

// Every colour the look shows text in, in the order of the attributes.
std::vector<render::Rgb> colours_of(const sim::Snapshot& look) {
    std::vector<render::Rgb> colours;
    for (unsigned attribute = 0; attribute < 256; ++attribute) {
        const render::CellLook cell = render::cell_look(look, static_cast<u8>(attribute));
        for (const render::Rgb& c : {cell.foreground, cell.background})
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    return colours;
}

// The picture's pixels as entries of `colours`.
std::vector<u8> in_colours(const render::IndexedImage& image, const std::vector<render::Rgb>& colours) {
    std::array<u8, 256> entry{};
    for (std::size_t i = 0; i < image.palette.size(); ++i)
        entry[i] = static_cast<u8>(std::find(colours.begin(), colours.end(), image.palette[i]) - colours.begin());
    std::vector<u8> pixels(image.pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = entry[image.pixels[i]];
    return pixels;
}

render::IndexedImage drawn(const sim::Snapshot& look, const writer::StoredScreen& screen, unsigned rows,
                           const render::PngOptions& shape) {
    const render::IndexedImage image = render::render_stored_rows(look, {screen.rows_data, rows});
    return shape.scale == 1 && !shape.aspect ? image : render::resized(image, shape);
}

std::string seconds(uint64_t microseconds) { return fmt::format("{:.2f}", double(microseconds) / 1e6); }

}  // namespace

CLI::Option* add_baud_option(CLI::App& command, u32& baud) {
    return command
        .add_option("--baud", baud, "ANSI art with --at or --animate: played as if it arrived at N bits a second, ten "
                                    "bits a character")
        ->type_name("N")
        ->check(CLI::Range(LOWEST_BAUD, HIGHEST_BAUD))
        ->capture_default_str();
}

CLI::Option* add_play_option(CLI::App& command, std::optional<u32>& baud) {
    return command
        .add_option("--play", baud, fmt::format("ANSI art: stored to play as if it arrived at BAUD bits a second, ten "
                                                "bits a character, {}-{}",
                                                LOWEST_BAUD, HIGHEST_BAUD))
        ->type_name("[BAUD]")
        ->expected(0, 1)
        ->default_str(std::to_string(DEFAULT_BAUD))
        ->check(CLI::Range(LOWEST_BAUD, HIGHEST_BAUD).description(""));
}

std::optional<uint64_t> parse_moment(const std::string& text) {
    constexpr std::size_t MOST_DIGITS = 7, DECIMALS = 6;
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if (whole.empty() || whole.size() > MOST_DIGITS || fraction.size() > DECIMALS || !digits(whole) ||
        !digits(fraction) || (point != std::string::npos && fraction.empty()))
        return std::nullopt;
    return std::stoull(whole) * 1'000'000 + std::stoull((fraction + "000000").substr(0, DECIMALS));
}

namespace {

constexpr u32 BITS_A_CHARACTER = 10;

writer::PlayKind play_kind(const import::Step& step) {
    switch (step.kind) {
    case import::StepKind::cells: return step.pace ? writer::PlayKind::paced_cells : writer::PlayKind::cells;
    case import::StepKind::scroll: return writer::PlayKind::scroll;
    case import::StepKind::clear: return writer::PlayKind::clear;
    }
    return writer::PlayKind::clear;
}

writer::PlayedStream played_stream(const import::Animation& animation, u32 baud) {
    writer::PlayedStream stream;
    stream.rate = static_cast<u16>(baud / BITS_A_CHARACTER);
    stream.length = animation.length;
    stream.blank = animation.blank_attribute;
    stream.characters = animation.characters;
    stream.steps.reserve(animation.steps.size());
    for (const import::Step& s : animation.steps) {
        writer::PlayStep step{s.arrival, play_kind(s), 0, 0, 0, s.count, 0};
        if (step.is_run()) {
            step.attribute = s.attribute;
            step.row = static_cast<u8>(s.row);
            step.column = static_cast<u8>(s.column);
            step.first = s.first;
        }
        if (s.kind == import::StepKind::clear) step.count = 1;
        stream.steps.push_back(step);
    }
    return stream;
}

}  // namespace

writer::StoredScreen played_screen(const MovingArt& art) {
    Frames frames(art);
    const import::Animation& animation = frames.animation();
    if (frames.display().columns != animation.columns)
        throw std::runtime_error(fmt::format("it plays on {} columns, where its display has {}", animation.columns,
                                             frames.display().columns));
    writer::StoredScreen screen = frames.last_screen();
    screen.sauce = art.piece.sauce;
    screen.extension->play = played_stream(animation, art.baud);
    return screen;
}

std::vector<u8> moment_png(const MovingArt& art, uint64_t microseconds) {
    Frames frames(art);
    frames.player().advance(import::characters_at(microseconds, art.baud, frames.animation().length));
    const writer::StoredScreen screen = frames.screen();
    return art_png(screen, frames.display(), frames.display().rows, art.cells, art.shape);
}

MovingPicture animated_png(const MovingArt& art) {
    Frames frames(art);
    const import::Animation& animation = frames.animation();
    const unsigned rows = frames.display().rows;
    writer::StoredScreen screen = frames.screen();
    const sim::Snapshot look = text_look(screen, frames.display(), art.cells);
    const std::vector<render::Rgb> colours = colours_of(look);
    render::IndexedImage picture = drawn(look, screen, rows, art.shape);
    const uint64_t pixels = uint64_t{picture.width} * picture.height;
    render::AnimatedPng png(picture.width, picture.height, colours, picture.cell,
                            in_colours(drawn(look, frames.last_screen(), rows, art.shape), colours));
    png.add(in_colours(picture, colours), 0);
    uint64_t drawn_pixels = pixels, last_frame = 0;
    import::AnimationPlayer& player = frames.player();
    while (!player.done()) {
        if (drawn_pixels + pixels > art.most_pixels || png.bytes() > art.most_bytes) {
            const uint64_t length = import::microseconds_of(animation.length, art.baud);
            return {png.finish((last_frame + 1) * FRAME_MILLISECONDS),
                    fmt::format("its animation of {} seconds is cut to its first {} in the picture, which draws at "
                                "most {} million pixels and stops after {} MB",
                                seconds(length), seconds(last_frame * FRAME_MICROSECONDS),
                                art.most_pixels / 1'000'000, art.most_bytes >> 20)};
        }
        // The first frame at which the next change shows.
        const uint64_t change = import::microseconds_of(player.next_change(), art.baud);
        last_frame = (change + FRAME_MICROSECONDS - 1) / FRAME_MICROSECONDS;
        player.advance(import::characters_at(last_frame * FRAME_MICROSECONDS, art.baud, animation.length));
        screen = frames.screen();
        picture = drawn(look, screen, rows, art.shape);
        png.add(in_colours(picture, colours), last_frame * FRAME_MILLISECONDS);
        drawn_pixels += pixels;
    }
    const uint64_t end = import::microseconds_of(animation.length, art.baud);
    const uint64_t end_frame = std::max(last_frame + 1, (end + FRAME_MICROSECONDS - 1) / FRAME_MICROSECONDS);
    return {png.finish(end_frame * FRAME_MILLISECONDS), std::nullopt};
}

}  // namespace cli
