#pragma once
// DOS build of the platform layer. The services themselves are defined by the
// real-mode build; the record and header lie at fixed offsets in DS.

namespace platform {

template <class T> T& at_viewer_offset(u16 offset) {
    return *reinterpret_cast<T*>(static_cast<u32>(offset));
}

}  // namespace platform
