#include "writer/viewer_region.h"

#include <algorithm>

#include "platform/dos/dos_image.h"
#include "writer/bytes.h"
#include "writer/initial_state.h"
#include "writer/layout.h"

namespace writer {

std::vector<u8> viewer_region(u16 image_pages, u16 code_paragraph) {
    std::vector<u8> region(VIEWER_REGION_SIZE, 0);
    std::span<const u8> stub = dos_viewer_stub();
    std::copy(stub.begin(), stub.end(), region.begin());
    const StateBytes state = initial_state(image_pages);
    std::copy(state.begin(), state.end(), region.begin() + viewer::STATE_OFFSET);
    put16(region, DOS_CODE_PARAGRAPHS_WORD, code_paragraph);
    return region;
}

u16 code_paragraph(std::size_t data_end_segment_offset) {
    return static_cast<u16>((data_end_segment_offset + 15) / 16);
}

void append_viewer_code(std::vector<u8>& file, u16 code_paragraph) {
    file.resize(SEGMENT_FILE_OFFSET + std::size_t{code_paragraph} * 16, 0);
    append(file, dos_viewer_code());
}

std::size_t viewer_code_size() { return dos_viewer_code().size(); }

}  // namespace writer
