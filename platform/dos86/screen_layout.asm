; The stored layout (record/screen_layout.cpp): the optional
; FontPaletteBlock and the first byte of the compressed data, found in the
; viewer's own image, and how far the image goes.

; DX:AX = the bytes of the load image from the viewer's segment on, as the
; page count says (at least one page: the file that DOS loaded).
image_bytes:
    mov ax, [image_pages]
    mov dx, 512
    mul dx
    sub ax, SEGMENT_FILE_OFFSET
    sbb dx, 0
    ret

; DX:AX = the end of what the viewer reads of its image: at most 64 KB.
image_end:
    call image_bytes
    test dx, dx
    jz .done
    mov dx, 1
    xor ax, ax
.done:
    ret

; DX:AX = where the compressed data may end: image_end, or for an extended
; file, which reads with segment arithmetic, the end of the whole image.
data_end:
    call is_extended
    jc image_bytes
    jmp image_end

; CF set for a file with vitrine's own header fields.
is_extended:
    cmp word [hd_ext_signature], EXT_SIGNATURE
    jne .no
    cmp byte [hd_ext_version], EXT_VERSION
    stc
    je .done
.no:
    clc
.done:
    ret

locate_screen_data:
    call image_end
    mov bp, dx
    mov di, ax                      ; BP:DI = the end of the image
    mov ax, BLOCK_OFFSET
    cwd
    call word_at
    cmp bx, BLOCK_MARKER
    jne .data
    call next_word
    mov [screen_palette_len], bx
    inc ax
    inc ax
    mov [screen_palette_ptr], ax
    add ax, bx                      ; q, past the palette part
    adc dx, 0
    call word_at
    mov [font_set_size], bx
    call next_word
    mov [font_pair], bx
    call next_word
    push ax
    call clamp_to_image
    mov [screen_font_ptr], ax
    pop ax
    mov bx, [font_set_size]
    add ax, bx
    adc dx, 0
    mov cx, [font_pair]
    cmp cl, ch
    je .data
    add ax, bx
    adc dx, 0
.data:
    call clamp_to_image
    mov [data_ptr], ax
    ret

; DX:AX moved on to the next word, and BX = the word there (word_at).
next_word:
    add ax, 2
    adc dx, 0
; DX:AX = a segment offset -> BX = the word there, or 0 when it is not
; wholly inside the image that ends at BP:DI: a damaged block is not
; followed into memory that is not the file's.
word_at:
    xor bx, bx
    push ax
    push dx
    add ax, 1
    adc dx, 0
    call below_image_end
    pop dx
    pop ax
    jnc .done
    mov si, ax
    mov bx, [si]
.done:
    ret

; DX:AX = a segment offset -> AX = it, or where the image that ends at
; BP:DI stops, when it lies beyond.
clamp_to_image:
    call below_image_end
    jc .done
    mov ax, di
    test bp, bp
    jz .done
    mov ax, 0xFFFF
.done:
    ret

; CF set when DX:AX lies below BP:DI.
below_image_end:
    cmp dx, bp
    jne .done
    cmp ax, di
.done:
    ret
