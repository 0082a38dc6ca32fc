; A played file's stream (run/playback.cpp, writer/extended_layout.md): the
; steps played from the blank screen at play_rate characters a second,
; timed by the BIOS tick count and the timer's channel 0, block after block
; from the cache. The playback's state is a frame on the stack, which BP
; points at throughout.

STEP_KIND_SHIFT  equ 6
STEP_PACED       equ 0              ; cells that arrive one a character
STEP_CELLS       equ 1              ; cells that show at once
STEP_SCROLL      equ 2
STEP_CLEAR       equ 3
STEP_GOES_ON     equ 0x20
STEP_SAME_COLOUR equ 0x10
STEP_COUNT_BITS  equ 0x0F
STEP_END         equ 0xC0
WAIT_BYTES_MAX   equ 5
BLANK_CHARACTER  equ 0x20
HALF_TICK        equ 0x8000
STREAM_HEAD      equ BLOCK_STAMP_SIZE + STREAM_SIZE_WORD  ; a stored block: the stamp, the size

; The frame.
PF_PHASE    equ 0     ; the time read within the tick; with PF_TICKS the
PF_TICKS    equ 2     ; time read, 48 bits of timer periods (2 words: the ticks passed)
PF_READ     equ 6     ; 3 words: a time to compare with
PF_NOTED    equ 12    ; the tick word last seen
PF_LAST_H   equ 14    ; the count's place in its half at the tick's last read
PF_HALF     equ 16    ; HALF_TICK once the tick is in its second half, else 0
PF_MOMENT   equ 18    ; 2 words: the next change's moment
PF_LAST     equ 22    ; 2 words: the last step's last moment
PF_BLOCK    equ 26    ; the block in the cache
PF_AT       equ 28    ; WorkArea offset of the next step's code
PF_END      equ 30    ; and of its block's end
PF_KIND     equ 32    ; the next change's kind, or the stream's end or failure
PF_COUNT    equ 34    ; its cells or lines left
PF_ROW      equ 36    ; the run's place, after it the last run's end; its attribute
PF_COLUMN   equ 37
PF_COLOUR   equ 38
PF_CELLS    equ 40    ; WorkArea offset of the run's next character
PF_START    equ 42    ; the phase of the first reading: times count from it
PF_START_HALF equ 44  ; HALF_TICK until the start is known to lie in its tick's first half, then 0
PF_SIZE     equ 46

STREAM_FAILED equ 0xFE
STREAM_ENDED equ 0xFF

; CF set when the moment DX:AX (characters) has come at the time SS:SI
; (48 bits of timer periods): time x play_rate >= moment x TIMER_HZ.
moment_came:
    push bp
    sub sp, 8
    mov bp, sp                      ; [bp]: the moment's product, 4 words
    mov bx, ax
    mov cx, dx
    mov ax, TIMER_HZ & 0xFFFF
    mul bx
    mov [bp + 0], ax
    mov [bp + 2], dx
    mov ax, TIMER_HZ & 0xFFFF
    mul cx
    add [bp + 2], ax
    adc dx, 0
    mov [bp + 4], dx
    mov ax, TIMER_HZ >> 16
    mul bx
    add [bp + 2], ax
    adc [bp + 4], dx
    mov ax, TIMER_HZ >> 16
    mul cx
    add [bp + 4], ax
    adc dx, 0
    mov [bp + 6], dx
    mov bx, [hd_play_rate]
    mov ax, [ss:si]
    mul bx
    mov di, ax
    mov cx, dx
    mov ax, [ss:si + 2]
    mul bx
    add ax, cx
    adc dx, 0
    push ax
    mov cx, dx
    mov ax, [ss:si + 4]
    mul bx
    add ax, cx
    adc dx, 0
    pop cx
    sub di, [bp + 0]
    sbb cx, [bp + 2]
    sbb ax, [bp + 4]
    sbb dx, [bp + 6]
    cmc
    lea sp, [bp + 8]
    pop bp
    ret

