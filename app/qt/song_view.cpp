/*
 * Shows the whole song as a piano roll with an entry strip above it. The roll is laid out on a
 * worker thread whenever the visible page finds a different song, arrangement revision or playing
 * state. Each layout carries a request number. A finished thread hands its result back on the
 * page's thread through take, which drops any result that is not the latest. The strip repaints
 * whenever the roll's viewport paints. The callbacks turn notes and entry blocks into readouts and
 * into choices forwarded to the form.
 */
#include "app/qt/song_view.h"

#include <QEvent>
#include <QThread>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/qt/entry_strip_widget.h"
#include "app/qt/piano_roll_widget.h"
#include "app/qt/view_places.h"
#include "app/qt/watched_page.h"
#include "app/song_form.h"
#include "song/musical_time.h"
#include "song/song_records.h"
#include "views/song_roll.h"

namespace son::qt {
namespace {

// The strip follows whatever moves the roll's picture: a scroll, a zoom, a new layout.
class RepaintsAlong : public QObject {
public:
    RepaintsAlong(QWidget* follower, QObject* parent) : QObject(parent), follower_(follower) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event goes on to the base filter and is not consumed, so the viewport still paints
        // itself.
        if (event->type() == QEvent::Paint) follower_->update();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* follower_;
};

// Names one bar range for each timeline span the block's entry plays, so an entry played twice
// shows both ranges. The nesting level appears only above zero.
std::string blockReadout(const SongTables& tables, const roll::EntryBlock& block, const SongTimeline& timeline) {
    std::string words = "entry " + std::to_string(block.entry) + ": " + unpadded(entryTitle(tables, block.entry)) + ", pattern " +
                        std::to_string(block.pattern);
    for (const EntrySpan& span : timeline.spans) {
        if (span.entry != block.entry) continue;
        words += ", bar " + std::to_string(musicalPos(span.start).bar) + " to bar " + std::to_string(musicalPos(span.to).bar);
    }
    return words + (block.nesting > 0 ? ", nesting level " + std::to_string(block.nesting) : "");
}

}  // namespace

SongView::SongView(const SongForm& form, PanelContext context) : form_(form) {
    page_ = new WatchedPage;
    page_->setObjectName("songView");
    roll_ = new PianoRollWidget(content_, mark_, page_);
    roll_->setObjectName("songRoll");
    // The scroll bars keep their room: one appearing as the roll lands would change the room the
    // roll was laid out for, and lay the whole song out again on the event thread.
    roll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    roll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    strip_ = new EntryStripWidget(
        *roll_, [this](const roll::Scene& scene) { return form_.song() ? roll::entryBlocks(form_.song()->tables(), timeline_, scene) : std::vector<roll::EntryBlock>{}; },
        page_);
    strip_->setObjectName("entryStrip");
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip_);
    layout->addWidget(roll_, 1);
    // The page owns the filter, so the filter is deleted with it.
    roll_->viewport()->installEventFilter(new RepaintsAlong(strip_, page_));
    // A page shown after a change lays out what sync skipped while it was hidden.
    page_->onShow = [this] { layOutWhenSeen(); };
    page_->onResize = [this](int height) { strip_->fitTo(height); };

    strip_->onChoose = [forward = context.forward](int entry) { forward([=](SongForm& f) { f.chooseEntry(entry); }); };
    strip_->onLoop = [forward = context.forward](std::int32_t from, std::int32_t to) {
        forward([=](SongForm& f) { f.loopBars(from, to); });
    };
    strip_->onPlayOn = [forward = context.forward] { forward([](SongForm& f) { f.playOn(); }); };
    strip_->setToolTip("Click an entry to choose it; drag across bars for Play the Song (Shift+Space) to repeat them; click beside the entries to play on to the end");
    strip_->onHover = [this, readout = context.readout](const roll::EntryBlock* block) {
        readout(block != nullptr && form_.song() ? blockReadout(form_.song()->tables(), *block, timeline_) : std::string());
    };
    roll_->onHover = [this, readout = context.readout](const roll::NoteBox* note) {
        if (note == nullptr) return readout({});
        readout("entry " + std::to_string(note->entry) + ", " + form_.noteReadout(note->slot, note->track, note->noteEvent));
    };
    roll_->onChoose = [forward = context.forward](const roll::NoteBox& note) {
        const int entry = note.entry, slot = note.slot, event = note.noteEvent;
        // One forwarded call makes both choices, the entry before the note.
        forward([=](SongForm& f) {
            f.chooseEntry(entry);
            f.chooseNote(slot, event);
        });
    };
}

