// HARNESS.COM: runs one screen file under DOS and dumps the display it left.
//
// RUN.PAR, written by the test:
//   0    the program to run, ASCIIZ (16 bytes)
//   16   its command tail as DOS passes it: length, text, CR (128 bytes)
//   144  number of keys (word, at most 16), then pairs of words: tick, key
//   210  paragraphs free for the screen file (word; 0: all there is)
// Each key goes into the BIOS keyboard buffer from an INT 1Ch hook once that
// many ticks have passed since the EXEC began, in the order given.
//
// RUN.DMP: a 16-byte header, then the display before the EXEC and after it.
//   header: EXEC error (word, 0 = ran), INT 21h 4Dh AX (word), keys
//           delivered (word), ticks counted (word), adapter (byte: bit 0 EGA
//           or VGA, bit 1 VGA), DOS's largest free block in paragraphs
//           before the EXEC and after it (words), the CRTC's start address
//           after it (word, registers 0Ch and 0Dh)
//   display: BIOS data 0040:0000h (256 bytes), video memory at B000h or
//           B800h as the BIOS data says (32 KB); on EGA/VGA the attribute
//           registers 00h-14h (21 bytes); on VGA the DAC (768 bytes); on
//           EGA/VGA font plane 2 (64 KB)
//   then the screen file's memory calls (INT 21h 48h and 4Ah): their number
//           (word, at most 8), then 8 entries of 7 words: AX, BX and ES as
//           called, the size in the header of ES's block before the call,
//           AX, BX and the flags as DOS answered
    .code16
    .set HEADER_SIZE, 16
    .set PARAM_SIZE, 144 + 2 + 4 * 16 + 2
    .set MAX_KEYS, 16
    .set MAX_MEMORY_CALLS, 8
    .set MEMORY_CALL_SIZE, 14
    .set ENV_KEEPFREE, 83           // DOSBox's room in each environment it makes
    .set ATTRIBUTE_COUNT, 0x15

    .text
    .globl start
start:
    movw $stack_top, %sp
    movw $image_end + 15, %bx       // keep the image and the stack only
    shrw $4, %bx
    movb $0x4A, %ah
    int $0x21

    movw $0x3D00, %ax
    movw $param_name, %dx
    int $0x21
    jc fail
    movw %ax, %bx
    movb $0x3F, %ah
    movw $PARAM_SIZE, %cx
    movw $params, %dx
    int $0x21
    movb $0x3E, %ah
    int $0x21
    cmpw $MAX_KEYS, key_count
    jbe 1f
    movw $MAX_KEYS, key_count
1:
    call set_free_memory
    movb $0x3C, %ah
    xorw %cx, %cx
    movw $dump_name, %dx
    int $0x21
    jc fail
    movw %ax, dump_handle
    movw $header, %dx               // room for the header, written last
    movw $HEADER_SIZE, %cx
    call write_dump

    call detect_adapter
    call dump_display

    movw $0x351C, %ax
    int $0x21
    movw %bx, old_tick_hook
    movw %es, old_tick_hook + 2
    pushw %cs
    popw %es
    movw $0x251C, %ax
    movw $tick_hook, %dx
    int $0x21
    call largest_free_block         // before the hook, which logs the screen file's calls
    movw %bx, free_before
    movw $0x3521, %ax
    int $0x21
    movw %bx, old_dos_hook
    movw %es, old_dos_hook + 2
    pushw %cs
    popw %es
    movw $0x2521, %ax
    movw $dos_hook, %dx
    int $0x21

    movw %cs, %ax
    movw %ax, exec_tail_seg
    movw %ax, exec_fcb1_seg
    movw %ax, exec_fcb2_seg
    movw %sp, saved_sp
    movw $0x4B00, %ax
    movw $program_name, %dx
    movw $exec_block, %bx
    int $0x21
    movw %cs, %bx                   // EXEC may leave no register but CS:IP
    cli
    movw %bx, %ss
    movw %cs:saved_sp, %sp
    sti
    movw %bx, %ds
    movw %bx, %es
    jnc 2f
    movw %ax, exec_error
2:
    pushw %ds
    ldsw old_dos_hook, %dx
    movw $0x2521, %ax
    int $0x21
    popw %ds
    pushw %ds
    ldsw old_tick_hook, %dx
    movw $0x251C, %ax
    int $0x21
    popw %ds
    movb $0x4D, %ah
    int $0x21
    movw %ax, return_code
    call largest_free_block
    movw %bx, free_after
    call read_crt_start

    call dump_display
    movw $memory_call_count, %dx
    movw $2 + MAX_MEMORY_CALLS * MEMORY_CALL_SIZE, %cx
    call write_dump
    movw $0x4200, %ax
    movw dump_handle, %bx
    xorw %cx, %cx
    xorw %dx, %dx
    int $0x21
    movw $header, %dx
    movw $HEADER_SIZE, %cx
    call write_dump
    movb $0x3E, %ah
    movw dump_handle, %bx
    int $0x21
    movw $0x4C00, %ax
    int $0x21
