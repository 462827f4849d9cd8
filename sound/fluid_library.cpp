#include "sound/fluid_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace son::sound {
namespace {

// FluidSynth says what went wrong through its log: nothing of it is printed, and its last error
// is kept for the sentence the user reads.
std::mutex loggedMutex;
std::string lastLogged;

void keepLogged(int level, const char* message, void*) {
    if (level > FLUID_ERR) return;
    const std::lock_guard lock(loggedMutex);
    lastLogged = message;
}

// ALSA, which FluidSynth's driver of that name opens, prints its own complaints unless told not to.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

struct Opened {
    FluidLibrary library;
    std::optional<SoundError> error;
};

std::string lastDlError() {
    const char* why = ::dlerror();
    return why != nullptr ? why : "no reason given";
}

Opened open() {
    Opened opened;
    // Kept open for the life of the program: its objects live until the end.
    void* handle = ::dlopen(FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        opened.error = SoundError{"sound needs FluidSynth (" FLUIDSYNTH_SONAME "), which cannot be opened: " + lastDlError() +
                                  "; install libfluidsynth3"};
        return opened;
    }
    FluidLibrary& lib = opened.library;
#define SON_FLUID_RESOLVE(name)                                                                              \
    lib.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                                 \
    if (lib.name == nullptr) {                                                                               \
        opened.error = SoundError{"FluidSynth (" FLUIDSYNTH_SONAME ") lacks " #name ": " + lastDlError()};   \
        return opened;                                                                                       \
    }
    SON_FLUID_FUNCTIONS(SON_FLUID_RESOLVE)
#undef SON_FLUID_RESOLVE
    // ALSA comes with the library where it was built with it; its lookup goes through the
    // library's own dependencies.
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto* setHandler = reinterpret_cast<SetHandler>(::dlsym(handle, "snd_lib_error_set_handler"))) setHandler(quietAlsa);
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
        lib.fluid_set_log_function(level, level <= FLUID_ERR ? keepLogged : nullptr, nullptr);
    }
    return opened;
}

const Opened& opened() {
    static const Opened once = open();
    return once;
}

}  // namespace

std::string takeLogged() {
    const std::lock_guard lock(loggedMutex);
    std::string message = lastLogged.empty() ? std::string("no reason given") : lastLogged;
    lastLogged.clear();
    return message;
}

std::optional<SoundError> openFluid() { return opened().error; }

const FluidLibrary& fluid() { return opened().library; }

}  // namespace son::sound
