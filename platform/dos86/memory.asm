; Memory (run/memory.cpp): the program block resized to the file, the work
; block allocated and zeroed, the stack moved into it.

; A page is 32 paragraphs; the pages include the 48-byte executable header,
; which is not loaded, so they and 64 paragraphs more hold the PSP and the
; whole load image with room to spare.
PROGRAM_BLOCK_EXTRA_PARAGRAPHS equ 0x40

setup_memory:
    mov es, [psp_seg]
    mov bx, [image_pages]
    mov cl, 5
    shl bx, cl
    add bx, PROGRAM_BLOCK_EXTRA_PARAGRAPHS
    mov ah, 0x4A
    int 0x21
    jc fail_no_memory
    mov bx, WORK_BLOCK_PARAGRAPHS
    mov ah, 0x48
    int 0x21
    jc fail_no_memory
    mov es, ax
    xor di, di
    mov cx, WORK_BLOCK_PARAGRAPHS * 8
    xchg ax, bx
    xor ax, ax
    rep stosw
    pop dx                          ; the return, from the entry stack
    cli
    mov sp, STACK_TOP
    mov ss, bx
    sti
    add bx, STACK_PARAGRAPHS
    mov [work_seg], bx
    jmp dx

fail_no_memory:
    mov dx, msg_no_memory
; Ends a run before Ctrl-Break checking has changed: the program-name
; prefix, the text at DX, exit code 255.
fail_with_message:
    push dx
    call print_program_name
    pop dx
    call print_record_text
    mov byte [exit_code], EXIT_ERROR
    jmp end_run
