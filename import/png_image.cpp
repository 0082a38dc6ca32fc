#include "import/png_image.h"

#include <fmt/format.h>
#include <png.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>

#include "import/error.h"
#include "record/bios_colours.h"

namespace import {

namespace {

struct Rgba {
    std::vector<u8> bytes;
    u32 width = 0, height = 0;

    u32 colour(std::size_t pixel) const {
        const u8* p = bytes.data() + 4 * pixel;
        return u32{p[0]} << 16 | u32{p[1]} << 8 | p[2];
    }
    bool opaque(std::size_t pixel) const { return bytes[4 * pixel + 3] == 0xFF; }
    std::string where(std::size_t pixel) const { return fmt::format("pixel ({}, {})", pixel % width, pixel / width); }
};

Rgba decode(std::span<const u8> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::unique_ptr<png_image, void (*)(png_image*)> guard(&image, png_image_free);
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        fail(fmt::format("the PNG image cannot be read: {}", image.message));
    const bool known = (image.width == 320 && image.height == 200) || (image.width == 640 && image.height == 200) ||
                       (image.width == 720 && image.height == 348);
    if (!known)
        fail(fmt::format("the image is {} x {}; graphics screens are 320 x 200 or 640 x 200 (CGA) and 720 x 348 "
                         "(Hercules)",
                         image.width, image.height));
    image.format = PNG_FORMAT_RGBA;
    Rgba rgba{std::vector<u8>(PNG_IMAGE_SIZE(image)), image.width, image.height};
    if (!png_image_finish_read(&image, nullptr, rgba.bytes.data(), 0, nullptr))
        fail(fmt::format("the PNG image cannot be read: {}", image.message));
    return rgba;
}

// The 16 CGA colours as the monitor shows them, 0xRRGGBB.
constexpr std::array<u32, 16> cga_monitor_colours() {
    std::array<u32, 16> colours{};
    for (u8 i = 0; i < 16; ++i) {
        const viewer::DacColour c = viewer::cga_colour(i);
        colours[i] = u32{viewer::dac_intensity(c.r)} << 16 | u32{viewer::dac_intensity(c.g)} << 8 |
                     viewer::dac_intensity(c.b);
    }
    return colours;
}
constexpr std::array<u32, 16> CGA_MONITOR_COLOURS = cga_monitor_colours();

std::optional<u8> cga_colour_number(u32 colour) {
    for (u8 i = 0; i < 16; ++i)
        if (CGA_MONITOR_COLOURS[i] == colour) return i;
    return std::nullopt;
}

// The 64 colour choices of CGA 320 x 200, numbered so that a lower number is
// the likelier choice: palette 1 before 0, high intensity before low, then
// background colours 0-15.
struct CgaChoice {
    bool palette1, high;
    u8 background;
    static CgaChoice numbered(unsigned n) { return {n < 32, (n / 16) % 2 == 0, static_cast<u8>(n % 16)}; }
    std::array<u8, 3> foreground() const {
        const viewer::CgaForeground fg = viewer::cga_foreground(palette1, false, high);
        return {fg.colours[0], fg.colours[1], fg.colours[2]};
    }
    u8 colour_select() const { return static_cast<u8>(background | (high ? 0x10 : 0) | (palette1 ? 0x20 : 0)); }
};

// For each CGA colour, the choices (bit n for choice n) that show it.
std::array<std::uint64_t, 16> choices_showing() {
    std::array<std::uint64_t, 16> showing{};
    for (unsigned n = 0; n < 64; ++n) {
        const CgaChoice choice = CgaChoice::numbered(n);
        showing[choice.background] |= std::uint64_t{1} << n;
        for (u8 colour : choice.foreground()) showing[colour] |= std::uint64_t{1} << n;
    }
    return showing;
}

GraphicsArt four_colour_art(const Rgba& rgba) {
    std::vector<u8> numbers(std::size_t{rgba.width} * rgba.height);
    const std::array<std::uint64_t, 16> showing = choices_showing();
    std::uint64_t possible = ~std::uint64_t{0};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!rgba.opaque(i)) fail(fmt::format("{} is not opaque", rgba.where(i)));
        const std::optional<u8> number = cga_colour_number(rgba.colour(i));
        if (!number)
            fail(fmt::format("{} is #{:06X}, which is none of the 16 CGA colours", rgba.where(i), rgba.colour(i)));
        possible &= showing[*number];
        if (possible == 0)
            fail(fmt::format("{} is #{:06X}: no CGA 320 x 200 palette has it with the colours before it",
                             rgba.where(i), rgba.colour(i)));
        numbers[i] = *number;
    }
    const CgaChoice choice = CgaChoice::numbered(static_cast<unsigned>(std::countr_zero(possible)));
    const auto fg = choice.foreground();
    GraphicsArt art{GraphicsKind::cga_320x200, choice.colour_select(), std::vector<u8>(numbers.size())};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const u8 n = numbers[i];
        art.pixels[i] = n == choice.background ? 0 : n == fg[0] ? 1 : n == fg[1] ? 2 : 3;
    }
    return art;
}

GraphicsArt two_colour_art(const Rgba& rgba, GraphicsKind kind, const char* screen) {
    GraphicsArt art{kind, 0x30, std::vector<u8>(std::size_t{rgba.width} * rgba.height)};
    for (std::size_t i = 0; i < art.pixels.size(); ++i) {
        if (!rgba.opaque(i)) fail(fmt::format("{} is not opaque", rgba.where(i)));
        const u32 colour = rgba.colour(i);
        if (colour != 0x000000 && colour != 0xFFFFFF)
            fail(fmt::format("{} is #{:06X}; {} shows only black and white", rgba.where(i), colour, screen));
        art.pixels[i] = colour == 0xFFFFFF;
    }
    return art;
}

}  // namespace

GraphicsArt read_png(std::span<const u8> bytes) {
    const Rgba rgba = decode(bytes);
    if (rgba.width == 320) return four_colour_art(rgba);
    if (rgba.width == 640) return two_colour_art(rgba, GraphicsKind::cga_640x200, "CGA 640 x 200");
    return two_colour_art(rgba, GraphicsKind::hercules_720x348, "Hercules 720 x 348");
}

}  // namespace import
