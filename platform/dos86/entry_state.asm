; Adapter detection and the entry state (adapter/entry_state.cpp): what the
; display is at entry, which adapter shows it, and the fields of the
; current mode after each mode change.

RESIDENT_TOOL_QUERY    equ 0x5441
TOOL_ANSWERS_MODE_CALL equ 0x0630
EGA_NOT_ACTIVE         equ 0x08
VGA_ANSWER             equ 0x1A
CHAR_MAP_SELECT        equ 0x03
GRAPHICS_MISC          equ 0x06
HERCULES_READS         equ 0xFFFF
CGA_MDA_ROWS           equ 25   ; their BIOS keeps no row count

capture_entry_state:
    mov ax, 0x0500                  ; display page 0
    int 0x10
    mov al, [hd_screen_mode]
    mov [wanted_mode_copy], al
    call check_vesa_mode
    ; The current mode's fields as a refresh finds them (the BIOS keeps
    ; 3B4h or 3D4h as the CRTC port, so its status port and video segment
    ; are the ones that the port's block gives; no EGA is known yet, so 25
    ; rows), then the entry's own.
    call refresh_current_mode
    mov al, [es:BIOS_MODE]
    mov [entry_mode], al
    mov al, [cur_columns]
    mov [entry_columns], al
    mov al, [es:BIOS_COLOUR_SELECT]
    mov [entry_colour_select], al
    mov al, [char_height]
    mov [entry_char_height], al
    mov al, [es:BIOS_EGA_INFO]
    mov [ega_info], al
    mov bx, MODULE_ICE_CAPTURE
    call call_module
    mov bh, 0
    mov ah, 0x03
    int 0x10
    mov [entry_cursor_shape], cx
    ; A keyboard service that does not know the query returns DL and BX as
    ; they were passed, which reads as no tool.
    mov ax, RESIDENT_TOOL_QUERY
    xor bx, bx
    mov dl, 0xFF
    int 0x16
    mov [tool_mode], dl
    cmp bx, TOOL_ANSWERS_MODE_CALL
    jb .no_call
    mov [entry_mode_call], cx
.no_call:
    call locate_screen_data
    ; EGA/VGA: a BIOS without the font functions leaves DL at 0.
    mov ax, 0x1130
    xor bx, bx
    cwd
    int 0x10
    test dl, dl
    jz detect_hercules
    test byte [ega_info], EGA_NOT_ACTIVE
    jnz detect_hercules
    inc dx
    mov [cur_rows], dl
    mov [entry_rows], dl
    mov [ega_rows], dl
    mov ax, 0x1A00
    int 0x10
    cmp al, VGA_ANSWER
    jne detect_hercules
    mov [vga_present], al
    call check_text_mode
    mov dx, SEQUENCER_INDEX
    mov al, CHAR_MAP_SELECT
    call read_indexed
    and al, 0x3F
    mov [entry_char_map], al
    mov ax, 0x1007
    mov bl, PALETTE7
    int 0x10
    mov [entry_palette7], bh
    mov dx, MISC_OUTPUT_READ
    in al, dx
    mov [entry_misc_output], al
; Only a Hercules card moves bit 7 of its status port; an EGA/VGA on a
; monochrome display is no Hercules.
detect_hercules:
    call is_mono_port
    jnc .done
    call is_ega_active
    jc .done
    mov dx, MONO_STATUS
    in al, dx
    and al, HERCULES_RETRACE
    mov ah, al
    mov cx, HERCULES_READS
.read:
    in al, dx
    and al, HERCULES_RETRACE
    call io_delay
    cmp al, ah
    jne .found
    loop .read
.done:
    ret
.found:
    mov byte [retrace_mask], HERCULES_RETRACE
    ret

refresh_current_mode:
    call bios_es
    mov al, [es:BIOS_MODE_CONTROL]
    mov [mode_control], al
    mov al, [es:BIOS_COLUMNS]
    mov [cur_columns], al
    mov al, [es:BIOS_CHAR_HEIGHT]
    mov [char_height], al
    mov ax, [es:BIOS_CRTC_PORT]
    mov [crtc_port], ax
    mov bx, COLOUR_SEGMENT
    mov cx, COLOUR_STATUS
    cmp ax, COLOUR_CRTC
    je .colour
    mov bh, MONO_SEGMENT >> 8
    mov cl, MONO_STATUS & 0xFF
.colour:
    mov [video_seg], bx
    mov [status_port], cx
    mov al, CGA_MDA_ROWS
    call is_ega_active
    jnc .rows
    mov al, [es:BIOS_ROWS_LESS_ONE]
    inc ax
.rows:
    mov [cur_rows], al
    call is_vga
    jnc check_text_mode.done
check_text_mode:
    mov dx, GRAPHICS_INDEX
    mov al, GRAPHICS_MISC
    call read_indexed
    and al, 0x01
    xor al, 0x01
    mov [vga_alpha_mode], al
.done:
    ret

; DX = an index port, AL = the index -> AL = the register's value, read
; with interrupts off between the two.
read_indexed:
    cli
    out dx, al
    call io_delay
    inc dx
    in al, dx
    sti
    ret

; The settling time that older adapters need between register accesses.
io_delay:
    jmp short .flush
.flush:
    ret

; ES = the BIOS data area.
bios_es:
    push ax
    mov ax, BIOS_DATA
    mov es, ax
    pop ax
    ret

; The adapter classes (record/adapter_class.h), as flags.
; CF set on a monochrome display: MDA, Hercules, or an EGA/VGA in a
; monochrome mode.
is_mono_port:
    cmp word [crtc_port], MONO_CRTC
    stc
    je .done
    clc
.done:
    ret

; CF set when an EGA or VGA answered the font query at entry and is the
; active display.
is_ega_active:
    cmp byte [ega_rows], 1
    cmc
    ret

; CF set on a VGA.
is_vga:
    cmp byte [vga_present], 1
    cmc
    ret