fail:
    movw $0x4C01, %ax
    int $0x21

// Leaves the largest free block as long as RUN.PAR asks, with a hole in
// front of it just the size of the environment that EXEC makes for the
// screen file (ours, with DOSBox's room), so that EXEC puts it there and
// gives the screen file the block behind.
set_free_memory:
    cmpw $0, free_paragraphs
    je 9f
    pushw %es
    movw 0x2C, %es
    xorw %di, %di
1:
    cmpw $0, %es:(%di)
    je 2f
    incw %di
    jmp 1b
2:
    popw %es
    leaw 2 + ENV_KEEPFREE + 15(%di), %si
    shrw $4, %si                    // SI: the hole
    movb $0x48, %ah
    movw $0xFFFF, %bx
    int $0x21                       // refused: BX is the largest block
    movw %bx, %cx
    subw %si, %cx
    jb fail
    subw $2, %cx                    // the headers of the filler and of the block behind
    jb fail
    subw free_paragraphs, %cx
    jb fail
    movb $0x48, %ah
    movw %si, %bx
    int $0x21
    jc fail
    movw %ax, %dx
    movb $0x48, %ah
    movw %cx, %bx
    int $0x21                       // the filler, kept to the end
    jc fail
    movw %dx, %es
    movb $0x49, %ah
    int $0x21
    pushw %cs
    popw %es
9:
    ret

// BX = the paragraphs of DOS's largest free block: an allocation that
// cannot succeed says it.
largest_free_block:
    movb $0x48, %ah
    movw $0xFFFF, %bx
    int $0x21
    ret

// Writes CX bytes from DS:DX to the dump.
write_dump:
    movw %cs:dump_handle, %bx
    movb $0x40, %ah
    int $0x21
    ret

// Writes CX bytes from segment AX, offset 0, to the dump.
write_dump_from:
    pushw %ds
    movw %ax, %ds
    xorw %dx, %dx
    call write_dump
    popw %ds
    ret

// EGA or VGA answers INT 10h 12h/10h by changing BL; only a VGA answers 1A00h.
detect_adapter:
    movb $0x12, %ah
    movb $0x10, %bl
    int $0x10
    cmpb $0x10, %bl
    je 1f
    orb $1, adapter
    movw $0x1A00, %ax
    int $0x10
    cmpb $0x1A, %al
    jne 1f
    orb $2, adapter
1:
    ret

// The CRTC's start address, at the port that the BIOS data names.
read_crt_start:
    pushw %ds
    movw $0x40, %ax
    movw %ax, %ds
    movw 0x63, %dx
    popw %ds
    movb $0x0C, %al
    outb %al, %dx
    incw %dx
    inb %dx, %al
    movb %al, %ah
    decw %dx
    movb $0x0D, %al
    outb %al, %dx
    incw %dx
    inb %dx, %al
    movw %ax, crt_start
    ret

dump_display:
    movw $0x40, %ax
    movw $256, %cx
    call write_dump_from

    pushw %es
    movw $0x40, %ax
    movw %ax, %es
    movw $0xB800, %ax               // colour: B800h, status port 03DAh
    movw $0x3DA, %dx
    movb $0x0E, close_misc
    cmpw $0x3B4, %es:0x63
    jne 1f
    movw $0xB000, %ax
    movw $0x3BA, %dx
    movb $0x0A, close_misc
1:
    popw %es
    movw %dx, status_port
    movw $0x8000, %cx
    call write_dump_from

    testb $1, adapter
    jz 2f
    call read_attributes
    movw $attributes, %dx
    movw $ATTRIBUTE_COUNT, %cx
    call write_dump
2:
    testb $2, adapter
    jz 3f
    movw $0x3C7, %dx
    xorb %al, %al
    outb %al, %dx
    movw $0x3C9, %dx
    movw $dac, %di
    movw $768, %cx
    cld
    rep insb
    movw $dac, %dx
    movw $768, %cx
    call write_dump
3:
    testb $1, adapter
    jz 4f
    call dump_font_plane
4:
    ret

// Index writes with bit 5 clear blank the picture; the final 20h brings it back.
read_attributes:
    movw $attributes, %di
    xorb %cl, %cl
    cli
1:
    movw status_port, %dx
    inb %dx, %al                    // the flip-flop to the index state
    movw $0x3C0, %dx
    movb %cl, %al
    outb %al, %dx
    incw %dx
    inb %dx, %al
    movb %al, (%di)
    incw %di
    incb %cl
    cmpb $ATTRIBUTE_COUNT, %cl
    jb 1b
    movw status_port, %dx
    inb %dx, %al
    movw $0x3C0, %dx
    movb $0x20, %al
    outb %al, %dx
    sti
    ret

