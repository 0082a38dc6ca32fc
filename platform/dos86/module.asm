; The head of the module: the entries that call_module takes, at fixed
; offsets, and the module's way to the viewer's routines. Every entry runs
; with DS the viewer's segment and returns far.

module_entries:
    jmp near ice_capture
    jmp near ice_off
    jmp near ice_restore
    jmp near tall_tick_key
    jmp near tall_wait_key
    jmp near played_screen

; SI = a routine of the viewer's segment: called through viewer_gate, back
; here. BX is lost on the way.
viewer_call:
    pop bx
    push cs
    push bx
    push ds
    mov bx, viewer_gate
    push bx
    retf

; A played file's text screen and its playback, whose code follows the
; module in those files alone (playback.asm); CF clear for any other file.
played_screen:
    test byte [hd_ext_flags], EXT_PLAYS
    jz .other                       ; CF clear
    jmp show_and_play
.other:
    retf
