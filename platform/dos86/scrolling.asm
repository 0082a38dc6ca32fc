; A piece taller than the display (run/scrolling.cpp, run/waiting.cpp,
; screen/decoder.cpp show_window): it scrolls while the viewer waits,
; Down/Up one row, PgDn/PgUp one display height, Home/End the first and the
; last display.

HOME      equ 0x47
UP        equ 0x48
PAGE_UP   equ 0x49
END_KEY   equ 0x4F
DOWN      equ 0x50
PAGE_DOWN equ 0x51

; The tick loop polled an extended key: its scan code comes with the next
; poll, and a scrolling key scrolls.
tall_tick_key:
    call scrolls
    jnc .done
    mov si, poll_key
    call viewer_call
    call is_scroll_key
    jnc .done
    call scroll_by_key
.done:
    retf

; The key wait read an extended key. CF clear when the piece does not
; scroll (the key is the viewer's as usual); otherwise its scan code is
; read here, and AL = 0 when the wait goes on (the key scrolled, or matches
; nothing), 1 when it ends.
tall_wait_key:
    call scrolls
    jnc .done
    mov si, read_key
    call viewer_call
    push ax
    call scrolls_by
    pop ax
    jc .wait_on
    cmp word [key_list], 0
    je .ends
    mov si, match_scan
    call viewer_call
    jc .ends
.wait_on:
    mov al, 0
    stc
    retf
.ends:
    mov al, 1
    stc
.done:
    retf

; CF set for a text piece taller than the display.
scrolls:
    cmp byte [hd_screen_type], SCREEN_TEXT
    jne .no
    mov ax, [hd_rows]
    cmp ax, [hd_piece_rows]
    ret
.no:
    clc
    ret

; AL = a scan code: CF set for a key that scrolls.
is_scroll_key:
    cmp al, HOME
    je .yes
    cmp al, UP
    je .yes
    cmp al, PAGE_UP
    je .yes
    cmp al, END_KEY
    je .yes
    cmp al, DOWN
    je .yes
    cmp al, PAGE_DOWN
    je .yes
    clc
    ret
.yes:
    stc
    ret

; AL = a scan code: CF set when it scrolled (or would, but moved nothing);
; a key that the /K list names selects instead.
scrolls_by:
    call is_scroll_key
    jnc .no
    cmp word [key_list], 0
    je .scroll
    push ax
    mov si, letter_of_scan
    call viewer_call
    mov ch, al
    mov cl, 1
    mov si, list_lookup
    call viewer_call
    pop ax
    test bl, bl
    jnz .no
.scroll:
    call scroll_by_key
    stc
    ret
.no:
    clc
    ret

; AL = a scrolling key: the window moves, and a key that moves nothing
; draws nothing.
scroll_by_key:
    mov bx, [hd_top_row]
    mov cx, [hd_rows]               ; the display's height
    mov dx, [hd_piece_rows]
    sub dx, cx                      ; the last window's top
    cmp al, HOME
    je .home
    cmp al, END_KEY
    je .end
    cmp al, UP
    je .up_one
    cmp al, PAGE_UP
    je .up
    cmp al, DOWN
    jne .down
    mov cx, 1
.down:
    add cx, bx                      ; top <= last: no carry
    cmp cx, dx
    jb .moved
.end:
    mov cx, dx
    jmp .moved
.up_one:
    mov cx, 1
.up:
    cmp bx, cx
    jbe .home
    neg cx
    add cx, bx
    jmp .moved
.home:
    xor cx, cx
.moved:
    cmp cx, bx
    je .done
    test byte [hd_ext_flags], EXT_BLOCKS
    jnz show_block_window
    mov [hd_top_row], cx
    xchg ax, cx
    jmp show_window
.done:
    ret

; AX = the first row to show: the display's rows from it on, drawn over the
; screen that shows, picture on. The row index gives where its codes begin,
; read when it lies inside the image (index_entry).
show_window:
    call index_entry
    jc .done
    mov si, decode_rows_from
    call viewer_call
    jmp show_work_rows
.done:
    ret

; The display's rows in the WorkArea to video memory, after a retrace.
show_work_rows:
    mov si, wait_retrace
    call viewer_call
    mov ax, [hd_rows]
    mul word [hd_row_bytes]
    xchg ax, cx
    mov si, move_work_to_video
    jmp viewer_call
