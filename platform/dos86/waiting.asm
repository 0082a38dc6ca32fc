; Waiting (run/waiting.cpp): the tick loop, the key wait, the key list.

ESC                 equ 0x1B
CTRL_C              equ 0x03
FIRST_EXTENDED_SCAN equ 0x3B
LAST_EXTENDED_SCAN  equ 0x51

wait_for_exit:
    call tick_loop
    cmp word [timer_ticks], 1
    jne .done
    cmp byte [no_wait], 0
    jne .done
.key:
    mov ax, 0x0C07                  ; type-ahead emptied, then a key without echo
    int 0x21
    cmp al, CTRL_C
    je exit_on_ctrl_c
    test al, al
    jnz .normal
    ; An extended key of a piece that scrolls is the module's.
    mov bx, MODULE_WAIT_KEY
    call call_module
    jnc .not_scrolling
    test al, al
    jz .key
.done:
    ret
.not_scrolling:
    xor al, al
.normal:
    cmp word [key_list], 0
    je .done
    call match_key
    jnc .key
    ret

tick_loop:
    call wait_next_tick
    call poll_key
    test al, al
    jnz .key
    ; An extended key reads as 0 and its scan code comes with the next
    ; poll; a tall piece takes it at once, so that the key scrolls.
    mov bx, MODULE_TICK_KEY
    call call_module
    jmp .plain
.key:
    cmp al, ESC
    je .done
    cmp al, CTRL_C
    je exit_on_ctrl_c
.plain:
    mov byte [exit_code], 0
    mov ax, [elapsed_ticks]
    cmp ax, [timer_ticks]
    jb tick_loop
.done:
    ret

exit_on_ctrl_c:
    mov byte [exit_code], EXIT_ERROR
    ret

wait_next_tick:
    mov ah, 0x00
    int 0x1A
    mov bx, dx
.same:
    mov ah, 0x00
    int 0x1A
    cmp dx, bx
    je .same
    inc word [elapsed_ticks]
    ret

; AL = a key, 0 without one (or for the first byte of an extended key).
poll_key:
    mov dl, 0xFF
    mov ah, 0x06
    int 0x21
    ret

read_key:
    mov ah, 0x07
    int 0x21
    ret

; AL = the key read, 0 for an extended key, whose scan code is read here.
; Sets wanted_key and exit_code; CF set on a match.
match_key:
    mov cl, 0
    test al, al
    jnz match_letter
    call read_key
; AL = the scan code of an extended key.
match_scan:
    call letter_of_scan
    test al, al
    jz no_match
    mov cl, 1
; AL = the key, CL = 1 for an extended key.
match_letter:
    cmp al, 'a'
    jb .upper
    cmp al, 'z'
    ja .upper
    sub al, 0x20
.upper:
    mov [wanted_key], al
    mov ch, al
    call list_lookup
    mov [exit_code], bh
    ; A match, or a list without entries.
    sub bl, bh
    cmp bl, 1
no_match:
    ret

; AL = a scan code -> the character that stands for it in the list, or 0.
letter_of_scan:
    sub al, FIRST_EXTENDED_SCAN
    cmp al, LAST_EXTENDED_SCAN - FIRST_EXTENDED_SCAN + 1
    jae .none
    mov bx, ext_key_letters
    xlat
    ret
.none:
    mov al, 0
    ret

; CH = the key, CL = 1 for an extended key -> BL = its position in the
; list (1 for the first entry) or 0, BH = the entries read up to there.
list_lookup:
    mov es, [psp_seg]
    mov si, [key_list]
    xor bx, bx
.clear:
    mov dl, 0                       ; DL: the '\' prefix
.entry:
    call tail_byte
    cmp al, CR
    je .end
    cmp al, ';'
    je .end
    cmp al, ' '
    je .clear
    cmp al, 0x09
    je .clear
    cmp al, ','
    je .clear
    cmp al, '/'
    je .clear
    cmp al, ':'
    je .clear
    cmp al, '\'
    jne .counted
    mov dl, 1
    jmp .entry
.counted:
    inc bh
    cmp al, ch
    jne .clear
    cmp dl, cl
    jne .clear
    mov bl, bh
.end:
    ret
