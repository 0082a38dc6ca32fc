#include "import/to_screen.h"

#include "fixtures.h"
#include "import/adf.h"

namespace {

using fixtures::bytes;
using fixtures::error_of;
using import::SourceType;

struct DetectCase {
    const char* name;
    std::string file_name;
    std::vector<u8> content;
    std::optional<SourceType> type;
    std::string note = {};  // what detection says when SAUCE names another kind
};

void PrintTo(const DetectCase& c, std::ostream* out) { *out << c.name; }

class Detect : public testing::TestWithParam<DetectCase> {};

TEST_P(Detect, ByContentThenExtension) {
    const DetectCase& c = GetParam();
    EXPECT_EQ(import::detect_source_type(c.file_name, c.content), c.type);
    EXPECT_EQ(import::detect_source(c.file_name, c.content).note.value_or(""), c.note);
}

std::vector<u8> ansi_sauced(std::vector<u8> content, u8 file_type = 1) {
    return fixtures::with_sauce(std::move(content), {.data_type = 1, .file_type = file_type});
}

// An ADF's palette and font, and one cell.
std::vector<u8> adf_content() {
    std::vector<u8> adf(import::ADF_IMAGE_OFFSET + 2, 0);
    adf[0] = 1;
    adf[import::ADF_IMAGE_OFFSET] = 'A';
    adf[import::ADF_IMAGE_OFFSET + 1] = 0x1F;
    return adf;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Detect,
    testing::Values(
        DetectCase{"png_signature", "art.ans", bytes("\x89PNG\r\n\x1a\n...."), SourceType::png},
        DetectCase{"xbin_signature", "art.bin", bytes("XBIN\x1a......"), SourceType::xbin},
        DetectCase{"sauce_ansi", "art", ansi_sauced(bytes("A")), SourceType::ansi},
        DetectCase{"bin_extension_over_sauce_ansi", "art.bin", ansi_sauced(bytes("Aa")), SourceType::bin,
                   "its SAUCE record says ANSI; it is read as BIN by its extension"},
        DetectCase{"adf_extension_over_sauce_ascii", "art.adf", ansi_sauced(adf_content(), 0), SourceType::adf,
                   "its SAUCE record says ANSI; it is read as ADF by its extension"},
        DetectCase{"adf_too_short_goes_by_sauce", "art.adf", ansi_sauced(bytes("A")), SourceType::ansi},
        DetectCase{"xbin_content_over_sauce_ansi", "art.xb", ansi_sauced(bytes("XBIN\x1a......")), SourceType::xbin,
                   "its SAUCE record says ANSI; it is read as XBin by its content"},
        DetectCase{"idf_content_over_sauce_bin", "art.idf",
                   fixtures::with_sauce(bytes("\x04" "1.4...."), {.data_type = 5, .file_type = 40}), SourceType::idf,
                   "its SAUCE record says BIN; it is read as iCE Draw by its content"},
        DetectCase{"tundra_content_over_sauce_ansi", "art.tnd", ansi_sauced(bytes("\x18TUNDRA24")), SourceType::tundra,
                   "its SAUCE record says ANSI; it is read as TundraDraw by its content"},
        DetectCase{"sauce_agrees", "art.bin", fixtures::with_sauce(bytes("Aa"), {.data_type = 5, .file_type = 40}),
                   SourceType::bin},
        DetectCase{"sauce_ascii", "art", fixtures::with_sauce(bytes("A"), {.data_type = 1, .file_type = 0}), SourceType::ansi},
        DetectCase{"sauce_binary_text", "art.ans", fixtures::with_sauce(bytes("Aa"), {.data_type = 5, .file_type = 40}), SourceType::bin},
        DetectCase{"sauce_rip_uses_extension", "art.ans", fixtures::with_sauce(bytes("A"), {.data_type = 1, .file_type = 3}), SourceType::ansi},
        DetectCase{"sauce_rip_unknown", "art.rip", fixtures::with_sauce(bytes("A"), {.data_type = 1, .file_type = 3}), std::nullopt},
        DetectCase{"ans", "dir.x/ART.ANS", bytes("A"), SourceType::ansi},
        DetectCase{"asc", "art.asc", bytes("A"), SourceType::ansi},
        DetectCase{"nfo", "art.nfo", bytes("A"), SourceType::ansi},
        DetectCase{"diz", "file_id.diz", bytes("A"), SourceType::ansi},
        DetectCase{"txt", "art.txt", bytes("A"), SourceType::ansi},
        DetectCase{"bin", "art.bin", bytes("Aa"), SourceType::bin},
        DetectCase{"xb", "art.xb", bytes("Aa"), SourceType::xbin},
        DetectCase{"adf", "art.Adf", bytes("A"), SourceType::adf},
        DetectCase{"png", "art.png", bytes("A"), SourceType::png},
        DetectCase{"raw_never_guessed", "page.raw", bytes("Aa"), std::nullopt},
        DetectCase{"dot_in_folder_only", "art.d/page", bytes("Aa"), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(SourceTypes, NamesBothWays) {
    for (SourceType type : {SourceType::ansi, SourceType::bin, SourceType::xbin, SourceType::adf, SourceType::raw,
                            SourceType::png, SourceType::pcboard, SourceType::tundra, SourceType::idf})
        EXPECT_EQ(import::parse_source_type(import::source_type_name(type)), type);
    EXPECT_EQ(error_of([] { import::parse_source_type("ANSI"); }),
              "unknown art type \"ANSI\": ansi, bin, xbin, adf, raw, png, pcboard, tundra or idf");
}

TEST(ImportBytes, AnsiToAScreen) {
    const writer::StoredScreen imported = import::screen_of_art("art.ans", bytes("\x1b[1;37;44mHi"));
    EXPECT_EQ(imported.columns, 80);
    EXPECT_EQ(imported.rows, 25);
    EXPECT_EQ(imported.rows_data[1], 'i');
    EXPECT_EQ(imported.rows_data[80 + 1], 0x1F);
    ASSERT_TRUE(imported.extension);
    EXPECT_FALSE(imported.extension->ice);
}

TEST(ImportBytes, OptionsReachTheReaders) {
    std::vector<u8> page(2u * 40 * 2, 'x');
    const writer::StoredScreen raw = import::screen_of_art("page", page, {.type = SourceType::raw, .width = 40, .rows = 2});
    EXPECT_EQ(raw.columns, 40);
    EXPECT_EQ(raw.rows, 2);
    EXPECT_EQ(raw.rows_data[40], 'x');

    import::ArtFont font{8, std::vector<u8>(256 * 8, 0x3C)};
    const writer::StoredScreen with_font = import::screen_of_art("art.ans", bytes("A"), {}, {.font = font});
    ASSERT_TRUE(with_font.block && with_font.block->fonts);
    EXPECT_EQ(with_font.block->fonts->height, 8);
    EXPECT_EQ(with_font.rows, 50);
    // The named type wins over the extension.
    EXPECT_EQ(import::screen_of_art("art.bin", bytes("AB"), {.type = SourceType::ansi}).rows_data[1], 'B');
}

TEST(ImportBytes, SaysWhereTheContentOverrulesSauce) {
    const import::Piece adf = import::read_piece("art.adf", ansi_sauced(adf_content(), 0));
    EXPECT_EQ(adf.notes, std::vector<std::string>{"its SAUCE record says ANSI; it is read as ADF by its extension"});
    const writer::StoredScreen screen = import::stored_screen(adf, import::decide_display(adf, {}));
    ASSERT_TRUE(screen.block);
    ASSERT_TRUE(screen.block->fonts);
    EXPECT_EQ(screen.rows_data[0], 'A');
    EXPECT_TRUE(import::read_piece("art.adf", ansi_sauced(adf_content(), 0), {.type = SourceType::adf}).notes.empty());
}

TEST(ImportBytes, RefusesWhatCannotBeImported) {
    EXPECT_EQ(error_of([] { import::screen_of_art("art.ans", {}); }), "the file is empty");
    EXPECT_EQ(error_of([] { import::screen_of_art("art.raw", bytes("Aa")); }),
              "the kind of art is not known: name it as ansi, bin, xbin, adf, raw, png, pcboard, tundra or idf");
    EXPECT_EQ(error_of([] { import::screen_of_art("art.xb", bytes("XBIN\x1a"), {.width = 80}); }),
              "xbin art sets its own width");
    EXPECT_EQ(error_of([] { import::screen_of_art("art.adf", bytes("A"), {.width = 80}); }), "adf art sets its own width");
    EXPECT_EQ(error_of([] { import::decide_display({import::GraphicsArt{}}, {.rows = 25}); }),
              "a graphics screen takes neither a row count nor a font");
}

}  // namespace
