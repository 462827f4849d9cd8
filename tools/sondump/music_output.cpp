/*
 * Turns roll content, each shown track with its notes and stray NoteOffs, into the notes command's
 * text lines or JSON. noteText writes every line into one buffer while recording its sort key and
 * span, then stable-sorts the spans and copies the lines out in time order. The JSON side builds
 * nlohmann ordered_json, so keys keep the order written, and passes it through jsonText; trackJson
 * gives one track, slotsJson gathers the tracks of one entry, and the pattern and song forms wrap
 * those.
 */
#include "sondump/music_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "song/musical_time.h"
#include "views/shown_text.h"
#include "sondump/json_text.h"

namespace son {
namespace {

using Json = nlohmann::ordered_json;

// A line of the notes' text: where it sorts, and where its text lies in the text made so far.
struct TimedLine {
    // ticks, slot and event form the sort key; from and to are byte offsets of the line, newline
    // included, in the buffer that noteText fills.
    std::int32_t ticks;
    int slot;
    int event;
    std::size_t from;
    std::size_t to;
};

// A number as the event list writes it, right-aligned in a field (short: no allocation).
void appendNumField(std::string& out, std::int64_t v, int width) {
    std::string text;
    appendNum(text, v);
    appendRightField(out, text, width);
}

// The line's fields up to its event numbers, appended in place: a pattern lists thousands. A
// stray NoteOff has no length ("-").
void appendNoteFields(std::string& out, std::int32_t ticks, std::optional<std::int32_t> length, int pitch, int velocity,
                      int channelByte) {
    // The fields are 5, 4, 4, 4 and 3 wide after the position, then two spaces come before the
    // event numbers, so the columns line up over every line.
    appendEventPos(out, musicalPos(ticks));
    if (length) {
        appendNumField(out, *length, 5);
    } else {
        appendRightField(out, "-", 5);
    }
    appendNumField(out, pitch, 4);
    appendRightField(out, noteName(pitch), 4);
    appendNumField(out, velocity, 4);
    appendNumField(out, channelByte + 1, 3);
    out += "  ";
}

// Gives bar, beat, sixteenth and tick separated by spaces, as the JSON position.
std::string positionWords(std::int32_t ticks) {
    const MusicalPos p = musicalPos(ticks);
    return std::to_string(p.bar) + " " + std::to_string(p.beat) + " " + std::to_string(p.sixteenth) + " " +
           std::to_string(p.tick);
}

// How the part plays a note: its note number (null where the part leaves it out), velocity and
// channel (1..64, port by port).
Json playedJson(const Note& n, const Part& part) {
    // Empty when the part leaves the note out; pitch and name then become JSON null.
    const std::optional<int> pitch = part.pitchOf(n.pitch);
    return {{"pitch", pitch ? Json(*pitch) : Json()}, {"name", pitch ? Json(shortNoteName(*pitch)) : Json()},
            {"velocity", part.velocityOf(n.velocity)}, {"channel", part.channelOf(n.channel) + 1}};
}

Json trackJson(const roll::ShownTrack& shown) {
    Json notes = Json::array();
    for (const Note& n : shown.notes->notes) {
        // offEvent is null for an open note, which has no NoteOff; length is end minus start as
        // stored, and channel is shown from 1.
        notes.push_back({{"start", n.start}, {"position", positionWords(n.start)}, {"end", n.end},
                         {"length", n.end - n.start}, {"pitch", n.pitch}, {"name", shortNoteName(n.pitch)},
                         {"velocity", n.velocity}, {"channel", n.channel + 1}, {"played", playedJson(n, shown.part)},
                         {"noteEvent", n.noteEvent}, {"offEvent", n.open() ? Json() : Json(n.offEvent)}, {"open", n.open()}});
    }
    Json strays = Json::array();
    for (const StrayNoteOff& s : shown.notes->strays) {
        strays.push_back({{"ticks", s.ticks}, {"position", positionWords(s.ticks)}, {"pitch", s.pitch},
                          {"name", shortNoteName(s.pitch)}, {"velocity", s.velocity}, {"channel", s.channel + 1},
                          {"event", s.event}});
    }
    return {{"track", shown.notes->track}, {"name", shownUtf8(shown.name, LineEnds::none)}, {"notes", notes},
            {"strays", strays}};
}

}  // namespace

bool holdsNotes(const roll::Content& content) {
    // False for content with no tracks, and for tracks whose notes and strays are all empty.
    return std::any_of(content.tracks.begin(), content.tracks.end(),
                       [](const roll::ShownTrack& shown) { return !shown.notes->notes.empty() || !shown.notes->strays.empty(); });
}

std::string noteText(const roll::Content& content, bool withSlots) {
    std::string made;
    std::vector<TimedLine> lines;
    // Records a line's key and span after the caller's fill has appended its fields to made, so no
    // line is built as a separate string.
    const auto addLine = [&](std::int32_t ticks, int slot, int event, const std::string& start, auto&& fill) {
        const std::size_t from = made.size();
        made += start;
        fill();
        made += '\n';
        lines.push_back({ticks, slot, event, from, made.size()});
    };
    for (const roll::ShownTrack& shown : content.tracks) {
        // The entry prefix appears only for an entry above 0, and the slot prefix only when
        // withSlots is set.
        std::string start = shown.entry > 0 ? "entry " + rightField(numText(shown.entry), 2) + " " : std::string();
        if (withSlots) start += "slot " + rightField(numText(shown.slot), 2) + " ";
        const Part& part = shown.part;
        for (const Note& n : shown.notes->notes) {
            addLine(n.start, shown.slot, n.noteEvent, start, [&] {
                const std::optional<int> pitch = part.pitchOf(n.pitch);
                // The line shows the played pitch, velocity and channel; where the part leaves the
                // pitch out, the written pitch stands and the line ends in "left out".
                appendNoteFields(made, n.start, n.end - n.start, pitch.value_or(n.pitch), part.velocityOf(n.velocity),
                                 part.channelOf(n.channel));
                made += std::to_string(n.noteEvent);
                // Example: note events 3 and 5 give "3-5"; with no NoteOff, "3 open".
                made += n.open() ? " open" : "-" + std::to_string(n.offEvent);
                if (!pitch) made += " left out";
            });
        }
        for (const StrayNoteOff& stray : shown.notes->strays) {
            addLine(stray.ticks, shown.slot, stray.event, start, [&] {
                appendNoteFields(made, stray.ticks, std::nullopt, part.pitchOf(stray.pitch).value_or(stray.pitch), stray.velocity,
                                 part.channelOf(stray.channel));
                made += std::to_string(stray.event) + " stray";
            });
        }
    }
    // Stable, so lines with equal ticks, slot and event keep their build order. Example: in one
    // slot at tick 0, a stray of event 3 sorts before a note of event 5.
    std::stable_sort(lines.begin(), lines.end(), [](const TimedLine& a, const TimedLine& b) {
        return std::tie(a.ticks, a.slot, a.event) < std::tie(b.ticks, b.slot, b.event);
    });
    std::string text;
    text.reserve(made.size());
    for (const TimedLine& line : lines) text.append(made, line.from, line.to - line.from);
    return text;
}

namespace {

// The slots of the content's tracks, of one entry of the song or of any.
Json slotsJson(const roll::Content& content, int entry) {
    Json slots = Json::array();
    for (const roll::ShownTrack& shown : content.tracks) {
        // Only the tracks of the asked entry go in, each as a slot object whose slot number comes
        // first, followed by trackJson's keys.
        if (shown.entry != entry) continue;
        Json slot = {{"slot", shown.slot}};
        slot.update(trackJson(shown));
        slots.push_back(slot);
    }
    return slots;
}

}  // namespace

std::string notesJson(const roll::Content& content, std::optional<PatternOf> pattern) {
    // Without a pattern only the first track is given, or an empty object where the content has
    // none; a pattern's slots are those listed under entry 0.
    if (!pattern) return dump::jsonText(content.tracks.empty() ? Json::object() : trackJson(content.tracks.front()));
    return dump::jsonText(Json{{"entry", pattern->entry}, {"pattern", pattern->pattern}, {"slots", slotsJson(content, 0)}});
}

std::string songNotesJson(const roll::Content& content, const SongTimeline& timeline) {
    Json entries = Json::array();
    for (const EntrySpan& span : timeline.spans) {
        // Spans that cover no ticks are left out, since those entries do not sound.
        if (span.from >= span.to) continue;
        entries.push_back({{"entry", span.entry}, {"pattern", span.pattern}, {"nesting", span.nesting}, {"start", span.start},
                           {"position", positionWords(span.start)}, {"from", span.from}, {"to", span.to},
                           {"slots", slotsJson(content, span.entry)}});
    }
    // endEntry is null where the timeline has none.
    return dump::jsonText(Json{{"end", timeline.end},
                               {"endEntry", timeline.endEntry ? Json(*timeline.endEntry) : Json()},
                               {"entries", entries}});
}

}  // namespace son
