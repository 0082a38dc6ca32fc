; Display primitives (adapter/primitives.cpp): the short fixed sequences
; through which the viewer acts on the display.

VIDEO_ENABLE        equ 0x08
CURSOR_HIGH         equ 0x0E
CURSOR_LOW          equ 0x0F
BLANK_ATTRIBUTE     equ 0x07
CGA_GRAPHICS_640    equ 6
LAST_IBM_MODE       equ 7   ; the modes beyond it are a BIOS's own
; A status bit that never changes must not stop the viewer: on an IBM MDA
; bit 3 is the video signal, which stays clear while the picture is off. A
; wait that has not ended within POLLS_PER_LOOK polls looks at the BIOS
; clock, and gives up RETRACE_WAIT_TICKS ticks later: longer than any frame.
POLLS_PER_LOOK      equ 256
RETRACE_WAIT_TICKS  equ 2

; Returns when the retrace bit of the status port goes from clear to set,
; or when it has not done so for two ticks of the BIOS clock.
wait_retrace:
    mov bh, 0
    call wait_status
    mov bh, [retrace_mask]
; BH = the retrace bits wanted: polls until they read so, or the time is up.
wait_status:
    mov dx, [status_port]
    mov bl, [retrace_mask]
    xor di, di                      ; DI: the clock looked at, SI: when
.look:
    mov cx, POLLS_PER_LOOK
.poll:
    in al, dx
    and al, bl
    cmp al, bh
    je .done
    loop .poll
    call bios_ticks
    test di, di
    jz .first_look
    sub ax, si
    cmp ax, RETRACE_WAIT_TICKS
    jb .look
.done:
    ret
.first_look:
    mov si, ax
    inc di
    jmp .look

; AX = the low word of the BIOS tick count.
bios_ticks:
    call bios_es
    mov ax, [es:BIOS_TICKS]
    ret

; The EGA/VGA blank the picture through the attribute controller's palette
; address source; the other adapters through the mode-control register.
video_off:
    mov cx, 0xF700                  ; CH: mode control AND, CL: OR
    jmp switch_picture
video_on:
    mov cx, 0xFF00 | VIDEO_ENABLE
switch_picture:
    push cx
    call wait_retrace
    pop cx
    call is_ega_active
    jnc .mode_control
    mov dx, [status_port]
    in al, dx
    mov al, cl                      ; palette address source 20h, or 0
    shl al, 1
    shl al, 1
    mov dx, ATTRIBUTE_PORT
    out dx, al
    ret
.mode_control:
    mov al, [mode_control]
    and al, ch
    or al, cl
; AL = the mode-control register: kept in mode_control and the BIOS's copy,
; written to the port two below the status port (3D8h, 3B8h).
set_mode_control:
    mov [mode_control], al
    call store_mode_control
    mov dx, [status_port]
    dec dx
    dec dx
    out dx, al
    ret

; AL -> BIOS byte 0040:0065h, the BIOS's copy of the mode-control register.
store_mode_control:
    call bios_es
    mov [es:BIOS_MODE_CONTROL], al
    ret

; The cursor location goes off screen; the BIOS cursor position stays.
hide_cursor:
    mov dx, [crtc_port]
    mov ax, 0xFF00 | CURSOR_HIGH
    call .register
    mov al, CURSOR_LOW
.register:
    out dx, al
    inc dx
    xchg al, ah
    out dx, al
    xchg al, ah
    dec dx
    ret

; All palette registers, the overscan and the DAC to 0, from WorkArea bytes
; 0-767 as a table of zeros.
blacken_palette:
    mov es, [work_seg]
    xor di, di
    mov cx, 384
    xor ax, ax
    rep stosw
    cwd
    mov ax, 0x1002
    int 0x10
    xor bx, bx
    mov cx, 256
    xor dx, dx
    mov ax, 0x1012
    int 0x10
    ret

palette_load_off:
    mov al, 0x01
    jmp palette_load
palette_load_on:
    mov al, 0x00
palette_load:
    mov bl, 0x31
; AL, BL: an alternate select call (INT 10h function 12h).
alternate_select:
    mov ah, 0x12
    int 0x10
    ret

clear_screen:
    call wait_retrace
    mov dh, [cur_rows]
    dec dh
    mov dl, [cur_columns]
    dec dl
    xor cx, cx
    mov bh, BLANK_ATTRIBUTE
    mov ax, 0x0600
    int 0x10
    ret

cursor_to_bottom:
    mov dh, [cur_rows]
    dec dh
    dec dh
    jmp set_cursor_row
cursor_to_row1:
    mov dh, 1
; DH = the row: column 0 of page 0.
set_cursor_row:
    mov dl, 0
    mov bh, 0
    mov ah, 0x02
    int 0x10
    ret

restore_cursor_shape:
    mov cx, [entry_cursor_shape]
    mov ah, 0x01
    int 0x10
    ret

; AL = a colour-select byte: background/border colour and CGA palette.
; Nothing in a BIOS's own modes beyond 7, where a BIOS may take either call
; as a CGA palette change (adapter/primitives.cpp).
set_colour_select:
    call is_mono_port
    jc .done
    cmp byte [hd_screen_mode], CGA_GRAPHICS_640
    je .done
    call bios_es
    cmp byte [es:BIOS_MODE], LAST_IBM_MODE
    ja .done
    mov bl, al
    and bx, 0x1F                ; BH = 0: the border
    push ax
    mov ah, 0x0B
    int 0x10
    pop bx
    mov cl, 5
    shr bl, cl
    and bx, 1
    inc bh                      ; BH = 1: the palette
    mov ah, 0x0B
    int 0x10
.done:
    ret

; CX = a count: waits for that many changes of the BIOS tick count, at
; least one.
delay_ticks:
    call bios_es
    xor bx, bx
.change:
    mov ax, [es:BIOS_TICKS]
.same:
    cmp ax, [es:BIOS_TICKS]
    je .same
    inc bx
    cmp bx, cx
    jb .change
    ret
