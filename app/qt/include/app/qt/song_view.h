// The Song tab: the whole song along its arrangement, a block for each entry over the song's
// roll. A click on a block chooses its arrangement row (and every other view follows), a click on
// a note chooses its entry, slot and event; the play cursor runs through both while the song
// plays. The roll is laid out when the tab is first seen after a load, not before, and off the
// event thread: the largest song's takes a fifth of a second, which no click should wait for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/qt/panel_view.h"
#include "music/part.h"
#include "music/song_timeline.h"
#include "toolkit/picture.h"
#include "views/piano_roll.h"

class QThread;

namespace son {
class OpenSong;
}

namespace son::qt {

class EntryStripWidget;
class PianoRollWidget;
class WatchedPage;

class SongView final : public PanelView {
public:
    SongView(const SongForm& form, PanelContext context);
    ~SongView() override;
    SongView(const SongView&) = delete;
    SongView& operator=(const SongView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Song"; }
    bool sync(const SongForm& form) override;
    void placedAt(ViewPlace where) override;
    // Where the song plays, in song ticks; none while it does not.
    void setPlayTick(std::optional<std::int32_t> tick);
    [[nodiscard]] PianoRollWidget& roll() { return *roll_; }

private:
    // The song's roll and blocks anew, where the page is seen and the song or its playing changed.
    void layOutWhenSeen();
    struct Laid {
        SongTimeline timeline;
        roll::Content content;
        roll::Scene scene;
    };
    // What a layout made off the event thread for the latest request; an older one is dropped.
    void take(std::uint64_t request, Laid laid);

    const SongForm& form_;
    WatchedPage* page_;
    PianoRollWidget* roll_;
    EntryStripWidget* strip_;
    tk::Picture<roll::Content> content_;
    tk::Picture<roll::Mark> mark_;
    SongTimeline timeline_;
    // What the roll was laid out for: the song, its load and how it plays.
    const OpenSong* laidOutSong_ = nullptr;
    std::uint64_t laidOutRows_ = 0;
    Playing laidOutPlaying_ = Playing::asPlayed;
    std::uint64_t request_ = 0;
    std::vector<QThread*> running_;
};

}  // namespace son::qt
