; A window of a piece whose rows after the first screen are in row blocks
; (run/scrolling.cpp, writer/extended_layout.md): block k holds rows k x H to
; k x H + H - 1 of H = rows, block 0 is the first screen in run-length rows.
; A block comes into the cache in the WorkArea from the load image, or
; through DOS from the program's own file when the file streams. A block
; that cannot be had leaves the screen as it was.

BLOCK_LENGTH_MIN    equ BLOCK_STAMP_SIZE

; CX = the window's top row: its rows drawn from the first screen and the
; blocks and moved to video memory, and then top_row is it. When a block
; cannot be had, nothing more is drawn and top_row stays.
show_block_window:
    push cx
    call blocks_fit_work_area
    pop cx
    jc .refused
    push bp
    push cx                         ; [bp + 4]: the top row
    xchg ax, cx
    xor dx, dx
    div word [hd_rows]
    push dx                         ; [bp + 2]: o, the row of block k on top
    push ax                         ; [bp + 0]: k
    call keep_first_screen
    mov bp, sp
    mov ax, [bp + 0]
    test ax, ax
    jnz .from_block
    mov si, [hd_first_screen_offset]
    cmp byte [hd_first_screen_kept], 0
    jne .upper
    call first_screen_rows
    jc .done
    xor si, si
    jmp .upper
.from_block:
    call fetch_block
    jc .done
    mov si, [hd_cache_offset]
.upper:
    ; Rows o to H - 1 of block k become WorkArea rows 0 to H - o - 1.
    mov bp, sp
    mov ax, [bp + 2]
    call row_offset
    add si, ax
    xor di, di
    mov ax, [hd_rows]
    sub ax, [bp + 2]
    call move_work_rows
    cmp word [bp + 2], 0
    je .show
    ; Rows 0 to o - 1 of block k + 1 become rows H - o to H - 1.
    mov ax, [bp + 0]
    inc ax
    call fetch_block
    jc .done
    mov bp, sp
    mov ax, [hd_rows]
    sub ax, [bp + 2]
    call row_offset
    xchg ax, di
    mov si, [hd_cache_offset]
    mov ax, [bp + 2]
    call move_work_rows
.show:
    call show_work_rows
    mov bp, sp
    mov ax, [bp + 4]
    mov [hd_top_row], ax
.done:
    add sp, 6
    pop bp
.refused:
    ret

; CF clear when the screen's rows and the scratch row behind them, the
; cache, the kept first screen where there is one, and the buffer lie one
; after the other within the WorkArea, whatever the header says: then no
; move or decoding writes outside it, and a fetch never writes over the
; window's rows.
blocks_fit_work_area:
    mov ax, [hd_row_bytes]
    shl ax, 1
    mov bx, ax
    mul word [hd_rows]
    test dx, dx
    jnz .no
    mov cx, ax                      ; the screen's rows
    add ax, bx
    jc .no
    cmp [hd_cache_offset], ax
    jb .done
    mov ax, [hd_cache_offset]
    add ax, cx
    jc .no
    mov bx, [hd_first_screen_offset]
    test bx, bx
    jz .buffer
    cmp bx, ax
    jb .done
    xchg ax, bx
    add ax, cx
    jc .no
.buffer:
    cmp [hd_buffer_offset], ax
    jb .done
    cmp word [hd_buffer_offset], WORK_AREA_SIZE + 1
    cmc
    ret
.no:
    stc
.done:
    ret

; AX = k, DX = o of the window to draw. While the window is the first one
; (top_row 0), as the start drew it or a window from row 0 did, the
; WorkArea's rows are the first screen: kept once at first_screen_offset,
; where the header gives them a place, before a window inside the first
; screen needs them or one from inside a block writes over them. A window
; from a block's first row writes over them only when it shows, and then
; the first window is gone: it is left to a window from row 0 later.
keep_first_screen:
    test ax, ax
    jz .keep
    test dx, dx
    jz .done