; The tick word: a new one adds the ticks since the one noted and starts
; the tick's halves afresh. CF set when it was new.
note_tick:
    mov ah, 0x00
    int 0x1A
    mov ax, dx
    sub ax, [bp + PF_NOTED]
    jz .same                        ; CF clear
    mov [bp + PF_NOTED], dx
    add [bp + PF_TICKS], ax
    adc word [bp + PF_TICKS + 2], 0
    xor ax, ax
    mov [bp + PF_PHASE], ax
    mov [bp + PF_LAST_H], ax
    mov [bp + PF_HALF], ax
    stc
.same:
    ret

; The time now: the tick word, the timer's count latched, the tick word
; again. A tick that came between makes the time the tick's start; within
; a tick the time never goes back.
read_time:
    call note_tick
    mov al, TIMER_LATCH_CHANNEL0
    out TIMER_COMMAND, al
    in al, TIMER_CHANNEL0
    mov cl, al
    in al, TIMER_CHANNEL0
    mov ch, al
    push cx
    call note_tick
    pop cx
    sbb ax, ax
    not ax                          ; 0 when a tick came between: the reading is its start
    neg cx
    shr cx, 1                       ; periods since the count was loaded
    and cx, ax
    cmp cx, [bp + PF_LAST_H]
    jae .half
    mov word [bp + PF_HALF], HALF_TICK
    mov ax, [bp + PF_TICKS]
    or ax, [bp + PF_TICKS + 2]
    jnz .half
    mov [bp + PF_START_HALF], ax    ; the count went up in the start's tick: it began in the first half
.half:
    mov [bp + PF_LAST_H], cx
    or cx, [bp + PF_HALF]
    cmp cx, [bp + PF_PHASE]
    jbe .done
    mov [bp + PF_PHASE], cx
.done:
    ret

; CF set when the moment DX:AX has come at the time read.
has_come:
    mov cx, [bp + PF_PHASE]
    mov bx, [bp + PF_TICKS]
    mov di, [bp + PF_TICKS + 2]
    jmp came_since_start

; CF set when the moment DX:AX comes before the tick now running ends, and
; always in the start's tick: its time is read at every retrace, so that the
; count going up shows whether the start lay in the tick's first half.
comes_in_this_tick:
    mov bx, [bp + PF_TICKS]
    mov di, [bp + PF_TICKS + 2]
    mov cx, bx
    or cx, di
    stc
    jz .done
    xor cx, cx
    add bx, 1
    adc di, 0
    jmp came_since_start
.done:
    ret

; DI:BX:CX = a time in periods from the start of the tick the playback
; began in: CF set when the moment DX:AX has come by then. Within the
; start's tick the start's phase is exact; after it, a start not known to
; lie in the first half is taken for the second: the time may run slow by
; half a tick, never fast.
came_since_start:
    mov si, bx
    or si, di
    jz .start_tick
    mov si, [bp + PF_START_HALF]
.start_tick:
    add si, [bp + PF_START]
    sub cx, si
    sbb bx, 0
    sbb di, 0
    mov [bp + PF_READ], cx
    mov [bp + PF_READ + 2], bx
    mov [bp + PF_READ + 4], di
    lea si, [bp + PF_READ]
    jmp moment_came

; The tick word polled until it changes.
wait_tick:
    call note_tick
    jnc wait_tick
    ret

; AX = a block of a played stream, 1 or more: its steps in the cache, CX =
; their bytes. CF set when it cannot be had; the cache then holds none.
fetch_stream_block:
    push ax
    mov di, STREAM_HEAD
    call stored_block
    jc .failed
    mov es, [work_seg]
    mov si, [hd_buffer_offset]
    mov dx, [es:si + BLOCK_STAMP_SIZE]
    dec dx
    cmp dx, STREAM_BLOCK_SIZE
    jae .failed
    inc dx
    push dx
    mov ax, STREAM_HEAD
    call decode_stored
    pop cx
    jc .failed
    pop word [hd_cached_block]
    ret
.failed:
    pop ax
    stc
    ret

; The next step into the frame, from the block in the cache or the next
; one: its kind, count and moment, a run's place, colour and characters.
; The kind is STREAM_ENDED after the end code, STREAM_FAILED when a block
; cannot be had or the step is wrong.
next_step:
    call decode_step
    jnc .done
    mov byte [bp + PF_KIND], STREAM_FAILED
