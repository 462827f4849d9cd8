// Play and Stop: the form says what plays, the player plays it on a thread of its own, and a
// timer follows it on screen: the roll's cursor, the sounding event row, the status bar's field.
#include "app/qt/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "app/qt/background_work.h"
#include "app/qt/display_text.h"
#include "app/qt/piano_roll_view.h"
#include "app/qt/piano_roll_widget.h"
#include "app/qt/song_view.h"
#include "song/musical_time.h"

namespace son::qt {
namespace {

constexpr int followMilliseconds = 30;
constexpr int checkMilliseconds = 50;
constexpr const char* soundFontKey = "sound/soundFont";
constexpr const char* playTip = "Play the chosen slot's track, or the shown pattern (Space)";
constexpr const char* playSongTip = "Play the song along its arrangement, from the chosen row to its end (Shift+Space)";

// Where the sound goes: the environment may name FluidSynth's audio drivers, comma-separated,
// and for its "file" driver the file; else the desktop's sound server, then ALSA.
sound::AudioOutput audioOutputFromEnvironment() {
    sound::AudioOutput output;
    const QString drivers = qEnvironmentVariable("SONVIEW_AUDIO_DRIVER");
    if (!drivers.isEmpty()) {
        output.drivers.clear();
        for (const QString& driver : drivers.split(',', Qt::SkipEmptyParts)) output.drivers.push_back(driver.trimmed().toStdString());
    }
    output.fileName = qEnvironmentVariable("SONVIEW_AUDIO_FILE").toStdString();
    return output;
}

// The file the music comes from, which a sound file never replaces.
std::string songPath(const SongForm& form) { return form.song() != nullptr ? form.song()->path() : std::string(); }

// A focused button or switch keeps Space for itself, as keyboard users expect; everywhere else
// Space plays.
class KeepsSpace : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) event->accept();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void MainWindow::buildPlayback(QMenu* menu) {
    audioOutput_ = audioOutputFromEnvironment();
    menu->setToolTipsVisible(true);
    playCommand_ = menu->addAction("&Play");
    playCommand_->setObjectName("playCommand");
    playCommand_->setShortcut(Qt::Key_Space);
    connect(playCommand_, &QAction::triggered, this, [this] { togglePlay(); });
    playSongCommand_ = menu->addAction("Play the &Song");
    playSongCommand_->setObjectName("playSongCommand");
    playSongCommand_->setShortcut(Qt::SHIFT | Qt::Key_Space);
    playSongCommand_->setToolTip(playSongTip);
    connect(playSongCommand_, &QAction::triggered, this, [this] { togglePlay(true); });
    playOnCommand_ = menu->addAction("Play On to the &End");
    playOnCommand_->setObjectName("playOnCommand");
    playOnCommand_->setToolTip("Play the Song goes on to the song's end, not round the bars dragged across in the Song tab");
    connect(playOnCommand_, &QAction::triggered, this, [this] { forward([&] { form_.playOn(); }); });
    applyCommand_ = menu->addAction("Apply &Track Settings");
    applyCommand_->setObjectName("applyTrackSettings");
    applyCommand_->setCheckable(true);
    applyCommand_->setToolTip(
        "Each track on its channel, with its instrument, transpose and velocity, as the sequencer plays it; unticked, the events as stored");
    connect(applyCommand_, &QAction::triggered, this, [this](bool applied) { forward([&] { form_.applyTrackSettings(applied); }); });
    auto* keepsSpace = new KeepsSpace(this);
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) button->installEventFilter(keepsSpace);
    playLabel_ = new QLabel(statusBar_);
    playLabel_->setObjectName("playLabel");
    playLabel_->setTextFormat(Qt::PlainText);
    statusBar_->addPermanentWidget(playLabel_);
    playTimer_ = new QTimer(this);
    playTimer_->setInterval(followMilliseconds);
    connect(playTimer_, &QTimer::timeout, this, [this] { followPlayback(); });
    playCommand_->setToolTip(playTip);
    // The device opens in the background once a song is shown (where asked) or the menu first
    // opens, so that the first Play sounds at once and a missing device shows before it.
    connect(menu, &QMenu::aboutToShow, this, [this] { prepareSound(); });
}

void MainWindow::prepareSoundWhenASongShows() { prepareWhenShown_ = true; }

// The player, made once with the SoundFont found; why not, where none is.
std::optional<std::string> MainWindow::makePlayer() {
    if (player_) return std::nullopt;
    auto font = sound::findSoundFont(soundFontAsked());
    if (auto* missing = std::get_if<sound::SoundError>(&font)) return missing->message;
    player_ = std::make_unique<sound::Player>(std::get<std::string>(font), audioOutput_);
    return std::nullopt;
}

// Once: the SoundFont is looked for and the device opened, whatever comes of it.
void MainWindow::prepareSound() {
    if (std::exchange(soundPrepared_, true) || player_) return;
    if (auto missing = makePlayer()) return offerPlay(sound::SoundError{*missing});
    player_->prepare();
    playLabel_->setText(QString::fromUtf8("connecting to the sound server\u2026"));
    playTimer_->start();
}

