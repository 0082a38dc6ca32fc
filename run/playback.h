#pragma once
// A played file's stream on the display at its pace (writer/extended_layout.md):
// from the blank screen to the last frame, timed from the BIOS tick count and
// the timer's count within a tick.

namespace viewer {

// Plays the stream; whether the wait follows. Esc and Ctrl-C end the
// program as they end a wait; another key, or a block that cannot be had,
// shows the last frame at once.
bool play_stream();

}  // namespace viewer
