// The real-mode runtime under the compiled viewer: its entry, the interrupt
// calls, the stack switch and the helpers that the compiler calls on its own.
// Every routine here runs with CS = the code's segment, DS = ES = the viewer's
// segment and SS = the stack's, as does the compiled code.
#include "platform/dos/entry_stack.inc"
    .code16

    .section .text.dos_entry, "ax", @progbits
// The stub comes here with AX = the PSP segment and DS = ES = the viewer's.
    .globl dos_entry
dos_entry:
    cld
    movzwl %sp, %esp                // 32-bit addressing needs the high half clear
    xorl %ebp, %ebp                 // ends the chain of frames
    movzwl %ax, %eax
    pushl %eax
    calll viewer_main               // does not return

    .text
// Interrupt calls. In: EAX = BP:AX, EBX = DS:BX, ECX = ES:CX, EDX = carry:DX
// (bit 16), ESI, EDI. Out: the same, with the returned flags in EDX's high half.
    .macro interrupt_entry name, number
    .globl \name
\name:
    pushl %ebp
    pushw %ds
    movl %eax, %ebp
    shrl $16, %ebp
    rorl $16, %ebx
    movw %bx, %ds
    rorl $16, %ebx
    rorl $16, %ecx
    movw %cx, %es
    rorl $16, %ecx
    btl $16, %edx                   // carry in
    int $\number
    .endm

    interrupt_entry dos_int10, 0x10
    jmp interrupt_return
    interrupt_entry dos_int16, 0x16
    jmp interrupt_return
    interrupt_entry dos_int1a, 0x1A
    jmp interrupt_return
    interrupt_entry dos_int21, 0x21
interrupt_return:
    pushfw
    cld
    rorl $16, %eax
    movw %bp, %ax
    rorl $16, %eax
    rorl $16, %ebx
    movw %ds, %bx
    rorl $16, %ebx
    rorl $16, %ecx
    movw %es, %cx
    rorl $16, %ecx
    rorl $16, %edx
    popw %dx
    rorl $16, %edx
    popw %ds
    pushw %ds
    popw %es
    popl %ebp
    retl

// The stack switch. In: AX = the new stack segment, DX = its top; interrupts
// off. Everything between ESP and the entry stack's top moves to just below
// the new top, and each saved frame pointer moves with it, so every caller
// returns on the new stack. The compiled code holds no other address of a
// stack slot (the image guard checks it).
    .globl dos_switch_stack
dos_switch_stack:
    movzwl %dx, %edx
    movl $ENTRY_STACK_TOP, %ecx
    subl %esp, %ecx                 // bytes in use, this call's return included
    subl %ecx, %edx                 // the new ESP
    movw %ax, %es
    movl %esp, %esi
    movl %edx, %edi
    pushw %ds
    pushw %ss
    popw %ds
    rep movsb %ds:(%esi), %es:(%edi)
    popw %ds
    movl %edx, %ecx
    subl %esp, %ecx                 // how far the frames move
    movl %ebp, %esi
1:  addl %ecx, %esi                 // a frame, at its new place
    movl %es:(%esi), %edi           // its caller's frame, at the old place
    testl %edi, %edi
    jz 2f
    addl %ecx, %es:(%esi)
    movl %edi, %esi
    jmp 1b
2:  addl %ecx, %ebp
    movw %ax, %ss
    movl %edx, %esp
    pushw %ds
    popw %es
    retl

// memcpy and memset, for the copies and fills that the compiler makes calls
// of. Pointers are offsets in DS (= ES).
    .globl memcpy
memcpy:
    pushl %esi
    pushl %edi
    movl 12(%esp), %edi
    movl 16(%esp), %esi
    movl 20(%esp), %ecx
    rep movsb %ds:(%esi), %es:(%edi)
    movl 12(%esp), %eax
    popl %edi
    popl %esi
    retl

    .globl memset
memset:
    pushl %edi
    movl 8(%esp), %edi
    movb 12(%esp), %al
    movl 16(%esp), %ecx
    rep stosb %al, %es:(%edi)
    movl 8(%esp), %eax
    popl %edi
    retl
