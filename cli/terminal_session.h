#pragma once
// A real terminal for `vitrine show`: raw mode for the keyboard and the
// alternate screen for the picture, both put back exactly on every way out
// (signals too), and the simulated PC's clock tied to real time.

#include <functional>
#include <optional>

#include "render/terminal.h"

namespace sim {
class Machine;
}

namespace cli {

bool is_terminal(int fd);
// The terminal's size, or the fallback when standard output is not one.
render::TerminalSize terminal_size(render::TerminalSize fallback);

class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Keys typed in the terminal go to the machine's keyboard; its clock
    // runs at 18.2 ticks a second. `before_key_wait` runs each time the
    // viewer waits for a key with nothing typed ahead, `at_tick` at each
    // tick once its moment has come (a stream that plays is drawn so).
    void attach(sim::Machine& machine, std::function<void()> before_key_wait, std::function<void()> at_tick);
};

}  // namespace cli