.keep:
    mov di, [hd_first_screen_offset]
    test di, di
    jz .done
    cmp byte [hd_first_screen_kept], 0
    jne .done
    cmp word [hd_top_row], 0
    jne .done
    mov byte [hd_first_screen_kept], 1
    xor si, si
    mov ax, [hd_rows]
    jmp move_work_rows
.done:
    ret

; The first screen's run-length rows decoded into WorkArea rows 0 to H - 1,
; from where index entry 0 puts them. CF set when the entry is not within
; the image or not past the MZ header and banner.
first_screen_rows:
    xor ax, ax
    call index_entry
    jc .done
    sub ax, SEGMENT_FILE_OFFSET
    sbb dx, 0
    jc .done
    mov si, decode_rows_from
    call viewer_call
    clc
.done:
    ret

; AX = an entry of the index (of rows or of blocks: both have 4-byte
; entries) -> DX:AX = its value. CF set when its four
; bytes are not within the load image, or it is FFFFFFFFh, which the core
; takes for the image's end.
index_entry:
    mov bx, BLOCK_INDEX_ENTRY
    mul bx
    add ax, [hd_index_offset]
    adc dx, [hd_index_offset + 2]
    call within_image
    jc .done
    call far_pointer
    mov ax, [es:di]
    mov dx, [es:di + 2]
    mov cx, ax
    and cx, dx
    cmp cx, 0xFFFF
    cmc
.done:
    ret

; AX = a row -> AX = its offset in a block of rows.
row_offset:
    mul word [hd_row_bytes]
    shl ax, 1
    ret

; AX rows from SI to DI in the WorkArea, forward.
move_work_rows:
    mul word [hd_row_bytes]
    xchg ax, cx
    mov es, [work_seg]
    push ds
    push es
    pop ds
    rep movsw
    pop ds
    ret

; AX = a block, 1 or more: it is in the cache. CF set when it cannot be had;
; the cache then holds none.
fetch_block:
    cmp ax, [hd_cached_block]
    je .done
    push ax
    mov di, BLOCK_LENGTH_MIN
    call stored_block
    jc .failed
    pop ax
    push ax
    push cx
    call block_bytes
    xchg ax, dx
    pop cx
    mov ax, BLOCK_STAMP_SIZE
    call decode_stored
    jc .failed
    pop word [hd_cached_block]
.done:
    ret
.failed:
    pop ax
    stc
    ret

; AX = a block, DI = the least length of a stored block of its kind: its
; stored bytes into the block buffer, their stamp checked; CX = their
; length. CF set when they cannot be had; from the read on, the cache holds
; no block.
stored_block:
    push di
    call block_extent
    pop di
    jc .done
    cmp cx, di
    jb .done
    mov word [hd_cached_block], 0
    push cx
    test byte [hd_ext_flags], EXT_STREAMED
    jnz .streamed
    call copy_block
    jmp .read
.streamed:
    call read_block
.read:
    pop cx
    jc .done
    mov es, [work_seg]
    mov si, [hd_buffer_offset]
    mov ax, [hd_block_stamp]
    cmp [es:si], ax
    jne .no
    mov ax, [hd_block_stamp + 2]
    cmp [es:si + 2], ax
    je .done                        ; CF clear
.no:
    stc
.done:
    ret

; AX = where the codes begin in the stored block in the buffer, CX = its
; length, DX = the bytes they make: decoded into the cache. CF as
; decode_block leaves it.
decode_stored:
    sub cx, ax
    mov si, [hd_buffer_offset]
    add si, ax
    mov di, [hd_cache_offset]
    mov ax, [work_seg]
    push ds
    mov ds, ax
    mov es, ax
    call decode_block
    pop ds
    ret