.done:
    ret

; CF set when the step cannot be had.
decode_step:
    mov si, [bp + PF_AT]
    cmp si, [bp + PF_END]
    jne .decode
    mov ax, [bp + PF_BLOCK]
    inc ax
    mov [bp + PF_BLOCK], ax
    call fetch_stream_block
    jc .done
    mov si, [hd_cache_offset]
    add cx, si
    mov [bp + PF_END], cx
.decode:
    mov es, [work_seg]
    mov al, [es:si]                 ; a block holds a byte at least
    inc si
    cmp al, STEP_END
    je .end
    mov bl, al                      ; the header
    mov cl, STEP_KIND_SHIFT
    shr al, cl
    mov [bp + PF_KIND], al
    call step_count
    jc .done
    call step_wait
    jc .done
    mov ax, [bp + PF_MOMENT]
    mov [bp + PF_LAST], ax
    mov ax, [bp + PF_MOMENT + 2]
    mov [bp + PF_LAST + 2], ax
    cmp byte [bp + PF_KIND], STEP_SCROLL
    jb .run
    test bl, STEP_GOES_ON | STEP_SAME_COLOUR
    jnz .wrong
    mov ax, [hd_rows]
    cmp byte [bp + PF_KIND], STEP_SCROLL
    je .lines
    mov ax, 1                       ; a clear counts 1
    cmp ax, [bp + PF_COUNT]
    jne .wrong
    jmp .taken
.lines:
    cmp ax, [bp + PF_COUNT]
    jb .done
    jmp .taken
.run:
    call step_run
    jc .done
.taken:
    mov [bp + PF_AT], si
    clc
.done:
    ret
.end:
    mov byte [bp + PF_KIND], STREAM_ENDED
    cmp si, [bp + PF_END]
    je .taken
.wrong:
    stc
    ret

; AL = the step's next byte, SI past it. CF set at the block's end.
step_byte:
    cmp si, [bp + PF_END]
    cmc
    jc .done
    mov al, [es:si]
    inc si
.done:
    ret

; BL = the header: PF_COUNT from it, or from the count byte or word after
; it. CF set when the count is 0 or runs past the block.
step_count:
    mov al, bl
    and ax, STEP_COUNT_BITS
    jnz .count
    call step_byte
    jc .done
    mov ah, 0
    test al, al
    jnz .count
    call step_byte
    jc .done
    mov ah, al
    call step_byte
    jc .done
    xchg al, ah
    test ax, ax
    jz .zero
.count:
    mov [bp + PF_COUNT], ax
    clc
.done:
    ret
.zero:
    stc
    ret

; The wait's bytes, 7 bits each, the low ones first: PF_MOMENT is the last
; step's last moment and the wait. CF set when they run past the block or
; past 5 bytes.
step_wait:
    push bx
    xor ax, ax
    mov [bp + PF_MOMENT], ax
    mov [bp + PF_MOMENT + 2], ax
    mov cx, 0                       ; CL: the shift, CH: the bytes read
.byte:
    cmp ch, WAIT_BYTES_MAX
    cmc
    jc .back
    call step_byte
    jc .back
    inc ch
    push ax
    and ax, 0x7F
    xor dx, dx
    mov bl, cl
    jmp .test
.shift:
    shl ax, 1
    rcl dx, 1
    dec bl
.test:
    test bl, bl
    jnz .shift
    or [bp + PF_MOMENT], ax
    or [bp + PF_MOMENT + 2], dx
    add cl, 7
    pop ax
    test al, 0x80
    jnz .byte
    mov ax, [bp + PF_LAST]
    mov dx, [bp + PF_LAST + 2]
    add [bp + PF_MOMENT], ax
    adc [bp + PF_MOMENT + 2], dx
    clc
.back:
    pop bx
    ret