QWidget* SongView::widget() { return page_; }

bool SongView::sync(const SongForm& form) {
    // The strip takes the chosen entry and the loop on each sync, even when no new layout is
    // needed.
    strip_->setChosen(form.state().entry);
    const std::optional<ViewerState::Loop>& loop = form.state().loop;
    strip_->setLoop(loop ? std::optional(EntryStripWidget::Loop{loop->from, loop->to}) : std::nullopt);
    layOutWhenSeen();
    return false;
}

// A layout still running when the window closes is waited for: it holds nothing of the window's.
SongView::~SongView() {
    // Disconnecting first keeps the finished handler, which reads running_ and calls take, from
    // running against a view being destroyed.
    for (QThread* thread : running_) {
        QObject::disconnect(thread, nullptr, page_, nullptr);
        thread->wait();
        delete thread;
    }
}

void SongView::layOutWhenSeen() {
    // A hidden page lays out nothing. The unchanged stamps let the next visible call do the work.
    if (!page_->isVisible()) return;
    const OpenSong* song = form_.song();
    const std::uint64_t rows = form_.arrangementList.rowsRevision();
    const Playing playing = form_.state().playing;
    // The song is compared by pointer, so a reload that gives a new OpenSong counts as another
    // song.
    if (song == laidOutSong_ && rows == laidOutRows_ && playing == laidOutPlaying_) return;
    // Each started layout gets a new number, and only the newest one is taken.
    const std::uint64_t request = ++request_;
    // Another song's roll goes at once; the same song's stays until its new layout lands.
    if (song != laidOutSong_ || song == nullptr) take(request, {{}, {}, roll::layOutRoll({}, roll_->standing().zoom)});
    laidOutSong_ = song;
    laidOutRows_ = rows;
    laidOutPlaying_ = playing;
    // With no song, the empty roll stays and no thread starts.
    if (song == nullptr) return;
    // The entries' lanes are known at once: the strip takes its height, and the roll the room it
    // leaves, before the roll is laid out for that room.
    timeline_ = songTimeline(song->tables(), song->song().arrangeCount());
    strip_->refresh();
    // The layout is settled now so that standing(), read below, describes the room left after the
    // strip's new height.
    page_->layout()->activate();
    auto laid = std::make_shared<std::optional<Laid>>();
    // The thread gets copies of the timeline, the playing state and the roll's standing, plus the
    // shown song, and touches no widget. zoomFor is a static member, so no widget is read off the
    // event thread.
    QThread* thread = QThread::create([shown = form_.keepShown(), timeline = timeline_, playing, standing = roll_->standing(), laid] {
        roll::Content content = roll::songContent(shown->song()->tables(), timeline, playing);
        roll::Scene scene = roll::layOutRoll(content, PianoRollWidget::zoomFor(content, standing));
        laid->emplace(Laid{timeline, std::move(content), std::move(scene)});
    });
    running_.push_back(thread);
    // The page is the connection's context, so the handler runs on the page's thread even though
    // finished is emitted from the worker.
    QObject::connect(thread, &QThread::finished, page_, [this, thread, request, laid] {
        std::erase(running_, thread);
        thread->deleteLater();
        // Only a filled result is taken, and take still drops it if a newer request has started.
        if (*laid) take(request, std::move(**laid));
    });
    thread->start();
}

void SongView::take(std::uint64_t request, Laid laid) {
    // For example, a result for request 3 that lands after request 4 started is ignored, so an
    // older song or revision never overwrites a newer one.
    if (request != request_) return;
    timeline_ = std::move(laid.timeline);
    content_.show(std::move(laid.content));
    // takeScene keeps the scroll position when the parts are unchanged, and scrolls to the start
    // for different parts.
    roll_->takeScene(std::move(laid.scene));
    strip_->refresh();
}

void SongView::placedAt(ViewPlace where) {
    if (where == ViewPlace::panel) {
        roll_->fitAsOpened();
    } else {
        roll_->fitToWindow();
    }
    // The strip follows the roll's new fit.
    strip_->refresh();
}

void SongView::setPlayTick(std::optional<std::int32_t> tick) {
    roll_->setPlayTick(tick);
    strip_->setPlayTick(tick);
}

}  // namespace son::qt
