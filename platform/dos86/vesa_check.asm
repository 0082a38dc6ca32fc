; The VESA check (adapter/vesa_check.cpp): the stored VBE mode is kept only
; when the VBE lists it and the hardware supports it.

VBE_OK            equ 0x004F
MODE_LIST_POINTER equ 0x0E

check_vesa_mode:
    cmp word [hd_vesa_mode], 0
    je .done
    call vesa_mode_available
    jc .done
    mov word [hd_vesa_mode], 0
.done:
    ret

; CF set when the mode is available.
vesa_mode_available:
    mov ax, 0x4F00
    call vbe_call
    jnc .no
    mov si, vbe_signature
    xor di, di
    mov cx, 4
    repe cmpsb
    jne .no
    mov si, [es:MODE_LIST_POINTER]
    mov es, [es:MODE_LIST_POINTER + 2]
    ; The list ends with FFFFh; a list without its end is read no further
    ; than the end of its segment (32,768 words from offset 0).
    mov cx, si
    neg cx
    cmc
    rcr cx, 1
    mov bx, [hd_vesa_mode]
.entry:
    mov ax, [es:si]
    cmp ax, bx
    je .listed
    inc ax
    jz .no
    inc si
    inc si
    loop .entry
.no:
    clc
    ret
.listed:
    mov ax, 0x4F01
    mov cx, bx
    call vbe_call
    jnc .no
    mov al, [es:0]
    shr al, 1                       ; CF = attribute bit 0: the hardware supports it
    ret

; AX = a VBE function, CX its mode, the block at the WorkArea's start.
; CF set when the VBE answers 004Fh; ES = the WorkArea.
vbe_call:
    mov es, [work_seg]
    xor di, di
    int 0x10
    mov es, [work_seg]
    sub ax, VBE_OK
    cmp ax, 1
    ret
