#include "reader/screen_file_verdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "platform/dos86/viewer86.h"
#include "record/mz_header.h"
#include "record/extension.h"
#include "writer/bytes.h"
#include "writer/layout.h"
#include "writer/viewer_region.h"

namespace reader {
namespace {

// The layout's executable header: the image behind 3 paragraphs, entered at
// 0008h:0000h, the viewer's first byte (the simulated PC runs the core from
// there alone).
constexpr u16 HEADER_PARAGRAPHS = writer::MZ_HEADER_SIZE / 16;
constexpr u16 ENTRY_CS = writer::SEGMENT_FILE_OFFSET / 16 - HEADER_PARAGRAPHS, ENTRY_IP = 0;
// The paragraphs of the PSP, ahead of the load image in the program's block.
constexpr u32 PSP_PARAGRAPHS = 0x10;

// The load image's length as DOS takes it from the header: the pages, the
// last one holding as many bytes as it says (0: a whole page), less the
// header.
std::size_t image_bytes(std::span<const u8> file) {
    const std::size_t pages = writer::get16(file, viewer::MZ_PAGES);
    const std::size_t last = writer::get16(file, viewer::MZ_LAST_PAGE_BYTES) % viewer::MZ_PAGE_SIZE;
    const std::size_t bytes =
        pages * viewer::MZ_PAGE_SIZE - (pages != 0 && last != 0 ? viewer::MZ_PAGE_SIZE - last : 0);
    return bytes - std::min(bytes, writer::MZ_HEADER_SIZE);
}

std::optional<std::string> mz_harm(std::span<const u8> file) {
    const u16 paragraphs = writer::get16(file, viewer::MZ_HEADER_PARAGRAPHS);
    if (paragraphs != HEADER_PARAGRAPHS)
        return fmt::format("its MZ header size is {} paragraphs: the viewer's code lies behind a header of {}",
                           paragraphs, HEADER_PARAGRAPHS);
    const u16 cs = writer::get16(file, viewer::MZ_CS), ip = writer::get16(file, viewer::MZ_IP);
    if (cs != ENTRY_CS || ip != ENTRY_IP)
        return fmt::format("its MZ entry point {:04X}h:{:04X}h is not the viewer's, {:04X}h:{:04X}h", cs, ip, ENTRY_CS,
                           ENTRY_IP);
    return std::nullopt;
}

// What DOS loads ends here, as a file offset.
std::size_t loaded_end(std::span<const u8> file) { return std::min(file.size(), writer::MZ_HEADER_SIZE + image_bytes(file)); }

// The viewer keeps image_pages x 32 + 64 paragraphs (a 16-bit sum) and
// frees the rest: the PSP and all that DOS loaded must stay inside.
std::optional<std::string> image_pages_harm(std::span<const u8> file, const ScreenFileInfo& info) {
    const u32 kept = (u32{info.image_pages} * 32 + 64) & 0xFFFF;
    const u32 loaded = PSP_PARAGRAPHS + static_cast<u32>((loaded_end(file) - writer::MZ_HEADER_SIZE + 15) / 16);
    if (kept >= loaded) return std::nullopt;
    return fmt::format("its viewer page count {} keeps {} paragraphs, fewer than the {} that DOS loads it in",
                       info.image_pages, kept, loaded);
}

std::optional<std::string> data_harm(std::span<const u8> file, const ScreenFileInfo& info) {
    const std::size_t end = loaded_end(file);
    if (info.data_end() > end)
        return fmt::format("its MZ page count {} loads up to file offset {:X}h, short of the data's end at {:X}h",
                           info.mz_pages, end, info.data_end());
    if (info.index_offset == 0) return std::nullopt;
    const std::size_t index_size = info.row_blocks
                                       ? std::size_t{viewer::BLOCK_INDEX_ENTRY} * info.row_blocks->offsets.size()
                                       : std::size_t{viewer::ROW_INDEX_ENTRY} * info.stored_rows();
    const std::size_t index_end = writer::SEGMENT_FILE_OFFSET + std::size_t{info.index_offset} + index_size;
    if (index_end > end)
        return fmt::format("its MZ page count {} loads up to file offset {:X}h, short of the {} index's end at {:X}h",
                           info.mz_pages, end, info.row_blocks ? "block" : "row", index_end);
    if (!info.row_blocks || info.row_blocks->streamed || info.row_blocks->end() <= end) return std::nullopt;
    return fmt::format("its MZ page count {} loads up to file offset {:X}h, short of the row blocks' end at {:X}h",
                       info.mz_pages, end, info.row_blocks->end());
}

// The module that the header names must be this viewer's, with the playback
// code when the file plays, loaded whole but for its padding byte.
std::optional<std::string> module_harm(std::span<const u8> file, const ScreenFileInfo& info) {
    if (!info.code || info.code->kind != ViewerKind::i8086 || info.code->paragraph == 0) return std::nullopt;
    const std::size_t flags = writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, ext_flags);
    const std::span<const u8> plain = viewer86::viewer86_module();
    const std::vector<u8> module = (file[flags] & viewer::EXT_PLAYS) != 0 ? writer::viewer_module_that_plays()
                                                                          : std::vector<u8>(plain.begin(), plain.end());
    const std::size_t at = info.code->offset, used = module.size() - 1;
    const bool loaded = at <= loaded_end(file) && loaded_end(file) - at >= used;
    if (loaded && std::equal(module.begin(), module.begin() + static_cast<std::ptrdiff_t>(used),
                             file.begin() + static_cast<std::ptrdiff_t>(at)))
        return std::nullopt;
    return fmt::format("its module paragraph {:04X}h does not name the viewer's module {}", info.code->paragraph,
                       loaded ? "(other bytes are there)" : "(it lies past what DOS loads)");
}

// The 386 viewer's code after the data is entered with a far jump.
std::optional<std::string> code_386_harm(std::span<const u8> file, const ScreenFileInfo& info) {
    if (!info.code || info.code->kind != ViewerKind::i386 || info.code->offset < loaded_end(file)) return std::nullopt;
    return fmt::format("its 386 code paragraph {:04X}h lies past what DOS loads", info.code->paragraph);
}

}  // namespace

std::optional<std::string> harm_in(std::span<const u8> file, const ScreenFileInfo& info) {
    for (auto harm : {mz_harm(file), image_pages_harm(file, info), data_harm(file, info), module_harm(file, info),
                      code_386_harm(file, info)})
        if (harm) return harm;
    return std::nullopt;
}

void check_runnable(std::span<const u8> file, const ScreenFileInfo& info) {
    if (const std::optional<std::string> harm = harm_in(file, info))
        throw ScreenFileError(fmt::format("the viewer cannot run it safely: {}", *harm));
}

ScreenFileInfo read_runnable_screen_file(std::span<const u8> file) {
    ScreenFileInfo info = read_screen_file(file);
    check_runnable(file, info);
    return info;
}

}  // namespace reader
