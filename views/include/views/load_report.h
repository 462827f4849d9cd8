// The texts of a load: the load report (the report box), the channel-instrument caption and the
// arrangement rows, each exactly as the load writes it. Report lines end with CR LF, caption
// lines with CR alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song/checked_song.h"
#include "song/song_tables.h"

namespace son::report {

inline constexpr const char* lineEnd = "\r\n";
inline constexpr const char* captionLineEnd = "\r";

enum class HeaderBlock { head1, head2, head3 };

// A header value v that differs from its expected value x; i counts from 1 in each block.
[[nodiscard]] std::string headerDeviationLine(HeaderBlock block, int i, std::int64_t v, std::int64_t x);

[[nodiscard]] std::string channelCaptionHeading();
[[nodiscard]] std::string channelCaptionLine(int channel, const std::string& name, std::uint8_t code);

// A channel above 17 that differs from channel 17; it has no line end of its own.
[[nodiscard]] std::string channelInstrumentText(int channel, const std::string& name, std::uint8_t code);
[[nodiscard]] std::string channelPlaceholderLine();

[[nodiscard]] std::string trackDataHeading();
[[nodiscard]] std::string fixedRecordLine(std::uint8_t channel, const std::string& trackName);
[[nodiscard]] std::string arrangementHeading();
[[nodiscard]] std::string arrangementLine(const std::string& row);
[[nodiscard]] std::string textBlockLine(const std::string& block);

}  // namespace son::report

namespace son {

struct LoadTexts {
    std::string report;                    // the load report, CR LF line ends
    std::string channelCaption;            // the channel-instrument caption, CR line ends
    std::vector<std::string> arrangeRows;  // row k shows entry k
};

// The texts of the song just loaded into tables. The report opens with the sixteen text blocks,
// the song's own words, although the load reads them last: a reader sees them first.
[[nodiscard]] LoadTexts loadTexts(const SongTables& tables, const CheckedSong& song);

}  // namespace son
