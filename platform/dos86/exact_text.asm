; The text path of an extended file (modes/exact_text.cpp): the screen
; counts as shown only when both its columns and its rows are in place, a
; stored font's rows judged once the font is loaded.

FONT_BASE_ROWS equ 25   ; a stored font is loaded over 400 scan lines, 25 rows of 16

; After the mode set: the alternate geometries that may give the stored one.
reach_exact_geometry:
    mov al, [hd_columns]
    cmp al, [cur_columns]
    jne .alternate
    cmp word [saved_font_seg], 0
    jne .done
    mov al, [hd_rows]
    cmp al, [cur_rows]
    je .done
.alternate:
    mov ah, FONT_BASE_ROWS
    cmp word [saved_font_seg], 0
    jne .wide
    call is_ega_active
    jnc .rows
    mov al, [hd_columns]
    cmp al, [cur_columns]
    jne .rows
    mov al, [hd_rows]
    call set_line_text
    jc .done
.rows:
    mov ah, [hd_rows]
.wide:
    mov al, [hd_columns]
    jmp set_vesa_wide_text
.done:
    ret

; CF set when the display shows the stored columns and rows, in a text mode
; on a VGA.
stored_geometry_shown:
    call stored_size_current
    jnc .done
    call is_vga
    cmc
    jc .done
    cmp byte [vga_alpha_mode], 1
    cmc
.done:
    ret
