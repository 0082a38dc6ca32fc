// Preloaded into DOSBox: presses the key that takes a screenshot once the
// emulation has run VITRINE_SCREENSHOT_AT_MS milliseconds, so a headless
// DOSBox, which sees no keyboard, still saves what its monitor shows.
//
// DOSBox polls SDL's events once for every emulated millisecond after its
// start-up, which polls from a call site of its own first; the count starts
// at the second call site. The key is F12, which the run's mapper file binds
// to the screenshot alone.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

namespace {

// SDL 1.2's keyboard event, the only member of SDL_Event written here (the
// caller's union may be no larger than SDL 1.2's).
struct Keysym {
    std::uint8_t scancode;
    int sym;
    int mod;
    std::uint16_t unicode;
};
struct KeyEvent {
    std::uint8_t type, which, state;
    Keysym keysym;
};

constexpr std::uint8_t KEY_DOWN = 2, KEY_UP = 3;
constexpr int KEY_F12 = 293;

using PollEvent = int (*)(void*);

long milliseconds_until_shot() {
    const char* at = std::getenv("VITRINE_SCREENSHOT_AT_MS");
    return at ? std::atol(at) : -1;
}

}  // namespace

extern "C" int SDL_PollEvent(void* event) {
    static const auto real = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    static const long shot_at = milliseconds_until_shot();
    static const void* start_up = nullptr;
    static long polled = 0;
    static int presses = 0;
    const int pending = real(event);
    if (pending || !event || shot_at < 0 || presses == 2) return pending;
    const void* caller = __builtin_return_address(0);
    if (!start_up) start_up = caller;
    if (caller == start_up || ++polled < shot_at) return 0;
    KeyEvent* key = static_cast<KeyEvent*>(event);
    *key = KeyEvent{};
    key->type = presses == 0 ? KEY_DOWN : KEY_UP;
    key->state = presses == 0;
    key->keysym.sym = KEY_F12;
    ++presses;
    return 1;
}
