; The way to the code that only tall pieces, iCE screens and played files
; need, which the writer puts after the data of those files alone, on the
; paragraph that ScreenHeader module_paragraph names
; (writer/extended_layout.md).

; BX = an entry of the module: a far call to it, when the file is extended
; and has one; flags as the entry returns them, CF clear without one.
call_module:
    call is_extended
    jnc .back
    mov ax, [hd_module_paragraph]
    test ax, ax                     ; CF clear
    jz .back
    mov cx, ds
    add ax, cx
    push cs
    mov cx, .back
    push cx
    push ax
    push bx
    retf
.back:
    ret

; The module's way back into the viewer: SI = a routine of the viewer,
; called near from here, returning far to the module (module.asm).
viewer_gate:
    call si
    retf
