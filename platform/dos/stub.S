// The head of the viewer's segment: the entry jump at 0000h, the record's
// place (0003h-014Bh, filled by the writer), and the start-up stub at 014Ch,
// which far-jumps to the code wherever the writer has put it.
//
// The stub first moves the stack from the image banner, whose 128 bytes the
// compiled code's frames and DOS could overrun before the work block exists,
// to the unused rest of the viewer's 4,032 bytes: it grows down from the
// ScreenHeader at 0FC0h, where nothing but zeros lies.
#include "platform/dos/entry_stack.inc"
    .code16

    .section .stub, "ax", @progbits
    .globl dos_stub
dos_stub:
    .byte 0xE9                      // jmp near, always three bytes
    .word start_up - (dos_stub + 3)

    .org 0x14C
start_up:
    movw %ds, %ax                   // the PSP segment, for viewer_main
    movw %cs, %dx
    movw %dx, %ss
    movw $ENTRY_STACK_TOP, %sp
    movw %dx, %ds
    movw %dx, %es
    .byte 0x81, 0xC2                // add dx, imm16: the code's paragraph offset
    .globl dos_code_paragraphs
dos_code_paragraphs:
    .word dos_code_paragraphs_linked  // the code right after the stub, as linked
    pushw %dx
    pushw $0
    lretw
    .globl dos_stub_end
dos_stub_end:
