; Mode set and restore (modes/mode_set.cpp): the stored screen's mode and
; the entry mode, each set with the picture dark and the palette black.

NO_TOOL_MODE equ 0xFF
MODE_SET_SETTLE_TICKS equ 8  ; the monitor settles on the new mode before anything is drawn

; AX = an extended mode-set call, or 0 for the plain BIOS call; CL = the
; mode, which the extended call takes in BL.
set_mode_by_call:
    test ax, ax
    jz .plain
    mov bl, cl
    mov bh, 0
    int 0x10
    ret
.plain:
    mov al, cl
    int 0x10
    ret

prepare_mode_set:
    call video_off
    call blacken_palette
    mov al, 0
    call set_colour_select
    jmp video_off

settle_after_mode_set:
    call refresh_current_mode
    call video_off
    call hide_cursor
    call palette_load_on
    mov cx, MODE_SET_SETTLE_TICKS
    jmp delay_ticks

set_screen_mode:
    call prepare_mode_set
    cmp word [screen_palette_len], 0
    je .set
    call palette_load_off
.set:
    mov bx, [hd_vesa_mode]
    test bx, bx
    jz .by_call
    mov ax, 0x4F02
    int 0x10
    jmp settle_after_mode_set
.by_call:
    mov ax, [hd_mode_call]
    mov cl, [hd_screen_mode]
    call set_mode_by_call
    jmp settle_after_mode_set

restore_entry_mode:
    cmp byte [mode_changed], 0
    je .done
    call prepare_mode_set
    cmp word [saved_palette_seg], 0
    je .scan_lines
    call palette_load_off
.scan_lines:
    mov ah, [entry_misc_output]
    and ah, MISC_SYNC_BITS
    mov al, 0x01                    ; 350 lines
    cmp ah, 0x80
    je .select
    inc ax                          ; 400 lines
    cmp ah, 0x40
    jne .mode
.select:
    mov bl, 0x30
    call alternate_select
.mode:
    mov cl, [tool_mode]
    cmp cl, NO_TOOL_MODE
    jne .call
    mov cl, [entry_mode]
.call:
    mov ax, [entry_mode_call]
    call set_mode_by_call
    call settle_after_mode_set
    ; The entry geometry again: the sums of rows and columns compared.
    mov ax, [entry_rows]            ; entry_columns follows it
    add al, ah
    sbb ah, ah
    mov cx, [cur_columns]           ; cur_rows follows it
    add cl, ch
    sbb ch, ch
    cmp ax, cx
    je .done
    cmp byte [entry_columns], 132
    jne .lines
    mov al, 132
    mov ah, [entry_rows]
    call set_vesa_wide_text
    jc .done
.lines:
    mov al, [entry_rows]
    jmp set_line_text
.done:
    ret

restore_display:
    call restore_entry_mode
    call clear_screen
    call video_on
    mov al, [entry_colour_select]
    call set_colour_select
    call restore_entry_fonts
    call hide_cursor
    call restore_entry_palette
    mov bx, MODULE_ICE_RESTORE
    jmp call_module
