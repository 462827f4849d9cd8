#include "sound/fluid_library.h"

#include <dlfcn.h>

#include <string>
#include <utility>

#include "song/name_text.h"

namespace son::sound {
namespace {

// FluidSynth says what went wrong through its log, on the thread that asked: nothing of it is
// printed, and each thread keeps its own last error for the sentence its caller reads, so that
// a probe and the player never take each other's reasons.
thread_local std::string lastLogged;

void keepLogged(int level, const char* message, void*) {
    if (level <= FLUID_ERR) lastLogged = message;
}

// The SoundFont loaders FluidSynth brings (libinstpatch for DLS files) log through GLib, which
// prints to stderr, names and all, unless given a handler of its own.
void quietGlib(const char*, int, const char*, void*) {}
using GlibLogHandler = void (*)(const char*, int, const char*, void*);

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
    using SetGlibHandler = GlibLogHandler (*)(GlibLogHandler, void*);
    if (auto* setGlib = reinterpret_cast<SetGlibHandler>(::dlsym(handle, "g_log_set_default_handler"))) setGlib(quietGlib, nullptr);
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
    std::string message = std::exchange(lastLogged, {});
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    // The message may repeat a file's name, bytes and all: it is shown escaped.
    return message.empty() ? std::string("no reason given") : escapedName(message);
}

std::optional<SoundError> openFluid() { return opened().error; }

const FluidLibrary& fluid() { return opened().library; }

}  // namespace son::sound
