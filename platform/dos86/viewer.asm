; The viewer of every screen file, in 8086 code: the same routines as the
; C++ core (run/ exit/ adapter/ screen/ modes/), under the same names, one
; file per family. The C++ core is the reference; the tests hold the two
; equal run by run.
;
; Conventions, throughout:
; - DS is the viewer's segment (the segment of this file's first byte), ES
;   is free for one access after another, SS is the stack's; CLD holds.
; - Every register is scratch across a call; a routine's arguments and
;   results are in the registers its comment names.
; - A yes or no comes back in CF, set when what the routine's comment names
;   holds (for a test, yes). Not ZF: DOS and the BIOS answer in CF, a
;   comparison of sizes or a borrow leaves its answer there at no cost, and
;   INC, DEC and MOV keep it; only an equality costs one to four bytes to
;   turn into CF. Measured when it was chosen: CF took 9 bytes more of
;   this region than ZF would have, but ZF would cost more than that in the
;   module, whose routines mostly compare sizes and pass on DOS's answers.
; - The ViewerState record at 0003h-014Bh and the ScreenHeader at 0FC0h are
;   the only data: the writer stores their initial values in the file.
;
; The code runs to 0FBFh at most. What only tall pieces, iCE screens and
; played files need is in the section `module`, which the writer puts after
; the data of those files alone (extension.asm).

CPU 8086
[map symbols viewer86.map]     ; written where the build runs nasm
BITS 16

%include "layout.inc"         ; made by the build from the core's headers
%include "module_layout.inc"

section viewer start=0 vstart=0

entry:
    jmp near start_up               ; always three bytes
    times STATE_OFFSET + STATE_SIZE - ($ - $$) db 0  ; the record, stored by the writer

; DOS starts the program with DS = ES = the PSP, the stack in the image
; banner; only this entry and setup_memory use that stack.
start_up:
    mov ax, ds
    push cs
    pop ds
    cld
    mov [psp_seg], ax
    call setup_memory
    call capture_entry_state
    call save_entry_palette
    jc .options
    call save_entry_fonts
.options:
    call parse_options
    call disable_ctrl_break
    call select_screen_mode
    call wait_for_exit
    cmp byte [leave_screen], 0
    jne .cursor
    call restore_display
.cursor:
    call cursor_to_bottom
    call restore_cursor_shape
    jmp exit_program

%include "memory.asm"
%include "exit.asm"
%include "messages.asm"
%include "options.asm"
%include "waiting.asm"
%include "screen_layout.asm"
%include "decoder.asm"
%include "palette.asm"
%include "fonts.asm"
%include "entry_state.asm"
%include "vesa_check.asm"
%include "primitives.asm"
%include "mode_selection.asm"
%include "exact_text.asm"
%include "mode_set.asm"
%include "text_geometry.asm"
%include "extension.asm"

viewer_code_end:
    times header - ($ - $$) db 0    ; fails when the code passes 0FBFh

; The code that only extended files need, run in a segment of its own after
; the data: entered by a far call from call_module, it reaches the viewer's
; routines through viewer_call.
section module start=MODULE_IMAGE_START vstart=0

%include "module.asm"
%include "blink.asm"
%include "scrolling.asm"
%include "block_window.asm"
%include "row_blocks.asm"

    db 0    ; DOS may leave a file's last byte unloaded (511 bytes in its last page)
module_end:

; The code that only played files need, which follows the module in their
; files alone, in its segment.
section playback follows=module vfollows=module

%include "playback.asm"

    db 0    ; as the module's
