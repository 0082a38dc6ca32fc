; Error reporting (exit/messages.cpp): the program-name prefix, the
; messages, the geometry message composed from the stored header.

TRANSFER_AREA       equ 0x80
NAME_CR             equ 0x9D    ; the byte before the found name at 9Eh
NAME_SEARCH         equ 20
ENVIRONMENT_WORD    equ 0x2C
FIRST_DOS_WITH_PATH equ 3       ; DOS 3.0 put the program's path behind the environment
LAST_SEARCHED       equ 0xFFFC

; Prints the text at DX of the viewer's segment, up to its '$'.
print_record_text:
    mov ah, 0x09
    int 0x21
    ret

print_program_name:
    mov ah, 0x30
    int 0x21
    cmp al, FIRST_DOS_WITH_PATH
    jb .done
    mov bx, [psp_seg]
    push ds
    mov ds, bx
    mov dx, TRANSFER_AREA
    mov ah, 0x1A
    int 0x21
    ; The environment's strings end with two zeros; a word of count
    ; follows, then the program's full path. Not found within the segment:
    ; no prefix.
    mov es, [ENVIRONMENT_WORD]
    xor di, di
.strings:
    cmp word [es:di], 0
    je .path
    inc di
    cmp di, LAST_SEARCHED
    jb .strings
    jmp .back
.path:
    lea dx, [di + 4]
    push es
    pop ds
    xor cx, cx
    mov ah, 0x4E
    int 0x21
    mov ds, bx
    jc .back
    mov byte [NAME_CR], CR
    ; A name without its zero in reach is not printed: the '$' could be anywhere.
    mov di, NAME_CR + 1
.name:
    cmp byte [di], 0
    je .found
    inc di
    cmp di, NAME_CR + NAME_SEARCH + 1
    jb .name
    jmp .back
.found:
    mov word [di], ': '
    mov byte [di + 2], '$'
    mov dx, NAME_CR
    call print_record_text          ; DS is the PSP here
.back:
    pop ds
.done:
    ret

; Writes AX in decimal into the bytes before DI, backwards; DI = the first digit.
put_decimal:
    mov bx, 10
.digit:
    xor dx, dx
    div bx
    add dl, '0'
    dec di
    mov [di], dl
    test ax, ax
    jnz .digit
    ret

; DX = the adapter text.
refuse_adapter:
    push dx
    call print_program_name
    mov dx, msg_requires
    call print_record_text
    pop dx
    call print_record_text
    jmp exit_with_error

refuse_geometry:
    call print_program_name
    mov dx, msg_requires
    call print_record_text
    ; Rows fill the last places before the blank, one 'x' stays, columns go
    ; before it. Three-digit columns with three-digit rows take one byte more
    ; than the template: the '$' of msg_requires, printed already.
    mov di, size_template + 6
    mov al, [hd_rows]
    call put_byte_decimal
    dec di
    mov al, [hd_columns]
    call put_byte_decimal
    mov dx, di
    call print_record_text
    mov dx, msg_colour
    cmp byte [hd_is_colour], 0
    jne .colour
    mov dx, msg_monochrome
.colour:
    call print_record_text
    mov dx, msg_resolution
    call print_record_text
    mov al, [wanted_mode_copy]
    mov ah, al
    mov cl, 4
    shr al, cl
    call hex_digit
    mov [mode_digits], al
    mov al, ah
    and al, 0x0F
    call hex_digit
    mov [mode_digits + 1], al
    mov dx, mode_digits
    call print_record_text
exit_with_error:
    mov byte [exit_code], EXIT_ERROR
    jmp exit_program

put_byte_decimal:
    mov ah, 0
    jmp put_decimal

; AL = a nibble -> its upper-case hexadecimal digit.
hex_digit:
    add al, 0x90
    daa
    adc al, 0x40
    daa
    ret
