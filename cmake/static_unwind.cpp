// Linked into the static program only (cli/CMakeLists.txt). GCC's start file
// for static programs registers all of the program's frame descriptions with
// the unwinder, which then sorts every one of them at the first exception
// thrown: 1.4 ms, more than a small picture takes. The linker sends the start
// file's two calls here instead (--wrap), and the unwinder finds the
// descriptions through the program's own sorted table (--eh-frame-hdr), as
// it does in a position-independent program.
extern "C" {
void __wrap___register_frame_info(const void*, void*) {}
void* __wrap___deregister_frame_info(const void*) { return nullptr; }
}
