// Play and Stop: the form says what plays, the player plays it on a thread of its own, and a
// timer follows it on screen: the roll's cursor, the sounding event row, the status bar's field.
#include "app/qt/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <chrono>

#include "app/qt/display_text.h"
#include "app/qt/piano_roll_view.h"
#include "app/qt/piano_roll_widget.h"
#include "song/musical_time.h"

namespace son::qt {
namespace {

constexpr int followMilliseconds = 30;
constexpr int checkMilliseconds = 50;
constexpr const char* soundFontKey = "sound/soundFont";
constexpr const char* playTip = "Play the chosen slot's track, or the shown pattern (Space)";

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
    // Whether sound can go out at all, and with which SoundFont, is asked when the menu first
    // opens, off the event thread; not at start-up, which it would slow, and where a sound
    // server's client would write files of its own.
    connect(menu, &QMenu::aboutToShow, this, [this] { checkAudio(); });
}

void MainWindow::checkAudio() {
    if (audioCheck_.valid() || audioChecked_) return;
    audioCheck_ = std::async(std::launch::async, [output = audioOutput_] { return sound::probeAudio(output); });
    auto* check = new QTimer(this);
    connect(check, &QTimer::timeout, this, [this, check] {
        if (audioCheck_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        check->deleteLater();
        audioChecked_ = true;
        offerPlay(audioCheck_.get());
    });
    check->start(checkMilliseconds);
}

// Play is offered where a device opens and a SoundFont is there; else its tooltip says why not.
void MainWindow::offerPlay(const std::optional<sound::SoundError>& problem) {
    const auto font = sound::findSoundFont(soundFontAsked());
    const auto* missing = std::get_if<sound::SoundError>(&font);
    const std::string why = problem ? problem->message : missing != nullptr ? missing->message : std::string();
    playCommand_->setEnabled(why.empty());
    playCommand_->setToolTip(why.empty() ? QString(playTip) : plainToolTip(QString::fromStdString(why)));
}

std::optional<std::string> MainWindow::soundFontAsked() const {
    if (settings_ == nullptr) return std::nullopt;
    const QString asked = settings_->value(soundFontKey).toString();
    return asked.isEmpty() ? std::nullopt : std::optional(asked.toStdString());
}

void MainWindow::togglePlay() {
    if (playing_) return stopPlaying();
    std::optional<SongForm::Playable> what = form_.playable();
    if (!what) {
        return forward([&] { form_.statusLine.show("choose an arrangement row or a slot to play", tk::StatusLine::Kind::note); });
    }
    if (!player_) {
        auto font = sound::findSoundFont(soundFontAsked());
        if (auto* missing = std::get_if<sound::SoundError>(&font)) {
            return forward([&] { form_.statusLine.show(missing->message, tk::StatusLine::Kind::error); });
        }
        player_ = std::make_unique<sound::Player>(std::get<std::string>(font), audioOutput_);
    }
    player_->play(what->performance, form_.song() != nullptr ? form_.song()->path() : std::string());
    playing_ = std::move(what);
    playCommand_->setText("&Stop");
    playTimer_->start();
    followPlayback();
}

// Where the music is: the roll's cursor, the event row that sounds, the bar in the status bar.
void MainWindow::followPlayback() {
    if (!playing_ || !player_) return;
    const sound::Player::Status status = player_->status();
    if (status.state == sound::Player::State::failed) {
        stopPlaying();
        // No device now is no device until the next start: Play says so instead of failing again.
        if (status.error.rfind(sound::noDevice, 0) == 0) offerPlay(sound::SoundError{status.error});
        return forward([&] { form_.statusLine.show(status.error, tk::StatusLine::Kind::error); });
    }
    if (status.state == sound::Player::State::idle) return stopPlaying();
    const QString what = displayText(playing_->what, LineEnds::none);
    if (status.state == sound::Player::State::starting) {
        playLabel_->setText(QString::fromUtf8("starting %1\u2026").arg(what));
        return;
    }
    const midi::Performance& played = playing_->performance;
    const std::int32_t tick = played.origin + played.ticksAt(status.seconds);
    roll_->roll().setPlayTick(tick);
    if (RowsModel* events = modelOf(form_.eventList)) events->setPlayingRow(form_.state().slot >= 0 ? form_.eventRowAt(tick) : -1);
    playLabel_->setText(QString("playing %1, bar %2").arg(what).arg(musicalPos(tick).bar));
}

void MainWindow::stopPlaying() {
    if (player_) player_->stop();
    playing_.reset();
    playTimer_->stop();
    roll_->roll().setPlayTick(std::nullopt);
    if (RowsModel* events = modelOf(form_.eventList)) events->setPlayingRow(-1);
    playLabel_->clear();
    playCommand_->setText("&Play");
}

}  // namespace son::qt
