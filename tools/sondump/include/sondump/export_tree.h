// sondump export: every song under the paths taken out at once, into an output folder that
// mirrors the tree, on every core: each song's MIDI file by default, its sound as WAV, its piano
// roll as SVG, or each of these for every pattern its arrangement plays. A line a song says what
// became of it (a refused song with its reason, and the export goes on); a summary ends the run.
#pragma once

#include <iosfwd>

#include "sondump/commands.h"
#include "sondump/terminal.h"

namespace son {

// Runs the export of the request's paths into its output folder and writes a line a song; returns
// 0 when every song was exported (or kept from before), 1 when one was refused or could not be
// written, 2 when the synthesizer takes no such rate, 3 when --wav finds no SoundFont or the lines
// could not be written.
int runExport(const dump::Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err);

}  // namespace son
