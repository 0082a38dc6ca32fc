; Text geometries beyond the plain BIOS modes (modes/text_geometry.cpp):
; 43-, 50- and 28-line EGA/VGA text from the ROM fonts, 132-column text
; through VBE.

LINES_350       equ 0x01
LINES_400       equ 0x02
ROM_FONT_8X8    equ 0x12
ROM_FONT_8X14   equ 0x11
CURSOR_8X8      equ 0x0607
CURSOR_8X14     equ 0x0C0D
; A VGA monitor that sees the sync polarity change switches its line rate;
; the picture waits for it.
SYNC_CHANGE_TICKS equ 5

; AL = rows: the 50-, 28- or 43-line text (44 counts as 43); CF clear, with
; nothing done, for any other count.
set_line_text:
    mov bx, (LINES_400 << 8) | ROM_FONT_8X8
    mov cx, CURSOR_8X8
    cmp al, 50
    je build_text_geometry
    mov bl, ROM_FONT_8X14
    mov cx, CURSOR_8X14
    cmp al, 28
    je build_text_geometry
    mov bx, (LINES_350 << 8) | ROM_FONT_8X8
    mov cx, CURSOR_8X8
    cmp al, 43
    je build_text_geometry
    cmp al, 44
    je build_text_geometry
    clc
    ret

; BH = the scan-line code, BL = the ROM font, CX = the cursor shape.
build_text_geometry:
    push cx
    push bx
    mov al, bh
    mov bl, 0x30
    call alternate_select
    call palette_load_off
    call bios_es
    mov ax, 0x0003
    cmp word [es:BIOS_CRTC_PORT], COLOUR_CRTC
    je .mode
    mov al, 0x07
.mode:
    int 0x10
    call refresh_current_mode
    call video_off
    call palette_load_on
    pop ax
    mov ah, 0x11
    mov bl, 0
    int 0x10
    call video_off
    call refresh_current_mode
    pop cx
    mov ah, 0x01
    int 0x10
    call video_off
    call hide_cursor
    mov al, 0x00
    mov bl, 0x20                    ; the alternate print-screen routine
    call alternate_select
    call settle_if_sync_changed
    stc
    ret

settle_if_sync_changed:
    call is_vga
    jnc .done
    mov dx, MISC_OUTPUT_READ
    in al, dx
    xor al, [entry_misc_output]
    test al, MISC_SYNC_BITS
    jz .done
    mov cx, SYNC_CHANGE_TICKS
    jmp delay_ticks
.done:
    ret

; AL = columns, AH = rows: the VBE text mode of 132 columns with 25, 43 or
; 50 rows. CF set when the columns or the rows come out as wanted; clear,
; with nothing done, for a pair without a mode.
set_vesa_wide_text:
    cmp al, 132
    jne .none
    mov bx, 0x0109
    cmp ah, 25
    je .set
    inc bx
    cmp ah, 43
    je .set
    inc bx
    cmp ah, 50
    jne .none
.set:
    push ax
    push bx
    call palette_load_off
    pop bx
    mov ax, 0x4F02
    int 0x10
    call refresh_current_mode
    call video_off
    call hide_cursor
    call palette_load_on
    pop ax
    cmp al, [cur_columns]
    je .shown
    cmp ah, [cur_rows]
    je .shown
.none:
    clc
    ret
.shown:
    stc
    ret
