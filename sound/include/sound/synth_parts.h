// The FluidSynth objects behind a Synth, shared by the renderer and the player and by nothing
// outside this folder.
#pragma once


#include "sound/fluid_library.h"
#include "sound/synth.h"

namespace son::sound {

// The sequencer lives as long as the synthesizer: it is made before any audio device opens and
// goes after the device is closed. Registering it hangs a timer on the synthesizer that a
// device's thread walks, so it is never made or deleted while a device runs; each performance
// only clears the queue and sends its events, which the sequencer takes from any thread.
struct Synth::Parts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_sequencer_t* sequencer = nullptr;
    fluid_seq_id_t destination = -1;
    Parts() = default;
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        if (sequencer != nullptr) fluid().delete_fluid_sequencer(sequencer);
        if (synth != nullptr) fluid().delete_fluid_synth(synth);
        if (settings != nullptr) fluid().delete_fluid_settings(settings);
    }
};

}  // namespace son::sound
