; iCE colours (adapter/primitives.cpp set_blink, its callers in
; adapter/entry_state.cpp, modes/exact_text.cpp and modes/mode_set.cpp):
; attribute bit 7 brightens the background while the screen shows.

BLINK_ENABLE equ 0x20   ; mode control: attribute bit 7 blinks
; Some EGA BIOSes do not act on the blink call (DOSBox's EGA among them),
; and an EGA's attribute registers cannot be read back: the mode control of
; the text modes, as IBM's EGA tables hold it, is written with bit 3 set or
; clear. The index keeps the palette driving the display.
ATTRIBUTE_MODE_CONTROL   equ 0x10 | 0x20
MODE_CONTROL_COLOUR_TEXT equ 0x08
MODE_CONTROL_MONO_TEXT   equ 0x0E
ATTRIBUTE_BLINK          equ 0x08

; The blink setting at entry, from the BIOS's copy of the mode control.
ice_capture:
    test byte [hd_ext_flags], EXT_ICE
    jz .done
    mov ax, BIOS_DATA
    mov es, ax
    mov al, [es:BIOS_MODE_CONTROL]
    and al, BLINK_ENABLE
    mov cl, 5
    shr al, cl
    mov [hd_entry_blink], al
.done:
    retf

ice_off:
    mov al, 0
    jmp ice_set
ice_restore:
    mov al, [hd_entry_blink]
ice_set:
    test byte [hd_ext_flags], EXT_ICE
    jz .done
    call set_blink
.done:
    retf

; AL = 0: attribute bit 7 brightens the background; otherwise it blinks.
; Through the video BIOS on an EGA or VGA, the mode-control register
; elsewhere; BIOS byte 0040:0065h follows.
set_blink:
    mov bl, 0
    test al, al
    jz .bios
    inc bx
.bios:
    cmp byte [ega_rows], 0
    je .mode_control
    push bx
    mov ax, 0x1003
    int 0x10
    pop bx
    cmp byte [vga_present], 0
    jne .done
    mov al, MODE_CONTROL_COLOUR_TEXT
    cmp word [crtc_port], MONO_CRTC
    jne .ega_value
    mov al, MODE_CONTROL_MONO_TEXT
.ega_value:
    test bl, bl
    jnz .ega_write
    and al, ~ATTRIBUTE_BLINK
.ega_write:
    mov ah, al
    mov dx, [status_port]
    in al, dx
    mov dx, ATTRIBUTE_PORT
    mov al, ATTRIBUTE_MODE_CONTROL
    out dx, al
    mov al, ah
    out dx, al
.done:
    ret
.mode_control:
    mov al, [mode_control]
    and al, ~BLINK_ENABLE
    test bl, bl
    jz .set
    or al, BLINK_ENABLE
.set:
    mov si, set_mode_control
    jmp viewer_call
