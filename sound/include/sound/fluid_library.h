// FluidSynth, opened when sound is first asked for (for this folder only). Linked, it brings some
// sixty libraries (sound servers, X11, SDL, codecs) into every start of sondump and the window,
// which mostly never play a note; opened on demand, only playing and rendering pay for them.
#pragma once

#include <fluidsynth.h>

#include <optional>

#include "sound/synth.h"

namespace son::sound {

// Every FluidSynth function the sound code calls, by its own name.
#define SON_FLUID_FUNCTIONS(X)                                                                       \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) X(fluid_settings_setint) \
    X(fluid_settings_setstr) X(fluid_settings_getstr_default) X(fluid_settings_getnum_range)         \
    X(fluid_set_log_function) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)         \
    X(fluid_synth_write_s16) X(fluid_synth_system_reset) X(fluid_synth_all_sounds_off)               \
    X(fluid_synth_get_active_voice_count) X(new_fluid_sequencer2) X(delete_fluid_sequencer)          \
    X(fluid_sequencer_register_fluidsynth) X(fluid_sequencer_get_tick) X(fluid_sequencer_send_at)    \
    X(fluid_sequencer_remove_events) X(new_fluid_event) X(delete_fluid_event)                        \
    X(fluid_event_set_source) X(fluid_event_set_dest) X(fluid_event_noteon) X(fluid_event_noteoff)   \
    X(fluid_event_key_pressure) X(fluid_event_control_change) X(fluid_event_program_change)          \
    X(fluid_event_channel_pressure) X(fluid_event_pitch_bend) X(new_fluid_audio_driver)              \
    X(delete_fluid_audio_driver) X(fluid_synth_set_channel_type) X(fluid_synth_bank_select)

struct FluidLibrary {
#define SON_FLUID_POINTER(name) decltype(&::name) name = nullptr;
    SON_FLUID_FUNCTIONS(SON_FLUID_POINTER)
#undef SON_FLUID_POINTER
};

// Opens the library once, its log kept quiet; none when it is open, else why it cannot be.
[[nodiscard]] std::optional<SoundError> openFluid();

// The open library: only for code that holds what openFluid's success made.
[[nodiscard]] const FluidLibrary& fluid();

}  // namespace son::sound
