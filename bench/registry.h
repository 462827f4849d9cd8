// The groups of benchmarks, each registered by its own file; bench_main.cpp runs them all and
// prints the table of ratios and goals.
#pragma once

namespace son::bench {

// Floor, check, load and file click of each song; the views behind a click.
void registerCore();
// The clicks of the window on the offscreen platform, each beside the same click on the form.
void registerWindow();
// Whole processes: cat and sondump, start-up and memory of sonview and of a minimal Qt program.
void registerProcesses();
// sondump scan over 10,000 songs.
void registerScan();
// sondump export and catalog over 1,000 songs, beside scan and the writing of the files.
void registerArchive();
// The render of a long track, and how soon Play plays.
void registerSound();
// The whole song's MIDI beside its patterns' one by one, and its roll.
void registerSong();

}  // namespace son::bench
