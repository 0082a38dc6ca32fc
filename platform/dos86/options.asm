; The command line (run/options.cpp): /K key list, /N, /F and /T seconds,
; read from the command tail in the PSP, which is upper-cased and has the
; options it acts on blanked.

CR          equ 0x0D
TAIL_START  equ 0x81
TAIL_END    equ 0x100       ; the PSP ends before it
MAX_SECONDS equ 3600
TIMER_DIGITS equ 4

parse_options:
    mov es, [psp_seg]
    ; Upper case up to the CR.
    mov di, TAIL_START
.upcase:
    mov al, [es:di]
    cmp al, CR
    je .switches
    sub al, 'a'
    cmp al, 'z' - 'a' + 1
    jae .next_letter
    sub byte [es:di], 0x20
.next_letter:
    inc di
    cmp di, TAIL_END
    jb .upcase
.switches:
    mov di, TAIL_START
.switch:
    call option_window
    jc read_timer
    cmp ah, 'K'
    jne .not_k
    cmp word [key_list], 0          ; a second /K stays in the text
    jne .on
    lea ax, [di + 2]
    mov [key_list], ax
    jmp .blank
.not_k:
    cmp ah, 'N'
    jne .not_n
    mov byte [no_wait], 1
    jmp .leave
.not_n:
    cmp ah, 'F'
    jne .on
.leave:
    mov byte [leave_screen], 1
.blank:
    mov word [es:di], '  '
.on:
    inc di
    jmp .switch

; Only the first /T counts.
read_timer:
    mov di, TAIL_START
.window:
    call option_window
    jc .none
    inc di
    cmp ah, 'T'
    jne .window
    lea si, [di + 1]
    ; The digits after /T go into the four slots, leading zeros and commas
    ; passed over; a fifth digit is the timer error.
    xor bx, bx
.byte:
    call tail_byte
    cmp al, CR
    je .convert
    cmp al, ','
    je .byte
    cmp al, '0'
    jb .convert
    jne .digit
    test bx, bx
    jz .byte
.digit:
    cmp al, '9'
    ja .convert
    sub al, '0'
    mov [digit_slots + bx], al
    inc bx
    cmp bl, TIMER_DIGITS
    jne .byte
    call tail_byte
    sub al, '0'
    cmp al, 10
    jb fail_timer_range
.convert:
    ; From the fourth slot back: a slot holds its letter (T, I, C or K)
    ; until a digit goes in, so the last digit read gets weight 1.
    mov bx, TIMER_DIGITS - 1
.slot:
    mov al, [digit_slots + bx]
    cmp al, 10
    jae .no_digit
    call add_timer_digit
.no_digit:
    dec bx
    jns .slot
    mov ax, [timer_ticks]
    cmp ax, 1
    jbe fail_timer_range
    dec ax
    cmp ax, MAX_SECONDS
    ja fail_timer_range
    ; The BIOS clock ticks 18.2 times a second: 18 a second and one more
    ; every five seconds.
    mov bx, ax
    mov cx, 18
    mul cx                          ; DX:AX = s x 18, DX = 0
    xchg ax, bx
    mov cl, 5
    div cx
    add ax, bx
    mov [timer_ticks], ax
.none:
    ret

fail_timer_range:
    mov dx, msg_timer_range
    jmp fail_with_message

; AL = a digit: timer_ticks += digit x digit_weight, digit_weight x 10.
add_timer_digit:
    mov ah, 0
    mul word [digit_weight]
    add [timer_ticks], ax
    mov ax, 10
    mul word [digit_weight]
    mov [digit_weight], ax
    ret

; The two-byte window at ES:DI (the PSP); CF set at its end (a CR in it,
; or the PSP's end); otherwise AH = the option letter after a '/', or 0.
option_window:
    cmp di, TAIL_END - 1
    jae .ends
    mov ax, [es:di]
    cmp al, CR
    je .ends
    cmp ah, CR
    je .ends
    cmp al, '/'
    je .option
    mov ah, 0
.option:
    clc
    ret
.ends:
    stc
    ret

; AL = the tail byte at ES:SI (the PSP), SI moved on; past the PSP the tail
; reads as ended.
tail_byte:
    mov al, CR
    cmp si, TAIL_END
    jae .past
    mov al, [es:si]
.past:
    inc si
    ret
