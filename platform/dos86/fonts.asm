; Screen fonts (screen/fonts.cpp): the entry font sets saved from plane 2
; at start, the stored sets loaded through the BIOS, the entry sets put back.

COLOUR_PLANE_ENABLE equ 0x12
PALETTE7            equ 0x07
EGA_SCAN_LINES      equ 350     ; an EGA without the VGA's line rates
ALL_PLANES          equ 0x0F
MAX_FONT_HEIGHT     equ 32
FONT_SLOT_BYTES     equ 32
SECOND_FONT_BLOCK   equ 0x4000
; The saved block holds each entry set at the greatest height it can have.
ONE_SET_PARAGRAPHS  equ 256 * MAX_FONT_HEIGHT / 16 + 2
TWO_SET_PARAGRAPHS  equ 2 * 256 * MAX_FONT_HEIGHT / 16 + 2

; CF set when the two bytes of font_pair differ: two sets.
two_sets:
    mov ax, [font_pair]
    sub al, ah
    neg al
    ret

; AL = the height the saved block is sized for; a BIOS byte above it cannot
; be a real character height and would overrun the block.
entry_height:
    mov al, [entry_char_height]
    cmp al, MAX_FONT_HEIGHT
    jb .done
    mov al, MAX_FONT_HEIGHT
.done:
    ret

open_font_plane:
    mov si, font_plane_open
    jmp write_register_table

close_font_plane:
    mov si, font_plane_close_colour
    call is_mono_port
    jnc write_register_table
    mov si, font_plane_close_mono
; SI = a table of the record: five words of index (low) and value (high),
; two to the sequencer, three to the graphics controller.
write_register_table:
    mov cx, 5
    mov dx, SEQUENCER_INDEX
.register:
    cmp cl, 3
    jne .same_port
    mov dx, GRAPHICS_INDEX
.same_port:
    lodsw
    out dx, ax
    loop .register
    ret

; SI = the plane offset of a font block, DI = the next free offset in the
; saved block -> DI moved on past the entry set copied there.
copy_font_set:
    call entry_height
    mov bl, al
    mov es, [saved_font_seg]
    mov ax, FONT_PLANE_SEGMENT
    mov ds, ax
    mov dx, 256
.character:
    mov cl, bl
    mov ch, 0
    push si
    rep movsb
    pop si
    add si, FONT_SLOT_BYTES
    dec dx
    jnz .character
    push cs
    pop ds
    ret

; SI = the plane offset, DI = the saved offset: one set, with interrupts off
; while the font plane is mapped.
copy_entry_set:
    cli
    push si
    call open_font_plane
    pop si
    call copy_font_set
    call close_font_plane
    sti
    ret

save_entry_fonts:
    cmp byte [font_set_size + 1], 0     ; a font of height 0 is none: no BIOS loads one
    je .done
    mov bx, ONE_SET_PARAGRAPHS
    call two_sets
    jnc .allocate
    mov bx, TWO_SET_PARAGRAPHS
.allocate:
    mov ah, 0x48
    int 0x21
    jc .done
    mov [saved_font_seg], ax
    xor si, si
    xor di, di
    call copy_entry_set
    call two_sets
    jnc .done
    mov si, SECOND_FONT_BLOCK
    call entry_height
    mov ah, al
    mov al, 0
    mov di, ax
    jmp copy_entry_set
.done:
    ret

; ES:BP = a font set, BL = the font block, BH = its height.
load_font:
    mov cx, 256
    xor dx, dx
    mov ax, 0x1110
    int 0x10
    ret

; BL = the character map select.
select_char_map:
    mov ax, 0x1103
    int 0x10
    ret

; BL = an attribute controller register, BH = its value.
set_attribute_register:
    mov ax, 0x1000
    int 0x10
    ret

load_screen_fonts:
    cmp word [saved_font_seg], 0
    je .done
    mov al, [font_set_size + 1]
    mul byte [cur_rows]
    cmp ax, EGA_SCAN_LINES
    jbe .load
    call is_vga
    jc .load
    mov word [saved_font_seg], 0
.done:
    ret
.load:
    mov bl, 0x00
    call two_sets
    jnc .map
    mov bl, 0x04                    ; attribute bit 3 selects font block 1
.map:
    call select_char_map
    push ds
    pop es
    mov bp, [screen_font_ptr]
    mov bh, [font_set_size + 1]
    mov bl, 0
    call load_font
    call two_sets
    jnc .done
    mov bp, [screen_font_ptr]
    add bp, [font_set_size]
    mov bh, [font_set_size + 1]
    mov bl, 1
    call load_font
    mov bx, 0x0700 | COLOUR_PLANE_ENABLE
    jmp set_attribute_register

; Register 7 goes back to its entry value (read on a VGA; 7 elsewhere, as
; the BIOS sets it). A two-set screen left the colour plane enable at 07h,
; which hides attribute bit 3; it goes back to 0Fh, the value of every BIOS
; text mode, also when the restore set no mode.
restore_entry_fonts:
    cmp word [saved_font_seg], 0
    je .done
    mov al, [char_height]
    cmp al, [entry_char_height]
    jne .done
    mov es, [saved_font_seg]
    call entry_height
    mov bh, al
    xor bp, bp
    mov bl, 0
    call load_font
    call two_sets
    jnc .map
    call entry_height
    mov bh, al
    mov ah, al
    mov al, 0
    mov bp, ax
    mov bl, 1
    mov es, [saved_font_seg]
    call load_font
.map:
    mov bl, [entry_char_map]
    call select_char_map
    mov bh, [entry_palette7]
    mov bl, PALETTE7
    call set_attribute_register
    call two_sets
    jnc .done
    mov bx, (ALL_PLANES << 8) | COLOUR_PLANE_ENABLE
    jmp set_attribute_register
.done:
    ret