// Plane 2 mapped at A000h for 64 KB of sequential reads, then text mapping
// again (the registers are write-only on an EGA, so they are set, not saved).
dump_font_plane:
    cli
    movw $0x3C4, %dx
    movw $0x0402, %ax
    outw %ax, %dx
    movw $0x0704, %ax
    outw %ax, %dx
    movw $0x3CE, %dx
    movw $0x0005, %ax
    outw %ax, %dx
    movw $0x0406, %ax
    outw %ax, %dx
    movw $0x0204, %ax
    outw %ax, %dx
    sti
    pushw %ds
    movw $0xA000, %ax
    movw %ax, %ds
    xorw %dx, %dx
    movw $0x8000, %cx
    call write_dump
    movw $0x8000, %dx
    movw $0x8000, %cx
    call write_dump
    popw %ds
    cli
    movw $0x3C4, %dx
    movw $0x0302, %ax
    outw %ax, %dx
    movw $0x0304, %ax
    outw %ax, %dx
    movw $0x3CE, %dx
    movw $0x1005, %ax
    outw %ax, %dx
    movb $0x06, %al
    movb close_misc, %ah
    outw %ax, %dx
    movw $0x0004, %ax
    outw %ax, %dx
    sti
    ret

// INT 1Ch: counts ticks and puts the next due key at the buffer's tail; a
// full buffer keeps the key for the next tick.
tick_hook:
    pushw %ax
    pushw %bx
    pushw %si
    pushw %di
    pushw %ds
    pushw %es
    movw %cs, %ax
    movw %ax, %ds
    incw ticks
    movw keys_delivered, %si
    cmpw key_count, %si
    jae 1f
    shlw $2, %si
    movw keys(%si), %ax
    cmpw %ax, ticks
    jb 1f
    movw $0x40, %ax
    movw %ax, %es
    movw %es:0x1C, %bx
    leaw 2(%bx), %di
    cmpw %es:0x82, %di
    jb 2f
    movw %es:0x80, %di
2:
    cmpw %es:0x1A, %di
    je 1f
    movw keys + 2(%si), %ax
    movw %ax, %es:(%bx)
    movw %di, %es:0x1C
    incw keys_delivered
1:
    popw %es
    popw %ds
    popw %di
    popw %si
    popw %bx
    popw %ax
    ljmpw *%cs:old_tick_hook

// INT 21h: the screen file's 48h and 4Ah go on to DOS and are logged with
// its answer, whose flags they return with; every other call goes straight on.
dos_hook:
    cmpb $0x48, %ah
    je 1f
    cmpb $0x4A, %ah
    je 1f
2:
    ljmpw *%cs:old_dos_hook
1:
    cmpw $MAX_MEMORY_CALLS, %cs:memory_call_count
    jae 2b
    pushw %si
    pushw %ax
    movw %cs:memory_call_count, %si
    imulw $MEMORY_CALL_SIZE, %si, %si
    addw $memory_calls, %si
    movw %ax, %cs:(%si)
    movw %bx, %cs:2(%si)
    movw %es, %cs:4(%si)
    pushw %es
    movw %es, %ax
    decw %ax
    movw %ax, %es
    movw %es:3, %ax
    movw %ax, %cs:6(%si)
    popw %es
    incw %cs:memory_call_count
    popw %ax
    pushfw
    lcallw *%cs:old_dos_hook
    pushfw
    movw %ax, %cs:8(%si)
    movw %bx, %cs:10(%si)
    popw %cs:12(%si)
    popw %si
    lret $2

param_name:
    .asciz "RUN.PAR"
dump_name:
    .asciz "RUN.DMP"

header:
exec_error:     .word 0
return_code:    .word 0
keys_delivered: .word 0
ticks:          .word 0
adapter:        .byte 0
free_before:    .word 0
free_after:     .word 0
crt_start:      .word 0
    .space HEADER_SIZE - 15

exec_block:
    .word 0                         // a copy of our environment
    .word command_tail
exec_tail_seg:  .word 0
    .word 0x5C
exec_fcb1_seg:  .word 0
    .word 0x6C
exec_fcb2_seg:  .word 0

old_tick_hook:  .word 0, 0
old_dos_hook:   .word 0, 0
dump_handle:    .word 0
saved_sp:       .word 0
status_port:    .word 0
close_misc:     .byte 0

params:
program_name:   .space 16
command_tail:   .space 128
key_count:      .word 0
keys:           .space 4 * MAX_KEYS
free_paragraphs: .word 0

memory_call_count: .word 0
memory_calls:   .space MAX_MEMORY_CALLS * MEMORY_CALL_SIZE

attributes:     .space ATTRIBUTE_COUNT
dac:            .space 768
    .balign 2
    .space 512
stack_top:
image_end:
