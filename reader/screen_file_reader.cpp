/*
 * Turns the bytes of a screen file into a ScreenFileInfo, and that in turn into a StoredScreen
 * that can be written again. read_screen_file drives the helpers, which fill one shared info step
 * by step: header and extension fields, the font and palette block, the decoded rows, row blocks
 * or a played stream, the SAUCE tail and last the viewer's code. The order matters, since later
 * steps find their place by what earlier ones stored, such as data_offset, mz_pages and
 * row_blocks. A broken structure throws ScreenFileError, while an absent extension, block, SAUCE
 * tail or known viewer leaves its field empty.
 */
#include "reader/screen_file_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <string>

#include "platform/dos86/viewer86.h"
#include "reader/played_stream_read.h"
#include "reader/row_blocks_read.h"
#include "record/extension.h"
#include "record/mz_header.h"
#include "record/row_layout.h"
#include "record/viewer_state.h"
#include "screen/row_codes.h"
#include "writer/bytes.h"
#include "writer/layout.h"
#include "writer/sauce_tail.h"

namespace reader {
namespace {

// What the viewer may read ends at the end of the file or, unless it reads
// with segment arithmetic, of its segment.
class Bounds {
public:
    Bounds(std::span<const u8> file, const char* what, bool far = false) : file_(file), what_(what), far_(far) {}

    // `end` is one past the last byte wanted, so an end equal to the file's size passes. Callers
    // ask before they read, and a failure throws with the part's name in the message.
    void need(std::size_t end) const {
        if (end > file_.size()) fail("the end of the file");
        if (!far_ && end > writer::SEGMENT_END_FILE_OFFSET) fail("64 KB of the viewer segment");
    }

private:
    [[noreturn]] void fail(const char* limit) const {
        throw ScreenFileError(fmt::format("{} runs past {}", what_, limit));
    }

