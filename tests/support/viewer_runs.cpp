#include "support/viewer_runs.h"

#include "sim/native_run.h"
#include "writer/screen_file.h"

namespace testing_support {

writer::StoredScreen patterned_text_screen(u16 columns, u16 rows, u8 mode) {
    std::vector<u8> cells;
    for (u32 cell = 0; cell < u32(columns) * rows; ++cell) {
        cells.push_back(static_cast<u8>('A' + cell % 26));
        cells.push_back(static_cast<u8>(1 + cell % 127));
    }
    return writer::text_screen(columns, rows, cells, mode, mode != 7);
}

std::vector<u8> screen_file(const writer::StoredScreen& screen) { return writer::build_screen_file(screen); }

std::vector<u8> text_screen_file(u16 columns, u16 rows, u8 mode) {
    return screen_file(patterned_text_screen(columns, rows, mode));
}

std::vector<u8> with_compressed_data(std::vector<u8> file, const std::vector<u8>& codes) {
    constexpr std::size_t DATA_FILE_OFFSET = 0xB0 + viewer::BLOCK_OFFSET;
    constexpr std::size_t IMAGE_PAGES_FILE_OFFSET = 0xB0 + viewer::STATE_OFFSET;
    file.resize(DATA_FILE_OFFSET);
    file.insert(file.end(), codes.begin(), codes.end());
    u16 pages = static_cast<u16>((file.size() + 511) / 512);
    file[4] = file[IMAGE_PAGES_FILE_OFFSET] = low_byte(pages);
    file[5] = file[IMAGE_PAGES_FILE_OFFSET + 1] = high_byte(pages);
    return file;
}

std::unique_ptr<sim::Machine> loaded_machine(const std::vector<u8>& file, std::string_view tail,
                                             const sim::MachineConfig& config) {
    auto machine = std::make_unique<sim::Machine>(config);
    machine->load(file, tail);
    return machine;
}

viewer::ViewerState& record(sim::Machine& machine) {
    return *reinterpret_cast<viewer::ViewerState*>(
        machine.memory().data(sim::linear_address(machine.viewer_segment(), viewer::STATE_OFFSET)));
}

viewer::ScreenHeader& screen_header(sim::Machine& machine) {
    return *reinterpret_cast<viewer::ScreenHeader*>(
        machine.memory().data(sim::linear_address(machine.viewer_segment(), viewer::HEADER_OFFSET)));
}

bool run_routine(sim::Machine& machine, const std::function<void()>& routine) {
    record(machine).psp_seg = machine.start().psp;
    return sim::run_as_viewer(machine, routine);
}

std::vector<sim::TraceEvent> calls(const sim::Machine& machine, u8 number, u16 ax) {
    std::vector<sim::TraceEvent> found;
    for (const auto& event : machine.trace().events())
        if (event.kind == sim::TraceEvent::Kind::interrupt && event.number == number && event.in.ax == ax)
            found.push_back(event);
    return found;
}

}  // namespace testing_support
