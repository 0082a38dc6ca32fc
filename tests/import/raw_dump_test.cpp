// Raw dumps: the screen exactly, as make --raw takes it.
#include "import/raw_dump.h"

#include "fixtures.h"
#include "import/palettes.h"
#include "import/to_screen.h"

namespace {

using fixtures::error_of;
using fixtures::pairs;

// A dump as make --raw stores it.
writer::StoredScreen raw_screen(std::span<const u8> dump, std::optional<u16> columns, std::optional<u16> rows,
                                const std::optional<import::ArtFont>& font) {
    return import::screen_of_art("dump", dump, {import::SourceType::raw, columns, rows}, {.font = font});
}

TEST(RawDump, IsTheScreenOfItsColumnsAndRows) {
    const std::vector<u8> page = pairs(2000);
    const writer::StoredScreen screen = raw_screen(page, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(screen.columns, 80);
    EXPECT_EQ(screen.rows, 25);
    EXPECT_EQ(screen.screen_mode, 3);
    EXPECT_EQ(screen.rows_data, writer::text_screen(80, 25, page).rows_data);
    EXPECT_FALSE(screen.block);

    const writer::StoredScreen narrow = raw_screen(page, 40, 50, std::nullopt);
    EXPECT_EQ(narrow.columns, 40);
    EXPECT_EQ(narrow.rows, 50);
    EXPECT_EQ(narrow.screen_mode, 1) << "40 columns get their own mode, as text art does";
    EXPECT_EQ(narrow.rows_data[40], page[1]) << "row 0's attributes follow its 40 characters";
    EXPECT_EQ(narrow.rows_data[80], page[80]) << "row 1 begins with cell 40";
    const writer::StoredScreen wide = raw_screen(pairs(132 * 43), 132, 43, std::nullopt);
    EXPECT_EQ(wide.vesa_mode, 0x10A);
    EXPECT_EQ(wide.screen_mode, 0x54);
    ASSERT_TRUE(screen.extension);
    EXPECT_EQ(screen.stored_rows(), 25);
}

TEST(RawDump, NeedsExactlyItsCells) {
    const std::vector<u8> page = pairs(2000);
    EXPECT_EQ(error_of([&] { raw_screen(page, std::nullopt, 24, std::nullopt); }),
              "4000 bytes, but 80 x 24 text needs 3840 (character/attribute pairs)");
    EXPECT_EQ(error_of([&] { raw_screen(std::span(page).first(3999), std::nullopt, std::nullopt, std::nullopt); }),
              "3999 bytes, but 80 x 25 text needs 4000 (character/attribute pairs)");
}

TEST(RawDump, AFontComesWithTheVgasOwnColours) {
    const import::ArtFont font{8, std::vector<u8>(512 * 8, 0x3C)};
    const writer::StoredScreen screen = raw_screen(pairs(2000), std::nullopt, std::nullopt, font);
    ASSERT_TRUE(screen.block && screen.block->fonts && screen.block->palette);
    EXPECT_EQ(screen.block->fonts->height, 8);
    EXPECT_TRUE(screen.block->fonts->set1);
    EXPECT_EQ(screen.block->palette->dac, import::palette_image(import::VGA_DEFAULT_PALETTE).dac);
}

}  // namespace