    std::span<const u8> file_;
    const char* what_;
    bool far_;
};

// A played file's stream goes with a screen that does not scroll, and has
// its block index.
void check_play_fields(const viewer::ScreenHeader& h) {
    if (h.ext_flags & viewer::EXT_BLOCKS) throw ScreenFileError("it plays and has row blocks, which do not go together");
    // read_extension has already refused a piece shorter than its display, so a difference here
    // means a taller one.
    if (h.piece_rows != h.rows) throw ScreenFileError("it plays a piece taller than its display, which does not scroll");
    if (h.index_offset == 0) throw ScreenFileError("it plays a stream without a block index");
}

// The fields are checked as the viewer would rely on them: a piece at
// least as tall as its display, an index of one entry a row.
void read_extension(std::span<const u8> file, ScreenFileInfo& info) {
    viewer::ScreenHeader h;
    std::memcpy(&h, file.data() + writer::HEADER_FILE_OFFSET, sizeof h);
    // Without the signature the file is a plain screen file: extension stays empty and
    // index_offset 0, which later steps take as no index, no row blocks and no module.
    if (h.ext_signature[0] != viewer::EXT_SIGNATURE_0 || h.ext_signature[1] != viewer::EXT_SIGNATURE_1) return;
    if (h.ext_version != viewer::EXT_VERSION)
        throw ScreenFileError(fmt::format("its extension is version {}; this build reads version {}", h.ext_version,
                                          viewer::EXT_VERSION));
    // A flag this build does not know could change how the data is laid out, so the file is
    // refused rather than read wrongly.
    if (h.ext_flags & ~viewer::EXT_KNOWN_FLAGS)
        throw ScreenFileError(fmt::format("its extension flags {:02X}h name abilities this build does not have",
                                          h.ext_flags));
    const u16 piece_rows = h.piece_rows, rows = h.rows;
    if (piece_rows < rows)
        throw ScreenFileError(fmt::format("its piece of {} rows is shorter than its display of {}", piece_rows, rows));
    const bool blocks = (h.ext_flags & viewer::EXT_BLOCKS) != 0;
    const bool plays = (h.ext_flags & viewer::EXT_PLAYS) != 0;
    info.extension = writer::Extension{(h.ext_flags & viewer::EXT_ICE) != 0, piece_rows, blocks};
    info.index_offset = h.index_offset;
    // A played file leaves here because its rules differ: it needs an index although its piece is
    // no taller than its display, which the next check would refuse, and its play fields may be
    // set.
    if (plays) return check_play_fields(h);
    // Both sides must agree: 100 rows on a display of 25 need an index, and 25 rows on 25 must
    // have none.
    if ((piece_rows > rows) != (info.index_offset != 0))
        throw ScreenFileError("its row index does not match its piece: one goes with a piece taller than its display");
    if ((h.ext_flags & viewer::EXT_STREAMED) && !blocks) throw ScreenFileError("it streams row blocks it does not have");
    if (blocks && piece_rows == rows) throw ScreenFileError("it has row blocks but no rows beyond its first screen");
    if (h.play_rate != 0 || h.play_length != 0 || h.play_blank != 0)
        throw ScreenFileError("its fields of a played stream are set, but it does not play");
}

// Each entry of the row index must name where its row's codes begin.
void check_row_index(std::span<const u8> file, const ScreenFileInfo& info, const std::vector<std::size_t>& starts) {
    // A non-zero index_offset is only stored along with an extension, so the first test also
    // guards the dereference in the second. Row blocks and played streams have a block index
    // instead, which is not checked here.
    if (info.index_offset == 0 || info.extension->row_blocks || info.stored_rows() == info.rows) return;
    const std::size_t at = writer::SEGMENT_FILE_OFFSET + std::size_t{info.index_offset};
    const std::size_t size = std::size_t{viewer::ROW_INDEX_ENTRY} * starts.size();
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (at > file.size() || file.size() - at < size) throw ScreenFileError("its row index runs past the end of the file");
    for (std::size_t row = 0; row < starts.size(); ++row) {
        const std::size_t p = at + row * viewer::ROW_INDEX_ENTRY;
        // Two 16-bit words, the low one first, make one offset of 32 bits, so a tall piece's rows
        // can begin beyond 64 KB of the segment.
        const u32 entry = writer::get16(file, p) | u32{writer::get16(file, p + 2)} << 16;
        if (writer::SEGMENT_FILE_OFFSET + std::size_t{entry} != starts[row])
            throw ScreenFileError(fmt::format("its row index puts row {} at {:X}h, where the codes of row {} do not begin",
                                              row, entry, row));
    }
}

// Reads at fixed offsets without length checks of its own, so read_screen_file must first have
// refused files shorter than BLOCK_FILE_OFFSET.
void read_header(std::span<const u8> file, ScreenFileInfo& info) {
    const std::size_t h = writer::HEADER_FILE_OFFSET;
    read_extension(file, info);
    info.mz_pages = writer::get16(file, viewer::MZ_PAGES);
    // This count comes from the viewer's own state in its segment, not from the MZ header, and the
    // two are kept apart.
    info.image_pages = writer::get16(file, writer::SEGMENT_FILE_OFFSET + STATE_FIELD(image_pages));
    info.screen_type = file[h + offsetof(viewer::ScreenHeader, screen_type)];
    info.screen_mode = file[h + offsetof(viewer::ScreenHeader, screen_mode)];
    info.colour_select = file[h + offsetof(viewer::ScreenHeader, colour_select)];
    info.columns = writer::get16(file, h + offsetof(viewer::ScreenHeader, columns));
    info.rows = writer::get16(file, h + offsetof(viewer::ScreenHeader, rows));
    info.row_bytes = writer::get16(file, h + offsetof(viewer::ScreenHeader, row_bytes));
    info.is_colour = file[h + offsetof(viewer::ScreenHeader, is_colour)];
    info.mode_call = writer::get16(file, h + offsetof(viewer::ScreenHeader, mode_call));
    info.vesa_mode = writer::get16(file, h + offsetof(viewer::ScreenHeader, vesa_mode));
}

// Follows the block's lengths as the viewer does; returns where the data begins.
std::size_t read_block(std::span<const u8> file, ScreenFileInfo& info) {
    std::size_t p = writer::BLOCK_FILE_OFFSET;
    // Without the marker there is no block: info.block stays empty and the data begins right here.
    if (file.size() < p + 2 || writer::get16(file, p) != viewer::BLOCK_MARKER) return p;
    BlockInfo block;
    const Bounds palette(file, "palette block");
    // The marker and the length word take four bytes; they must be there before the length is
    // read, and the length before its bytes are copied.
    palette.need(p + 4);
    block.palette_length = writer::get16(file, p + 2);
    p += 4;
    palette.need(p + block.palette_length);
    block.palette.assign(file.begin() + p, file.begin() + p + block.palette_length);
    p += block.palette_length;
    const Bounds fonts(file, "font block");
    fonts.need(p + 4);
    block.font_set_size = writer::get16(file, p);
    const u16 pair = writer::get16(file, p + 2);
    p += 4;
    // The word names a font for each of two slots. Equal bytes mean that both use one stored set,
    // so 0101h gives 1 set and 0100h gives 2. With size 0 the count stays 0 and no font bytes are
    // taken.
    if (block.font_set_size != 0) block.font_sets = low_byte(pair) == high_byte(pair) ? 1 : 2;
    const std::size_t font_bytes = static_cast<std::size_t>(block.font_sets) * block.font_set_size;
    fonts.need(p + font_bytes);
    block.fonts.assign(file.begin() + p, file.begin() + p + font_bytes);
    p += font_bytes;
    info.block = block;
    return p;
}

// Decodes the rows with the viewer's own row decoder: a row ends with the
// first code after which its output has reached or passed its length; bytes
// that a run carries past the end are not part of the row.
std::vector<std::size_t> decode_rows(std::span<const u8> file, ScreenFileInfo& info) {
    // Only a file with the extension may have data beyond 64 KB of the segment.
    const Bounds data(file, "compressed data", info.extension.has_value());
    const std::size_t length = viewer::decoded_row_length(info.screen_type, info.row_bytes);
    // Checked before any row is decoded, so a small file cannot claim a huge amount of memory. It
    // counts all stored rows, including those that row blocks append later.
    if (length * info.stored_rows() > MOST_DECODED_BYTES)
        throw ScreenFileError(fmt::format("its {} rows of {} bytes decode to more than {} MiB, more than a screen holds",
                                          info.stored_rows(), length, MOST_DECODED_BYTES >> 20));
    std::size_t p = info.data_offset;
    std::vector<std::size_t> starts;
    // With row blocks only the first screen is decoded here; read_row_blocks appends the rest
    // behind it.
    for (std::size_t row = 0; row < info.run_length_rows(); ++row) {
        starts.push_back(p);
        std::size_t out = 0;
        // Never reports an end of input: when the codes run out inside a row, need throws.
        const auto next = [&](u8& code) {
            data.need(p + 1);
            code = file[p++];
            return true;
        };
        const auto keep = [&](u8 value, u8 count, bool run) {
            ++(run ? info.runs : info.literals);
            // Cuts the output at the row's length. With a length of 160, 150 bytes out and a run
            // of 20, 10 bytes are kept while `out` goes on to 170. The inner min keeps the
            // subtraction from wrapping once `out` has passed the length.
            const std::size_t kept = std::min<std::size_t>(count, length - std::min(out, length));
            info.rows_data.insert(info.rows_data.end(), kept, value);
            out += count;
        };
        viewer::decode_row_codes(static_cast<u32>(length), next, keep);
    }
    // p stands after the last code read, so this counts codes as stored, not decoded bytes.
    info.compressed_size = p - info.data_offset;
    return starts;
}

// The same bytes as `image` outside the record, from the viewer's segment on.
bool holds_outside_record(std::span<const u8> file, std::span<const u8> image) {
    if (file.size() < writer::SEGMENT_FILE_OFFSET + image.size()) return false;
    const std::span<const u8> held = file.subspan(writer::SEGMENT_FILE_OFFSET, image.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The state record holds values of the single file, such as image_pages, so a difference
        // there does not make it another viewer.
        const bool record = i >= viewer::STATE_OFFSET && i < viewer::STATE_OFFSET + sizeof(viewer::ViewerState);
        if (!record && held[i] != image[i]) return false;
    }
    return true;
}

// Where the viewer's code may end: the file, or its pages before a kept
// SAUCE record.
std::size_t code_end(std::span<const u8> file, const ScreenFileInfo& info) {
    // offsets[1] is where block 1 begins, and the code lies ahead of it. Needs row_blocks filled
    // in already, and for the line below also info.sauce.
    if (info.row_blocks) return info.row_blocks->offsets[1];
    return info.sauce.empty() ? file.size() : std::size_t{info.mz_pages} * viewer::MZ_PAGE_SIZE;
}

// A kept SAUCE record follows the pages, or streamed row blocks past them.
std::size_t tail_at(const ScreenFileInfo& info) {
    const std::size_t pages_end = std::size_t{info.mz_pages} * viewer::MZ_PAGE_SIZE;
    // The last block may end inside the loaded pages or, when streamed, past them; the tail
    // follows whichever end is later.
    return info.row_blocks ? std::max(pages_end, info.row_blocks->end()) : pages_end;
}

constexpr std::size_t SAUCE_RECORD_SIZE = 128;
constexpr std::size_t COMMENT_MARK = 5, COMMENT_LINE = 64;
constexpr std::size_t COMMENTS_AT = 104;  // in the record

// The comment block and record that a file keeps from `tail_at`; empty when
// what follows is no such tail: the record last, and before it exactly the
// comment lines it counts.
std::vector<u8> kept_sauce(std::span<const u8> file, std::size_t tail_at) {
    // One mark byte stands at tail_at, ahead of the comments and record. The size test comes
    // first, so that the byte is there to be read.
    const std::size_t start = tail_at + 1;
    if (file.size() < start + SAUCE_RECORD_SIZE || file[start - 1] != writer::SAUCE_TAIL_MARK) return {};
    const std::span<const u8> tail = file.subspan(start);
    const u8* record = tail.data() + tail.size() - SAUCE_RECORD_SIZE;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return {};
    const std::size_t lines = record[COMMENTS_AT];
    // A record that counts 2 comment lines needs 5 + 2 x 64 = 133 bytes before it, so the tail
    // must be exactly 261 bytes. With 0 lines there is no block, not even its mark.
    const std::size_t comments = lines ? COMMENT_MARK + lines * COMMENT_LINE : 0;
    if (tail.size() != SAUCE_RECORD_SIZE + comments) return {};
    if (comments && std::memcmp(tail.data(), "COMNT", COMMENT_MARK) != 0) return {};
    return {tail.begin(), tail.end()};
}

// The 8086 viewer, with the module that the header names.
ViewerCode viewer86_code(std::span<const u8> file, const ScreenFileInfo& info) {
    ViewerCode code;
    code.kind = ViewerKind::i8086;
    // Without an extension the header has no module field to trust, so paragraph, offset and size
    // stay 0.
    if (!info.extension) return code;
    code.paragraph = writer::get16(file, writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, module_paragraph));
    if (code.paragraph == 0) return code;
    code.offset = writer::SEGMENT_FILE_OFFSET + std::size_t{code.paragraph} * 16;
    const std::size_t end = code_end(file, info);
    // The min makes the size 0, not a wrapped huge number, when the paragraph points at or past
    // the end.
    code.size = end - std::min(code.offset, end);
    return code;
}

// The start-up stub of the 386 viewer of earlier builds: the entry jump
// over the record, then from 014Ch the code that far-jumps to its code after
// the data, whose paragraph the word at 015Bh holds.
constexpr u8 STUB_386[] = {
    0xE9, 0x49, 0x01,                                                                          // jmp near 014Ch
    0x8C, 0xD8, 0x8C, 0xCA, 0x8E, 0xD2, 0xBC, 0xC0, 0x0F, 0x8E, 0xDA, 0x8E, 0xC2, 0x81, 0xC2,  // from 014Ch
    0x00, 0x00,                                                                                // the paragraph
    0x52, 0x6A, 0x00, 0xCB};
// The jump's 3 bytes come first in STUB_386 but the rest belongs at 014Ch in the segment, so array
// index 3 matches STUB_386_START.
constexpr std::size_t STUB_386_CODE_AT = 3;
constexpr u16 STUB_386_START = 0x014C;
constexpr u16 STUB_386_PARAGRAPH_WORD = 0x015B;

bool has_386_stub(std::span<const u8> file) {
    if (file.size() < writer::SEGMENT_FILE_OFFSET + STUB_386_START + sizeof STUB_386) return false;
    const std::span<const u8> segment = file.subspan(writer::SEGMENT_FILE_OFFSET);
    auto same = [&](std::size_t stub_from, std::size_t stub_to, std::size_t at) {
        return std::equal(STUB_386 + stub_from, STUB_386 + stub_to, segment.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // Array index of the paragraph word: 3 + (015Bh - 014Ch) = 18. Those two bytes differ from
    // file to file, so the comparison runs in three pieces around them.
    const std::size_t word = STUB_386_CODE_AT + (STUB_386_PARAGRAPH_WORD - STUB_386_START);
    return same(0, STUB_386_CODE_AT, 0) && same(STUB_386_CODE_AT, word, STUB_386_START) &&
           same(word + 2, sizeof STUB_386, STUB_386_PARAGRAPH_WORD + 2u);
}

std::optional<ViewerCode> viewer_code(std::span<const u8> file, const ScreenFileInfo& info) {
    // This build's viewer is tried first, then the 386 stub. A file with neither is still read,
    // only without a code entry.
    if (holds_outside_record(file, viewer86::viewer86_region())) return viewer86_code(file, info);
    if (!has_386_stub(file)) return std::nullopt;
    ViewerCode code;
    code.kind = ViewerKind::i386;
    code.paragraph = writer::get16(file, writer::SEGMENT_FILE_OFFSET + STUB_386_PARAGRAPH_WORD);
    code.offset = writer::SEGMENT_FILE_OFFSET + std::size_t{code.paragraph} * 16;
    // Relies on the SAUCE tail and row blocks being known, as the 8086 case does.
    const std::size_t end = code_end(file, info);
    code.size = end - std::min(code.offset, end);
    return code;
}

std::optional<writer::PaletteImage> palette_image(const std::vector<u8>& part) {
    // The part holds the attribute values, one overscan byte and the DAC values in that order;
    // bytes beyond a whole image are ignored.
    if (part.size() < viewer::PALETTE_IMAGE_SIZE) return std::nullopt;
    writer::PaletteImage image;
    std::copy_n(part.begin(), image.attribute.size(), image.attribute.begin());
    image.overscan = part[image.attribute.size()];
    std::copy_n(part.begin() + image.attribute.size() + 1, image.dac.size(), image.dac.begin());
    return image;
}

// Each set is the first 256 x height bytes of its font_set_size bytes.
std::optional<writer::FontSets> font_sets(const BlockInfo& block) {
    // The size is 256 x height, so its high byte is the height: 1000h gives 16. A size below 256
    // gives height 0 and no font. For 1008h the height is still 16 and the 8 spare bytes of each
    // set are left out.
    const u8 height = high_byte(block.font_set_size);
    if (block.font_sets == 0 || height == 0) return std::nullopt;
    const std::size_t size = 256u * height;
    writer::FontSets sets;
    sets.height = height;
    sets.set0.assign(block.fonts.begin(), block.fonts.begin() + size);
    if (block.font_sets == 2) {
        // The second set begins a full font_set_size on, not 256 x height, since spare bytes may
        // lie between the two.
        const auto set1 = block.fonts.begin() + block.font_set_size;
        sets.set1.emplace(set1, set1 + size);
    }
    return sets;
}

}  // namespace

// Takes what describes the picture; file offsets, the index and the viewer's code belong to this
// one file's layout and are left behind.
writer::StoredScreen stored_screen(const ScreenFileInfo& info) {
    writer::StoredScreen screen;
    screen.screen_type = info.screen_type;
    screen.screen_mode = info.screen_mode;
    screen.colour_select = info.colour_select;
    screen.columns = info.columns;
    screen.rows = info.rows;
    screen.row_bytes = info.row_bytes;
    screen.is_colour = info.is_colour != 0;
    screen.mode_call = info.mode_call;
    screen.vesa_mode = info.vesa_mode;
    screen.rows_data = info.rows_data;
    screen.extension = info.extension;
    screen.sauce = info.sauce;
    // The block is kept even when neither a whole palette nor a font can be made of it; either
    // member may then be empty.
    if (info.block) screen.block = writer::FontPaletteBlock{palette_image(info.block->palette), font_sets(*info.block)};
    return screen;
}

bool is_mz_executable(std::span<const u8> file) { return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'; }

bool plays_stream(std::span<const u8> file) {
    viewer::ScreenHeader h;
    // Checks the length itself, since it can be called on a file that read_screen_file has not
    // seen; a file too short simply does not play.
    if (file.size() < writer::HEADER_FILE_OFFSET + sizeof h) return false;
    std::memcpy(&h, file.data() + writer::HEADER_FILE_OFFSET, sizeof h);
    return viewer::has_extension(h) && (h.ext_flags & viewer::EXT_PLAYS) != 0;
}

ScreenFileInfo read_screen_file(std::span<const u8> file) {
    if (!is_mz_executable(file)) throw ScreenFileError("not an MZ executable");
    if (file.size() < writer::BLOCK_FILE_OFFSET)
        throw ScreenFileError(
            fmt::format("shorter than a screen file header ({} of {} bytes)", file.size(), writer::BLOCK_FILE_OFFSET));
    ScreenFileInfo info;
    info.file_size = file.size();
    read_header(file, info);
    info.data_offset = read_block(file, info);
    // decode_rows runs first, as the argument: it fills rows_data and returns where each row's
    // codes begin, which the index is then compared with.
    check_row_index(file, info, decode_rows(file, info));
    if (info.extension && info.extension->row_blocks) read_row_blocks(file, info);
    // ScreenFileInfo does not keep the play flag, so it is asked of the header again. This must
    // come before the SAUCE step, which needs the end of the stream's blocks.
    if (info.extension && plays_stream(file)) read_played_stream(file, info);
    // The tail must be known before viewer_code, which measures the code up to the file's end or,
    // with a kept record, to the end of its pages.
    info.sauce = kept_sauce(file, tail_at(info));
    info.code = viewer_code(file, info);
    return info;
}

}  // namespace reader
