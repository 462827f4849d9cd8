// The General MIDI percussion key map: the sound each note number plays on a drum channel, 35
// (Acoustic Bass Drum) to 81 (Open Triangle).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace son {

inline constexpr int firstDrumKey = 35;
inline constexpr std::array<std::string_view, 47> drumKeyNames{
    "Acoustic Bass Drum", "Bass Drum 1",    "Side Stick",     "Acoustic Snare", "Hand Clap",      "Electric Snare",
    "Low Floor Tom",      "Closed Hi-Hat",  "High Floor Tom", "Pedal Hi-Hat",   "Low Tom",        "Open Hi-Hat",
    "Low-Mid Tom",        "Hi-Mid Tom",     "Crash Cymbal 1", "High Tom",       "Ride Cymbal 1",  "Chinese Cymbal",
    "Ride Bell",          "Tambourine",     "Splash Cymbal",  "Cowbell",        "Crash Cymbal 2", "Vibraslap",
    "Ride Cymbal 2",      "Hi Bongo",       "Low Bongo",      "Mute Hi Conga",  "Open Hi Conga",  "Low Conga",
    "High Timbale",       "Low Timbale",    "High Agogo",     "Low Agogo",      "Cabasa",         "Maracas",
    "Short Whistle",      "Long Whistle",   "Short Guiro",    "Long Guiro",     "Claves",         "Hi Wood Block",
    "Low Wood Block",     "Mute Cuica",     "Open Cuica",     "Mute Triangle",  "Open Triangle"};

// The sound of a note number on a drum channel; empty outside the map.
[[nodiscard]] constexpr std::string_view drumName(int key) {
    const int at = key - firstDrumKey;
    return at >= 0 && at < static_cast<int>(drumKeyNames.size()) ? drumKeyNames[static_cast<std::size_t>(at)] : std::string_view();
}

}  // namespace son
