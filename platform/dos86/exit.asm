; Ctrl-Break checking and the end of every run (exit/exit.cpp).

EXIT_ERROR equ 255          ; the exit code of an error, and of Ctrl-C

disable_ctrl_break:
    mov ax, 0x3300
    int 0x21
    mov [saved_break], dl
    mov ax, 0x3301
    mov dl, 0
    int 0x21
    ret

; The end of a run from the options on: Ctrl-Break checking goes back to
; what it was at entry.
exit_program:
    mov ax, 0x3301
    mov dl, [saved_break]
    int 0x21
; The end of a run whose Ctrl-Break setting never changed.
end_run:
    mov al, [exit_code]
    mov ah, 0x4C
    int 0x21
