; The stored screen (screen/decoder.cpp): decoded row by row into the
; WorkArea, then moved to video memory in one block.
;
; Decoding stops at the end of the loaded image (at most 64 KB, unless the
; file is extended) and at the first row that does not fit the WorkArea: the
; screen shows what was decoded, and nothing is written outside the WorkArea.

FIRST_RUN_CODE      equ 0xC1
RUN_COUNT_MASK      equ 0x3F
GRAPHICS_BANK_SHIFT equ 13      ; banks of 2000h bytes
; Video memory moved at once: EGA/VGA and Hercules 32 KB, the CGA's 16 KB
; and the MDA's 4 KB, which repeat through the window.
VIDEO_TRANSFER_WORDS equ 16384
CGA_MEMORY_WORDS    equ 8192
MDA_MEMORY_WORDS    equ 2048

decode_screen:
    mov ax, [data_ptr]
    xor dx, dx
; DX:AX = where the first row's codes begin (a 32-bit segment offset); each
; row after it follows on from where the one before ended.
decode_rows_from:
    push bp
    mov bx, ax
    mov cx, dx                      ; CX:BX = the first code
    call data_end
    sub ax, bx
    sbb dx, cx
    jnc .left
    xor ax, ax
    cwd
.left:
    push ax                         ; [bp + 6]: the image's bytes left, low
    push dx                         ; [bp + 4]: high
    ; The codes are read with segment arithmetic, past 64 KB of the
    ; viewer's segment in an extended file.
    mov ax, cx
    mov cl, 12
    shl ax, cl
    mov dx, bx
    mov cl, 4
    shr dx, cl
    add ax, dx
    mov dx, ds
    add ax, dx
    push ax                         ; [bp + 2]: their segment
    and bx, 0x000F
    push bx                         ; [bp + 0]: their offset
    mov bp, sp
    mov es, [work_seg]
    xor cx, cx
.row:
    cmp cx, [hd_rows]
    jae .done
    push cx
    call row_place
    jc .stop
    push di
    call decode_row
    pop di
    pushf
    cmp byte [hd_screen_type], SCREEN_TEXT
    jne .reordered
    mov cx, [hd_row_bytes]
    call reorder_text_row
.reordered:
    popf
    jc .stop
    ; data_ptr: the low word of the offset of the next row's codes.
    call data_end
    sub ax, [bp + 6]
    mov [data_ptr], ax
    pop cx
    inc cx
    jmp .row
.stop:
    pop cx
.done:
    add sp, 8
    pop bp
    ret

; CX = a row -> DI = its offset in the WorkArea, as in video memory: text
; rows one after the other, CGA scan lines in two banks of 8 KB, the scan
; lines of Hercules (and of any other type) in four. CX = its decoded
; length. CF set when it does not fit the WorkArea: a text row with its
; scratch copy behind it, a graphics row where it starts (bytes that fall
; outside are dropped).
row_place:
    mov ax, cx
    mov cx, [hd_row_bytes]
    mov bx, 1
    cmp byte [hd_screen_type], SCREEN_TEXT
    jne .graphics
    shl cx, 1
    jc .no
    mul cx
    mov bx, cx
    shl bx, 1
    jnc .fits
.no:
    stc
    ret
.graphics:
    mov di, ax
    and di, 1
    shr ax, 1
    cmp byte [hd_screen_type], SCREEN_CGA
    je .banked
    shr ax, 1
    mov di, [bp - 2]                ; the row, as decode_rows_from pushed it
    and di, 3
.banked:
    mul cx
    xchg ax, di
    ror ax, 1
    ror ax, 1
    ror ax, 1                       ; the bank x 2000h
    add ax, di
    adc dx, 0
; The rows are placed in order and the first that does not fit ends the
; decoding: every start up to it lies below 64 KB, with what must fit behind.
.fits:
    mov di, ax
    add ax, bx
    cmp ax, WORK_AREA_SIZE + 1
    cmc
    ret

; Decodes one row: its codes from the frame of decode_rows_from at BP,
; ES:DI where it begins, CX its decoded length. The end test follows each
; code, so a row takes at least one, and a run may carry past its end. CF
; set when the image ended first.
decode_row:
.code:
    call next_code_byte
    jc .ended
    mov ah, 1
    cmp al, FIRST_RUN_CODE
    jb .write
    and al, RUN_COUNT_MASK
    mov ah, al
    call next_code_byte
    jc .ended
.write:
    mov bl, ah
    mov bh, 0
    sub cx, bx
    pushf
.put:
    cmp di, WORK_AREA_SIZE          ; bytes past the WorkArea are dropped
    jae .dropped
    stosb
.dropped:
    dec ah
    jnz .put
    popf
    ja .code
    clc
.ended:
    ret

; AL = the next code byte; CF set, nothing read, when the image has none left.
next_code_byte:
    sub word [bp + 6], 1
    sbb word [bp + 4], 0
    jc .done
    lds si, [bp + 0]
    lodsb
    push cs
    pop ds
    mov [bp + 0], si
    test si, si
    jnz .done
    add byte [bp + 3], 0x10         ; 64 KB on
.done:
    ret

; Characters then attributes become character/attribute cells, through the
; scratch area behind the row: ES:DI = the row's start, CX = row_bytes.
reorder_text_row:
    push es
    pop ds
    mov bx, cx
    mov si, di
    add di, cx
    add di, cx
    push di
    push si
    rep movsw
    pop di
    pop si
    mov cx, bx
    jcxz .zero
.cell:
    lodsb
    stosb
    mov al, [si + bx - 1]
    stosb
    loop .cell
.zero:
    mov cx, bx
    xor ax, ax
    rep stosw
    push cs
    pop ds
    ret

copy_to_video:
    call is_ega_active
    jc .shown
    call is_mono_port
    jc .shown
    call video_off                  ; a CGA: the picture goes off
.shown:
    call wait_retrace
    mov cx, VIDEO_TRANSFER_WORDS
    call is_ega_active
    jc move_work_to_video
    mov ch, CGA_MEMORY_WORDS >> 8
    call is_mono_port
    jnc move_work_to_video
    mov ch, MDA_MEMORY_WORDS >> 8
    cmp byte [retrace_mask], HERCULES_RETRACE
    jne move_work_to_video
    mov ch, VIDEO_TRANSFER_WORDS >> 8
; CX words from the WorkArea's start to video memory's.
move_work_to_video:
    mov es, [video_seg]
    mov ds, [work_seg]
    xor si, si
    xor di, di
    rep movsw
    push cs
    pop ds
    ret