// Play and Play the Song are offered unless the sound cannot go out; then their tooltips say why
// not.
void MainWindow::offerPlay(const std::optional<sound::SoundError>& problem) {
    const QString why = problem ? plainToolTip(QString::fromStdString(problem->message)) : QString();
    playCommand_->setEnabled(!problem);
    playCommand_->setToolTip(problem ? why : QString(playTip));
    playSongCommand_->setEnabled(!problem);
    playSongCommand_->setToolTip(problem ? why : QString(playSongTip));
}

std::optional<std::string> MainWindow::soundFontAsked() const {
    if (settings_ == nullptr) return std::nullopt;
    const QString asked = settings_->value(soundFontKey).toString();
    return asked.isEmpty() ? std::nullopt : std::optional(asked.toStdString());
}

void MainWindow::togglePlay(bool song) {
    if (playing_) return stopPlaying();
    if (!song) return play(form_.playable(), "choose an arrangement row or a slot to play");
    // The song's performance is worked out off the event thread; it plays once it is ready,
    // unless something else plays by then.
    if (form_.song() == nullptr) return play(std::nullopt, "open a song to play");
    work_->start(form_.songPlayJob(), [this](FormJob& ran) {
        forward([&] { ran.finish(form_); });
        std::optional<SongForm::Playable> prepared = form_.preparedSong();
        if (!playing_) play(std::move(prepared), "nothing of the song sounds from the chosen row");
    });
}

void MainWindow::play(std::optional<SongForm::Playable> what, const char* nothing) {
    if (!what) return forward([&] { form_.statusLine.show(nothing, tk::StatusLine::Kind::note); });
    if (auto missing = makePlayer()) return forward([&] { form_.statusLine.show(*missing, tk::StatusLine::Kind::error); });
    player_->play(what->performance, songPath(form_));
    playing_ = std::move(what);
    playCommand_->setText("&Stop");
    playTimer_->start();
    followPlayback();
}

// Where the music is: the roll's cursor, the event row that sounds, the bar in the status bar;
// before that, the device opening.
void MainWindow::followPlayback() {
    if (!player_) return;
    const sound::Player::Status status = player_->status();
    if (status.state == sound::Player::State::failed) return failedToPlay(status.error);
    if (!status.ready) {
        playLabel_->setText(QString::fromUtf8("connecting to the sound server\u2026"));
        return;
    }
    if (!playing_) return stopPlaying();
    // A loop starts again at its end (or where it ended before this looked), not once its last
    // notes have rung out.
    const midi::Performance& played = playing_->performance;
    const bool ended = status.state == sound::Player::State::idle;
    if (playing_->loops && (ended || (status.state == sound::Player::State::playing && status.seconds >= played.secondsAt(played.end)))) {
        player_->play(played, songPath(form_));
        return;
    }
    if (ended) return stopPlaying();
    const QString what = displayText(playing_->what, LineEnds::none);
    if (status.state == sound::Player::State::starting) {
        playLabel_->setText(QString::fromUtf8("starting %1\u2026").arg(what));
        return;
    }
    const std::int32_t tick = played.origin + played.ticksAt(status.seconds);
    playLabel_->setText(QString("playing %1, bar %2").arg(what).arg(musicalPos(tick).bar));
    if (playing_->timeline) return followSong(tick);
    roll_->roll().setPlayTick(tick);
    if (RowsModel* events = modelOf(form_.eventList)) events->setPlayingRow(form_.state().slot >= 0 ? form_.eventRowAt(tick) : -1);
}

// Along the song, the arrangement row that sounds is marked and kept in sight; the roll's cursor
// runs while the shown entry sounds, at the place in its pattern.
void MainWindow::followSong(std::int32_t tick) {
    const SongTimeline& timeline = *playing_->timeline;
    const int entry = entryAt(timeline, tick).value_or(-1);
    if (RowsModel* rows = modelOf(form_.arrangementList); rows != nullptr && rows->playingRow() != entry) {
        rows->setPlayingRow(entry);
        if (auto* list = findChild<QListView*>("arrangementList"); list != nullptr && entry >= 0) list->scrollTo(rows->index(entry));
    }
    const auto shown = std::find_if(timeline.spans.begin(), timeline.spans.end(),
                                    [this](const EntrySpan& span) { return span.entry == form_.state().entry; });
    const bool inShown = shown != timeline.spans.end() && entry == shown->entry;
    roll_->roll().setPlayTick(inShown ? std::optional(tick - shown->start + grid::barOneTick) : std::nullopt);
    song_->setPlayTick(tick);
}

// A failed play says why in the status bar; a device opened ahead that failed only takes Play
// away. No device now is no device until the next start: Play says so instead of failing again.
void MainWindow::failedToPlay(const std::string& why) {
    const bool asked = playing_.has_value();
    stopPlaying();
    if (why.rfind(sound::noDevice, 0) == 0) offerPlay(sound::SoundError{why});
    if (asked) forward([&] { form_.statusLine.show(why, tk::StatusLine::Kind::error); });
}

void MainWindow::stopPlaying() {
    if (player_) player_->stop();
    playing_.reset();
    playTimer_->stop();
    roll_->roll().setPlayTick(std::nullopt);
    song_->setPlayTick(std::nullopt);
    if (RowsModel* events = modelOf(form_.eventList)) events->setPlayingRow(-1);
    if (RowsModel* rows = modelOf(form_.arrangementList)) rows->setPlayingRow(-1);
    playLabel_->clear();
    playCommand_->setText("&Play");
}

}  // namespace son::qt
