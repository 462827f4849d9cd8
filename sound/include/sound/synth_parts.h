// The FluidSynth objects behind a Synth, shared by the renderer and the player and by nothing
// outside this folder.
#pragma once


#include "sound/fluid_library.h"
#include "sound/synth.h"

namespace son::sound {

struct Synth::Parts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    Parts() = default;
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        if (synth != nullptr) fluid().delete_fluid_synth(synth);
        if (settings != nullptr) fluid().delete_fluid_settings(settings);
    }
};

}  // namespace son::sound
