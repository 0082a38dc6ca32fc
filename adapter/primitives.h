#pragma once
// The short fixed sequences through which the viewer acts on the display.

#include "platform/platform.h"

namespace viewer {

// Returns when the retrace bit of the status port goes from clear to set, or
// when it has not done so for two ticks of the BIOS clock.
void wait_retrace();
void video_off();
void video_on();
// Keeps the BIOS copy of the mode-control register (0040:0065h).
void store_mode_control(u8 value);
// Moves the hardware cursor off screen; the BIOS cursor position stays.
void hide_cursor();
void blacken_palette();
void palette_load_off();
void palette_load_on();
void clear_screen();
void cursor_to_bottom();
void cursor_to_row1();
void restore_cursor_shape();
// Background/border colour and CGA palette from a colour-select byte.
void set_colour_select(u8 value);
// Attribute bit 7 blinks (on) or brightens the background (off): through the
// video BIOS on an EGA or VGA, the mode-control register elsewhere; BIOS byte
// 0040:0065h follows.
void set_blink(bool on);
// What BIOS byte 0040:0065h says of blinking.
bool bios_blinks();
// Waits for count changes of the BIOS tick count, at least one.
void delay_ticks(u16 count);

}  // namespace viewer
