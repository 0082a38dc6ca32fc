; A row block's codes into its cells (writer/row_blocks.h): a token, its
; literals, then the match's offset and length, until the block's bytes are
; made. Every length is checked before its copy, so that no byte goes past
; the block's end nor is read past its codes. The common forms (counts in
; the token, a one-byte offset) take the straight way through the loop, and
; a token without literals goes straight to its match.

LITERAL_FIELD_MAX equ 7
MATCH_FIELD_MAX   equ 15
MATCH_LENGTH_MIN  equ 3
LENGTH_WORD_FOLLOWS equ 0xFF
NEAR_OFFSET       equ 0x80          ; the token's bit: the offset is one byte, in cells

; DS:SI = a block's codes, CX = their length (SI + CX within the segment);
; ES:DI = where its bytes go, DX = their count (DI + DX within the segment),
; ES = DS. CF clear when the codes make the DX bytes; what follows them is
; not looked at. CF set when they go wrong first: the bytes up to there are
; made, none past DX. The block is made when a copy ends it: even a block of
; no bytes takes a token.
decode_block:
    push bp
    mov bp, si
    add bp, cx                      ; the codes' end
    push di                         ; the block's start
    add dx, di                      ; its end
.sequence:
    cmp si, bp
    jae .fail
    lodsb
    mov bl, al                      ; the token
    mov cl, 4
    shr al, cl
    and ax, LITERAL_FIELD_MAX
    jz .no_literals
    cmp al, LITERAL_FIELD_MAX
    je .long_literals
.literals:
    xchg ax, cx
    mov ax, dx
    sub ax, di
    cmp ax, cx
    jb .fail
    mov ax, bp
    sub ax, si
    cmp ax, cx
    jb .fail
    rep movsb
.no_literals:
    cmp di, dx
    jae .made
    cmp si, bp
    jae .fail
    lodsb
    mov ah, 0
    test bl, NEAR_OFFSET
    jz .word_offset
    inc ax
    shl ax, 1                       ; whole cells, 2-512 bytes back
.offset:
    test ax, ax
    jz .fail
    pop cx
    push cx
    neg cx
    add cx, di                      ; the bytes made
    cmp cx, ax
    jb .fail                        ; before the block's start
    xchg ax, bx                     ; BX = the offset, AL = the token
    and ax, MATCH_FIELD_MAX
    cmp al, MATCH_FIELD_MAX
    je .long_match
    add ax, MATCH_LENGTH_MIN
.match:
    mov cx, dx
    sub cx, di
    cmp cx, ax
    jb .fail
    xchg ax, cx
    ; Copied forward a byte at a time: an overlapping match repeats.
    push si
    mov si, di
    sub si, bx
    rep movsb
    pop si
    cmp di, dx
    jb .sequence
.made:
    clc
    jmp .back
.long_literals:
    xchg ax, cx
    call length_bytes
    jnc .literals
    jmp .fail
.word_offset:
    cmp si, bp
    jae .fail
    mov ah, [si]
    inc si
    jmp .offset
.long_match:
    xchg ax, cx
    call length_bytes
    jc .fail
    add ax, MATCH_LENGTH_MIN
    jnc .match
.fail:
    stc
.back:
    pop di
    pop bp
    ret

; CX = the largest value of a length field: AX = the length, that value and
; the length byte after SI (or the word after it, when the byte is FFh). CF
; set when the codes end first or the length passes 65,535.
length_bytes:
    cmp si, bp
    jae .none
    lodsb
    mov ah, 0
    cmp al, LENGTH_WORD_FOLLOWS
    jne .add
    mov ax, bp
    sub ax, si
    cmp ax, 2
    jb .none
    lodsw
.add:
    add ax, cx
    ret
.none:
    stc
    ret
