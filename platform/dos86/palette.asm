; Palette images (screen/palette.cpp): a VGA's entry palette saved at start
; and written back at the end, the stored palette written when the screen is
; drawn.

OVERSCAN_REGISTER   equ 0x11
PALETTE_SOURCE      equ 0x20    ; the palette drives the display again
SIX_BITS            equ 0x3F
DAC_GROUPS          equ 32      ; the DAC moves in groups of eight colours,
DAC_GROUP_BYTES     equ 24      ; each group in one retrace
SAVED_PALETTE_PARAGRAPHS equ 0x33
; Interrupts are off here, so the BIOS clock stands still: a status bit that
; never shows a retrace is given up on after a fixed number of polls.
RETRACE_POLLS       equ 0xFFFF

; CF set when the entry fonts are not to be saved after it.
save_entry_palette:
    call is_ega_active
    jnc .no_fonts
    call is_vga
    jnc .done
    mov bx, SAVED_PALETTE_PARAGRAPHS
    mov ah, 0x48
    int 0x21
    jc .done
    mov [saved_palette_seg], ax
    mov es, ax
    call read_palette
    clc
.done:
    ret
.no_fonts:
    stc
    ret

; Into the block at ES.
read_palette:
    cli
    xor di, di
    xor bx, bx
.attribute:
    mov al, bl
    call select_attribute
    inc dx
    in al, dx
    stosb
    inc bx
    cmp bl, 16
    jb .attribute
    mov al, OVERSCAN_REGISTER
    call select_attribute
    inc dx
    in al, dx
    stosb
    mov dx, DAC_READ_INDEX
    mov bp, dac_in
    jmp move_dac

dac_in:
    in al, dx
    and al, SIX_BITS
    stosb
    ret

; From ES:SI.
write_palette:
    cli
    xor bx, bx
.attribute:
    mov al, bl
    call select_attribute
    es lodsb
    and al, SIX_BITS
    out dx, al
    inc bx
    cmp bl, 16
    jb .attribute
    mov al, OVERSCAN_REGISTER
    call select_attribute
    es lodsb
    out dx, al
    mov dx, DAC_WRITE_INDEX
    mov bp, dac_out
; After the attribute registers: the palette drives the display again, and
; on a VGA the DAC moves from entry 0 in 32 groups of 8 entries, each when a
; retrace is seen. DX = the DAC's read or write index port, BP = the
; routine that moves one byte through DAC_DATA (in DX).
move_dac:
    push dx
    mov al, PALETTE_SOURCE
    call select_attribute
    pop dx
    call is_vga
    jnc .done
    mov al, 0
    out dx, al
    mov bl, DAC_GROUPS
.group:
    call wait_retrace_seen
    mov cx, DAC_GROUP_BYTES
    mov dx, DAC_DATA
.colour:
    call bp
    loop .colour
    dec bl
    jnz .group
.done:
    sti
    ret

dac_out:
    es lodsb
    out dx, al
    ret

; AL = an attribute controller index: written after a read of the status
; port, which puts the controller's flip-flop on index. DX = 03C0h after.
select_attribute:
    mov dx, [status_port]
    push ax
    in al, dx
    pop ax
    mov dx, ATTRIBUTE_PORT
    out dx, al
    ret

wait_retrace_seen:
    mov dx, [status_port]
    mov cx, RETRACE_POLLS
.poll:
    in al, dx
    test al, DISPLAY_RETRACE
    jnz .done
    loop .poll
.done:
    ret

load_screen_palette:
    mov si, [screen_palette_ptr]
    test si, si
    jz .done
    push ds
    pop es
    jmp write_palette
.done:
    ret

restore_entry_palette:
    mov ax, [saved_palette_seg]
    test ax, ax
    jz .done
    mov es, ax
    xor si, si
    jmp write_palette
.done:
    ret
