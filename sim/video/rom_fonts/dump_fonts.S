// FONTS.COM: writes the character tables that the video BIOS reports through
// INT 10h AX=1130h to FONTS.BIN, one after the other:
//   BH=03h  8x8, characters 00h-7Fh    (1,024 bytes)
//   BH=04h  8x8, characters 80h-FFh    (1,024 bytes)
//   BH=02h  8x14                       (3,584 bytes)
//   BH=06h  8x16                       (4,096 bytes)
//   BH=05h  9x14 replacements          (ALT_BYTES bytes from the pointer)
//   BH=07h  9x16 replacements          (ALT_BYTES bytes from the pointer)
// A replacement table is a list of a character and its 14 or 16 lines, ended
// by character 00h; its length is not reported, so a fixed span is written
// and the reader stops at the end mark.
    .code16
    .set ALT_BYTES, 1024

    .text
    .globl start
start:
    movb $0x3C, %ah
    xorw %cx, %cx
    movw $out_name, %dx
    int $0x21
    jc fail
    movw %ax, handle

    movw $tables, %si
1:
    movb (%si), %bh
    testb %bh, %bh
    jz 2f
    movw 1(%si), %cx
    pushw %si
    pushw %cx
    movw $0x1130, %ax
    pushw %ds
    int $0x10                       // ES:BP = the table
    popw %ds
    popw %cx
    movw %bp, %dx
    pushw %ds
    pushw %es
    popw %ds
    movw %cs:handle, %bx
    movb $0x40, %ah
    int $0x21
    popw %ds
    popw %si
    addw $3, %si
    jmp 1b
2:
    movb $0x3E, %ah
    movw handle, %bx
    int $0x21
    movw $0x4C00, %ax
    int $0x21
fail:
    movw $0x4C01, %ax
    int $0x21

// BH and the bytes to write from its table.
tables:
    .byte 0x03
    .word 1024
    .byte 0x04
    .word 1024
    .byte 0x02
    .word 3584
    .byte 0x06
    .word 4096
    .byte 0x05
    .word ALT_BYTES
    .byte 0x07
    .word ALT_BYTES
    .byte 0

out_name:
    .asciz "FONTS.BIN"
handle:
    .word 0
