#include "dos_screen_file.h"

#include <algorithm>

#include "platform/dos/dos_image.h"
#include "record/viewer_state.h"
#include "writer/bytes.h"
#include "writer/layout.h"

namespace testing_support {

std::vector<u8> with_dos_viewer(std::vector<u8> file, std::span<const u8> stub, std::span<const u8> code) {
    constexpr std::size_t segment = writer::SEGMENT_FILE_OFFSET;
    constexpr std::size_t record_end = viewer::STATE_OFFSET + sizeof(viewer::ViewerState);
    std::copy(stub.begin(), stub.begin() + viewer::STATE_OFFSET, file.begin() + segment);
    std::copy(stub.begin() + record_end, stub.end(), file.begin() + segment + record_end);

    std::size_t code_offset = (file.size() - segment + 15) / 16 * 16;
    file.resize(segment + code_offset, 0);
    writer::append(file, code);
    writer::put16(file, segment + writer::DOS_CODE_PARAGRAPHS_WORD, static_cast<u16>(code_offset / 16));

    auto pages = static_cast<u16>(writer::page_count(file.size()));
    writer::put16(file, 4, pages);
    writer::put16(file, segment + viewer::STATE_OFFSET, pages);
    return file;
}

}  // namespace testing_support
