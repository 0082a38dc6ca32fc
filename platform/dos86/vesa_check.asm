; The VESA check (adapter/vesa_check.cpp): the stored VBE mode is kept only
; when the VBE lists it and the hardware supports it.

VBE_OK            equ 0x004F
MODE_LIST_POINTER equ 0x0E
MODE_SUPPORTED    equ 0x0001

check_vesa_mode:
    cmp word [hd_vesa_mode], 0
    je .done
    call vesa_mode_available
    jnc .done
    mov word [hd_vesa_mode], 0
.done:
    ret

; CF set when the mode is not available.
vesa_mode_available:
    mov ax, 0x4F00
    call vbe_call
    jne .no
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
    stc
    ret
.listed:
    mov ax, 0x4F01
    mov cx, bx
    call vbe_call
    jne .no
    test byte [es:0], MODE_SUPPORTED
    jz .no
    ret

; AX = a VBE function, CX its mode, the block at the WorkArea's start.
; ZF set when the VBE answers 004Fh; ES = the WorkArea.
vbe_call:
    mov es, [work_seg]
    xor di, di
    int 0x10
    mov es, [work_seg]
    cmp ax, VBE_OK
    ret
