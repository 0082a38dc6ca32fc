# libx86emu as a static library, built from the source that scripts/setup
# unpacks (Debian ships the shared library only), so that the program links
# statically: loading shared libraries was a tenth of a small render's CPU
# time. Where the source is missing, and in the sanitizer build (which needs
# dynamic linking), the shared library as before.
set(VITRINE_STATIC_PROGRAM OFF)
file(GLOB X86EMU_SOURCE_DIRS /usr/local/src/libx86emu-*)
if(X86EMU_SOURCE_DIRS AND NOT VITRINE_FUZZ)
    list(GET X86EMU_SOURCE_DIRS 0 X86EMU_SOURCE)
    enable_language(C)
    add_library(vitrine_x86emu STATIC ${X86EMU_SOURCE}/api.c ${X86EMU_SOURCE}/decode.c ${X86EMU_SOURCE}/mem.c
        ${X86EMU_SOURCE}/ops.c ${X86EMU_SOURCE}/ops2.c ${X86EMU_SOURCE}/prim_ops.c)
    target_include_directories(vitrine_x86emu PRIVATE ${X86EMU_SOURCE}/include)
    # Its own flags, as its Makefile sets them, not the project's warnings.
    set_target_properties(vitrine_x86emu PROPERTIES COMPILE_OPTIONS "-O2;-fvisibility=hidden;-w"
        POSITION_INDEPENDENT_CODE ON)
    # find_library in sim/ takes this and does not search.
    set(X86EMU_LIBRARY vitrine_x86emu)
    set(VITRINE_STATIC_PROGRAM ON)
endif()
