/* The real-mode viewer as one flat image. The stub is linked for the viewer's
   segment (offset 0); the code for a segment of its own (offset 0), stored in
   the image from the first paragraph after the stub. Anything but code fails
   the link: the core's only data is the record, which the writer stores. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(dos_stub)

SECTIONS
{
    .stub 0 : AT(0) { KEEP(*(.stub)) }

    /* The last byte is padding: with the 511 bytes in the last page that the
       executable header declares, DOS leaves the file's last byte unloaded
       when its length is a multiple of 512. */
    .text 0 : AT(ALIGN(LOADADDR(.stub) + SIZEOF(.stub), 16))
    {
        KEEP(*(.text.dos_entry))
        *(.text .text.*)
        BYTE(0)
    }
    dos_code_start = LOADADDR(.text);
    dos_code_paragraphs_linked = LOADADDR(.text) / 16;

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.llvm_addrsig) }

    /* Data of any kind; any other section is an orphan that the image check refuses. */
    .forbidden (NOLOAD) : { *(.data* .rodata* .bss* COMMON .init_array* .fini_array* .ctors* .dtors* .tdata* .tbss* .gnu.linkonce.*) }
    ASSERT(SIZEOF(.forbidden) == 0, "the viewer has data outside the record (data, read-only data, tables or statics)")
    /* The writer relies on these (platform/dos/dos_image.h). */
    ASSERT(dos_code_paragraphs == 0x15B, "the stub's code paragraph word has moved")
    ASSERT(dos_stub_end <= 0x170, "the stub has outgrown its place")
}