; AX = a block -> AX = the bytes of its rows: H rows, the last block the
; rows left. A block past the piece (from a top row beyond the last
; window's, which a file may leave in top_row) counts H rows, as the core
; counts them.
block_bytes:
    mov cx, [hd_rows]
    mul cx
    mov bx, [hd_piece_rows]
    sub bx, ax
    mov ax, 0
    sbb ax, dx                      ; AX:BX = the rows from the block's first on
    neg ax
    sbb ax, ax
    or bx, ax                       ; FFFFh rows when the high word is not 0
    cmp bx, cx
    jae .rows
    mov cx, bx
.rows:
    xchg ax, cx
    jmp row_offset

; AX = a block -> DX:AX = its file offset, CX = its stored length. CF set
; when its index entries are not within the load image or the length
; between them is not a stored block's.
block_extent:
    push ax
    inc ax
    call index_entry
    pop bx
    jc .done
    push dx
    push ax
    xchg ax, bx
    call index_entry
    pop cx
    pop bx                          ; BX:CX = the next block's offset
    jc .done
    sub cx, ax
    sbb bx, dx
    jnz .no
    test cl, 1
    jnz .no
    cmp cx, BLOCK_LENGTH_MIN
    jb .done
    mov bx, WORK_AREA_SIZE
    sub bx, [hd_buffer_offset]
    cmp bx, cx
    ret
.no:
    stc
.done:
    ret

; DX:AX = a segment offset, BX = a count of bytes: CF clear when they lie
; within the load image. DX:AX kept.
within_image:
    push ax
    push dx
    add ax, bx
    adc dx, 0
    mov di, ax
    mov cx, dx
    mov si, data_end
    call viewer_call
    cmp dx, cx
    jne .inside
    cmp ax, di
.inside:
    pop dx
    pop ax
    ret

; DX:AX = a segment offset -> ES:DI, the same place with segment arithmetic.
far_pointer:
    mov di, ax
    and di, 0x000F
    mov cl, 4
    shr ax, cl
    mov cl, 12
    shl dx, cl
    add ax, dx
    mov dx, ds
    add ax, dx
    mov es, ax
    ret

; DX:AX = a block's file offset, CX = its length: its bytes from the load
; image into the block buffer. CF set when they are not all within it.
copy_block:
    sub ax, SEGMENT_FILE_OFFSET
    sbb dx, 0
    jc .done
    push cx
    mov bx, cx
    call within_image
    pop bx
    jc .done
    call far_pointer
    mov cx, bx
    shr cx, 1
    mov si, di
    mov di, [hd_buffer_offset]
    mov ax, [work_seg]
    push ds
    push es
    pop ds
    mov es, ax
    rep movsw
    pop ds
    clc
.done:
    ret

; DX:AX = a block's file offset, CX = its length: its bytes read from the
; program's own file into the block buffer, the file opened and closed
; again (messages.asm finds the path the same way). CF set when DOS gives
; no path, or the open, the seek or the read fails or comes short.
read_block:
    push cx
    push dx
    push ax
    mov ax, 0x3000
    int 0x21
    cmp al, FIRST_DOS_WITH_PATH
    jb .failed
    call program_path
    jc .failed
    push ds
    push es
    pop ds
    mov ax, 0x3D00
    int 0x21
    pop ds
    jc .failed
    xchg ax, bx                     ; the handle
    pop dx
    pop cx
    mov ax, 0x4200
    int 0x21
    pop cx
    jc .close
    mov dx, [hd_buffer_offset]
    mov ax, [work_seg]
    push ds
    mov ds, ax
    mov ax, 0x3F00
    int 0x21
    pop ds
    jc .close
    cmp ax, cx
    je .close                       ; CF clear
    stc
.close:
    pushf
    mov ax, 0x3E00
    int 0x21
    popf
    ret
.failed:
    add sp, 6
    stc
    ret

; ES:DX = the program's path, as the messages find it: behind the
; environment's strings. CF set when none is found within the segment.
program_path:
    mov es, [psp_seg]
    mov es, [es:ENVIRONMENT_WORD]
    xor di, di
.strings:
    cmp word [es:di], 0
    je .path
    inc di
    cmp di, LAST_SEARCHED
    jb .strings
    stc
    ret
.path:
    lea dx, [di + 4]
    ret
