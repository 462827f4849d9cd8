// One event as a row of text: its position, its type and the values it holds (a note's name,
// channel and velocity; another's channel, data and value, with the name of a known controller
// or P_USER value). The event list shows these rows, and the MIDI export keeps them as text
// for the events no channel message holds.
#pragma once

#include <string>

#include "song/song_records.h"

namespace son {

[[nodiscard]] std::string eventRow(const DecodedEvent& event);

}  // namespace son