; BL = the header of a run: its place (or the last run's end), its colour
; (or the last run's), its characters, all inside the block and the display;
; PF_LAST the moment of its last cell. CF set when they are not.
step_run:
    test bl, STEP_GOES_ON
    jnz .colour
    call step_byte
    jc .done
    mov [bp + PF_ROW], al
    call step_byte
    jc .done
    mov [bp + PF_COLUMN], al
.colour:
    test bl, STEP_SAME_COLOUR
    jnz .characters
    call step_byte
    jc .done
    mov [bp + PF_COLOUR], al
.characters:
    mov [bp + PF_CELLS], si
    mov cx, [bp + PF_COUNT]
    mov ax, [bp + PF_END]
    sub ax, si
    cmp ax, cx
    jb .done
    add si, cx
    mov al, [bp + PF_ROW]
    mov ah, 0
    cmp ax, [hd_rows]
    cmc
    jc .done
    mov al, [bp + PF_COLUMN]
    add ax, cx                      ; no carry: the count is a block's at most
    cmp [hd_columns], ax
    jb .done
    cmp byte [bp + PF_KIND], STEP_PACED
    jne .done                       ; CF clear
    dec cx
    add [bp + PF_LAST], cx
    adc word [bp + PF_LAST + 2], 0
    clc
.done:
    ret

; The next change shown: a cell of a paced run, or a whole step; then the
; next step read when this one is done.
show_change:
    mov al, [bp + PF_KIND]
    cmp al, STEP_CELLS
    ja .lines
    jb .paced
.cell:
    call put_cell
    dec word [bp + PF_COUNT]
    jnz .cell
    jmp next_step
.paced:
    call put_cell
    add word [bp + PF_MOMENT], 1
    adc word [bp + PF_MOMENT + 2], 0
    dec word [bp + PF_COUNT]
    jz next_step
    ret
.lines:
    mov es, [video_seg]
    xor di, di
    mov ax, [hd_rows]
    cmp byte [bp + PF_KIND], STEP_SCROLL
    jne .blank
    ; The rows move up; blank rows come in at the bottom.
    mov bx, [bp + PF_COUNT]
    sub ax, bx
    mul word [hd_row_bytes]
    xchg ax, cx                     ; the words kept
    mov ax, bx
    mul word [hd_row_bytes]
    mov si, ax
    shl si, 1
    push ds
    push es
    pop ds
    rep movsw
    pop ds
    xchg ax, bx                     ; the rows that come in
.blank:
    mul word [hd_row_bytes]
    xchg ax, cx
    call blank_cell
    rep stosw
    jmp next_step

; AX = a space in the blank attribute.
blank_cell:
    mov al, BLANK_CHARACTER
    mov ah, [hd_play_blank]
    ret

; The run's next cell to video memory.
put_cell:
    mov al, [bp + PF_ROW]
    mov ah, 0
    mul word [hd_row_bytes]
    add al, [bp + PF_COLUMN]
    adc ah, 0
    shl ax, 1
    xchg ax, di
    mov es, [work_seg]
    mov si, [bp + PF_CELLS]
    mov al, [es:si]
    mov ah, [bp + PF_COLOUR]
    mov es, [video_seg]
    stosw
    inc word [bp + PF_CELLS]
    inc byte [bp + PF_COLUMN]
    ret

; DX:AX = the moment of the next change, or the stream's length after its
; end.
next_moment:
    mov ax, [hd_play_length]
    mov dx, [hd_play_length + 2]
    cmp byte [bp + PF_KIND], STREAM_ENDED
    je .done
    mov ax, [bp + PF_MOMENT]
    mov dx, [bp + PF_MOMENT + 2]
.done:
    ret

; A played file's text screen, in place of its rows (modes/exact_text.cpp):
; the blank screen, the palette, the blink switch and the picture on, then
; the playback. CF set when the wait follows. Esc and Ctrl-C end the program
; here, as after its wait (run/viewer_main.cpp).
show_and_play:
    call show_blank_screen
    mov si, load_screen_palette
    call viewer_call
    test byte [hd_ext_flags], EXT_ICE
    jz .picture
    mov al, 0
    call set_blink
.picture:
    mov si, picture_on
    call viewer_call
    call play_stream
    jnc .leave
    retf
.leave:
    cmp byte [leave_screen], 0
    jne .cursor
    mov si, restore_display
    call viewer_call
.cursor:
    mov si, cursor_to_bottom
    call viewer_call
    mov si, restore_cursor_shape
    call viewer_call
    mov si, exit_program
    call viewer_call

; As the rows go to video memory (copy_to_video), a space in the blank
; attribute in each of the screen's cells.
show_blank_screen:
    mov si, is_ega_active
    call viewer_call
    jc .shown
    mov si, is_mono_port
    call viewer_call
    jc .shown
    mov si, video_off
    call viewer_call
.shown:
    mov si, wait_retrace
    call viewer_call
    mov ax, [hd_rows]
    mul word [hd_row_bytes]
    xchg ax, cx
    call blank_cell
    mov es, [video_seg]
    xor di, di
    rep stosw
    ret

; Plays the stream (run/playback.cpp). CF set when the wait follows: the
; stream played to its end, or a key or a block that cannot be had cut it
; short and the last frame shows.
play_stream:
    push bp
    sub sp, PF_SIZE
    mov bp, sp
    xor ax, ax
    mov [bp + PF_BLOCK], ax
    mov [bp + PF_AT], ax
    mov [bp + PF_END], ax
    mov [bp + PF_LAST], ax
    mov [bp + PF_LAST + 2], ax
    mov [bp + PF_ROW], ax           ; and the column
    mov al, [hd_play_blank]
    mov [bp + PF_COLOUR], al
    call stream_fits_work_area
    jc .cut
    xor ax, ax
    mov [bp + PF_PHASE], ax
    mov [bp + PF_TICKS], ax
    mov [bp + PF_TICKS + 2], ax
    mov [bp + PF_LAST_H], ax
    mov [bp + PF_HALF], ax
    mov ah, 0x00
    int 0x1A
    mov [bp + PF_NOTED], dx
    call read_time
    mov ax, [bp + PF_TICKS]         ; a tick within the first reading: the start lies in its first half
    or ax, [bp + PF_TICKS + 2]
    cmp ax, 1
    sbb ax, ax
    and ax, HALF_TICK
    mov [bp + PF_START_HALF], ax
    xor ax, ax                      ; a tick within the first reading is the one it starts in
    mov [bp + PF_TICKS], ax
    mov [bp + PF_TICKS + 2], ax
    mov ax, [bp + PF_PHASE]
    mov [bp + PF_START], ax
    call next_step
.read:
    call read_time
.due:
    cmp byte [bp + PF_KIND], STREAM_FAILED
    jae .shown
    call next_moment
    call has_come
    jnc .shown
    call show_change
    jmp .due
.shown:
    cmp byte [bp + PF_KIND], STREAM_FAILED
    je .cut
    jb .key
    call next_moment
    call has_come
    jc .back
.key:
    mov dl, 0xFF
    mov ah, 0x06
    int 0x21
    cmp al, ESC
    je .left
    cmp al, CTRL_C
    je .ctrl_c
    test al, al
    jnz .cut
    call next_moment
    call comes_in_this_tick
    jc .retrace
    call wait_tick
    jmp .read
.retrace:
    mov si, wait_retrace
    call viewer_call
    jmp .read
.cut:
    call show_work_rows
    stc
    jmp .back
.ctrl_c:
    mov byte [exit_code], EXIT_ERROR
.left:
    clc
.back:
    lea sp, [bp + PF_SIZE]
    pop bp
    ret

; CF clear when the screen's rows and the scratch row behind them, the cache
; of a whole block and the buffer lie one after the other within the
; WorkArea, as the header places them.
stream_fits_work_area:
    mov ax, [hd_rows]
    mul word [hd_row_bytes]
    add ax, [hd_row_bytes]
    adc dx, 0                       ; the rows and the scratch row, in words
    mov cx, [hd_cache_offset]
    shr cx, 1
    cmp cx, ax
    adc dx, 0
    neg dx                          ; CF set unless they lie below the cache
    jc .done
    mov ax, [hd_cache_offset]
    add ax, STREAM_BLOCK_SIZE
    jc .done
    cmp [hd_buffer_offset], ax
    jb .done
    cmp word [hd_buffer_offset], WORK_AREA_SIZE + 1
    cmc
.done:
    ret
