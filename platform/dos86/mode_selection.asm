; Screen mode selection (modes/mode_selection.cpp): the stored screen shown
; on the adapter found, by one of three paths, or refused.

HERCULES_ALLOW_GRAPHICS equ 0x03    ; configuration switch: graphics and page 1
HERCULES_GRAPHICS_DARK  equ 0x02
HERCULES_GRAPHICS_ON    equ 0x0A
HERCULES_CRTC_REGISTERS equ 16
; About a second for the monitor to lock onto the graphics timing before
; the picture is drawn.
HERCULES_SYNC_TICKS     equ 18
MDA_MODE                equ 7
COLOUR_80_MODE          equ 2
LAST_CGA_TEXT_MODE      equ 3

select_screen_mode:
    mov al, [hd_screen_type]
    cmp al, SCREEN_HERCULES
    jne .not_hercules
    mov dx, msg_mono_adapter
    cmp byte [retrace_mask], HERCULES_RETRACE
    jne refuse_adapter
    jmp show_hercules_screen
.not_hercules:
    cmp al, SCREEN_CGA
    jne show_text_screen
    call is_mono_port
    jc refuse_colour_adapter
    mov al, [hd_screen_mode]
    cmp al, [entry_mode]
    je .drawn
    mov byte [mode_changed], 1
    call set_screen_mode
.drawn:
    call decode_screen
    call copy_to_video
    call load_screen_palette
picture_on:
    call video_on
    mov al, [hd_colour_select]
    jmp set_colour_select

refuse_colour_adapter:
    mov dx, msg_colour_adapter
    jmp refuse_adapter

; The card is programmed register by register after the BIOS's mode 7. On
; a Hercules card the status port is 3BAh, so set_mode_control writes the
; display mode control port 3B8h.
show_hercules_screen:
    mov ax, MDA_MODE
    int 0x10
    cli
    mov dx, HERCULES_CONFIG_PORT
    mov al, HERCULES_ALLOW_GRAPHICS
    out dx, al
    mov al, HERCULES_GRAPHICS_DARK
    call set_mode_control
    mov dx, [crtc_port]
    mov si, hercules_crtc_table
    xor ax, ax
.register:
    out dx, al
    inc dx
    xchg al, ah
    lodsb
    out dx, al
    xchg al, ah
    dec dx
    inc ax
    cmp al, HERCULES_CRTC_REGISTERS
    jb .register
    sti
    mov cx, HERCULES_SYNC_TICKS
    call delay_ticks
    mov byte [mode_changed], 1
    call decode_screen
    call copy_to_video
    call wait_retrace
    mov al, HERCULES_GRAPHICS_ON
    jmp set_mode_control

show_text_screen:
    mov ax, [hd_columns]
    call is_mono_port
    jnc .colour_port
    cmp ax, 40
    je refuse_colour_adapter
    cmp al, 80
    jne .modes
    cmp byte [hd_screen_mode], MDA_MODE
    je .modes
    mov byte [hd_screen_mode], MDA_MODE
    jmp .modes
.colour_port:
    cmp al, 80
    jne .modes
    cmp byte [hd_screen_mode], MDA_MODE
    jne .modes
    mov byte [hd_screen_mode], COLOUR_80_MODE
.modes:
    call text_geometry_in_place
    jc .draw
    mov byte [mode_changed], 1
    call set_screen_mode
    call is_extended
    jnc .plain_geometry
    call reach_exact_geometry
    jmp .draw
.plain_geometry:
    call reach_text_geometry
    jnc refuse_text_geometry
.draw:
    call decode_screen
    call load_screen_fonts
    call is_extended
    jnc .shown
    ; A stored font brings rows of its own height: the geometry is judged
    ; once it is loaded, and both columns and rows must be in place.
    call refresh_current_mode
    call stored_geometry_shown
    jnc refuse_text_geometry
.shown:
    call hide_cursor
    mov bx, MODULE_PLAYED_SCREEN    ; CF set: a played file, shown and played
    call call_module
    jc text_geometry_in_place.done
    call copy_to_video
    call load_screen_palette
    mov bx, MODULE_ICE_OFF
    call call_module
    jmp picture_on

; The restore sets the entry mode again whatever came before the refusal: a
; stored font may have changed the rows and the font of a mode never set.
refuse_text_geometry:
    mov byte [mode_changed], 1
    call restore_display
    call cursor_to_row1
    call restore_cursor_shape
    jmp refuse_geometry

; CF set when the display already shows the stored geometry in a text mode.
text_geometry_in_place:
    call stored_size_current
    jnc .done
    cmp byte [vga_alpha_mode], 0
    jne .yes
    mov al, [entry_mode]
    cmp al, MDA_MODE
    je .yes
    cmp al, LAST_CGA_TEXT_MODE + 1
.done:
    ret
.yes:
    stc
    ret

; CF set when the current mode has the stored columns and rows.
stored_size_current:
    mov al, [hd_columns]
    mov ah, [hd_rows]
    sub ax, [cur_columns]           ; cur_rows follows it
    cmp ax, 1
    ret

; After the mode set: CF set when the stored geometry is shown, trying the
; alternate geometries where the columns came out right.
reach_text_geometry:
    call stored_size_current
    jnc .different
    call is_vga
    jnc .yes
    call check_text_mode
    cmp byte [vga_alpha_mode], 0
    jne .yes
    jmp .wide
.different:
    call is_ega_active
    jnc .wide
    mov al, [hd_columns]
    cmp al, [cur_columns]
    jne .wide
    mov al, [hd_rows]
    call set_line_text
    jc .done
.wide:
    mov al, [hd_columns]
    mov ah, [hd_rows]
    jmp set_vesa_wide_text
.yes:
    stc
.done:
    ret
