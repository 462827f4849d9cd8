// The window: draws the form's controls with Qt widgets at their places and forwards the user's
// events to the form's handlers. After each handler it brings the widgets in line with the
// controls that changed. It knows nothing of songs or views.
// Its rooms: main_window.cpp its life (start-up, showing, opening a path); window_layout.h where
// each control stands and which of the form's controls it shows; window_build.cpp the widgets
// built and placed; window_events.cpp the user's events wired to the handlers; window_menus.cpp
// the menu bar; window_linked_views.cpp readouts and records between rows and bytes;
// window_dialogs.cpp the dialogs and drops; window_settings.cpp what it remembers between runs;
// window_sync.cpp the widgets brought in line with the controls.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/copy_menus.h"
#include "app/qt/fonts.h"
#include "app/qt/pane_layout.h"
#include "app/qt/panel_view.h"
#include "app/qt/rows_model.h"
#include "app/qt/window_layout.h"
#include "app/song_form.h"
#include "sound/player.h"

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QListView;
class QListWidget;
class QAction;
class QMenu;
class QMenuBar;
class QSettings;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace son::qt {

class BackgroundWork;
class FolderExporter;
class ByteMapWidget;
class HelpView;
class HexView;
class PianoRollView;
class SongView;
class SplitterHandle;
class ViewPlaces;

class MainWindow : public QWidget {
public:
    explicit MainWindow(SongForm& form);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Start-up: places the window, shows the local page, then runs the form's own start-up.
    void formLoad();
    // Opens a song or a folder given by its path, as the command line and a drop do.
    void openPath(const std::string& path);
    // Opens the desktop's file dialog for song files; a chosen file opens as openPath does.
    void askForFile(const char* name, const QString& title, const QString& filter, std::function<void(const std::string&)> use);
    void showOpenDialog();
    void showOpenBytesDialog();
    void showFindBytesDialog();
    void showCompareDialog();
    // Long work of the form off the event thread, its result forwarded to the form when it ends.
    void runInBackground(std::unique_ptr<FormJob> job);
    void addPlaceCommands(QMenu* menu, QWidget* page);
    // A view of the side panel, registered: its tab, its places, its View menu entry, its sync.
    template <class View>
    View* addPanelView(std::unique_ptr<View> view) {
        View* added = view.get();
        registerPanelView(std::move(view));
        return added;
    }
    // What a view may ask of the window.
    [[nodiscard]] PanelContext panelContext();

    // Sizes the window for a screen's available area: the designed size where it fits, else as
    // large as the area allows, with the designed area scrolling inside.
    void fitToScreen(const QRect& available);

    // Brings every widget in line with the form's controls.
    void sync();

    // Opens the sound device in the background once a song is shown, so that the first Play
    // sounds at once; else when the Play menu first opens (a sound server's client may write
    // files of its own, which a window that never plays need not cause).
    void prepareSoundWhenASongShows();

    // Where the window remembers its geometry, folder, recent files and switches between runs;
    // none (the default) to start clean and write nothing. Given before formLoad.
    void useSettings(QSettings* settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void registerPanelView(std::unique_ptr<PanelView> view);
    struct ListWidget {
        QListView* view;
        RowsModel* model;
    };
    // The widget that shows a bound control, with its place; a list's model beside its view.
    struct BoundWidget {
        const ControlPlace* place;
        QWidget* widget;
        RowsModel* model = nullptr;
    };

    void buildControls();
    void connectEvents();
    void buildMenus();
    void restoreSettings();
    void saveSettings();
    void rememberSong(const std::string& path);
    void openOnPurpose(const std::function<void()>& open);
    void listRecentFiles(QMenu* menu);
    void openRecent(const std::string& path);
    void syncMenus();
    void copyFromFocus(bool all);
    void connectLinkedViews();
    void linkList(QListView* view, const ListOf& list);
    void askForText(const char* name, const QString& title, const QString& question,
                    std::function<void(const QString&)> use);
    void showGoToDialog();
    void showFindDialog();
    void showAboutBox();
    void placeControls();
    void buildSplitters();
    SplitterHandle* makeSplitter(Axis axis, const char* line);
    // Every pane where the layout puts it for the area's size and the lines the user moved.
    void layOutControls();
    [[nodiscard]] QIcon signOf(tk::StatusLine::Kind kind) const;
    [[nodiscard]] CaptionRoom captionRoom() const;
    // Every fixed-pitch view in the font of that size (the map's cells grow with it, and the
    // designed area with them where the map would not hold its cells).
    void zoomTo(int pointSize);
    BoundWidget buildBound(const ControlPlace& place);
    ListWidget makeList(const tk::ListBox& box, RowsModel::RowNote note, std::vector<ListAction> actions);
    std::vector<ListAction> listActions(const tk::ListBox& box);
    void showTrackExportDialog();
    void showPatternExportDialog();
    void showSongExportDialog();
    void showExportDialog(const std::string& name, std::function<void(const std::string&)> exportTo);
    void syncBound(const BoundWidget& bound);
    void syncList(const tk::ListBox& box, QListView* view, RowsModel* model);
    void syncLabel(const LabelOf& binding, QLabel* widget);
    void syncChooser();
    void syncFileList();
    void syncStatus();
    void showReadout(const std::string& text);
    void watchFolder();
    void followLoads();
    // Play and Stop: the menu, the status bar's field, the audio device's check.
    void buildPlayback(QMenu* menu);
    // Plays what Space plays, or with `song` the song from the chosen entry; stops what plays.
    void togglePlay(bool song = false);
    // Plays what is given, or says `nothing` where nothing is.
    void play(std::optional<SongForm::Playable> what, const char* nothing);
    void followPlayback();
    void followSong(std::int32_t tick);
    void stopPlaying();
    void failedToPlay(const std::string& why);
    void offerPlay(const std::optional<sound::SoundError>& problem);
    void prepareSound();
    [[nodiscard]] std::optional<std::string> makePlayer();
    [[nodiscard]] std::optional<std::string> soundFontAsked() const;
    [[nodiscard]] RowsModel* modelOf(const tk::ListBox& box) const;
    [[nodiscard]] ListAction reloadAction();
    void onPagingKey(int key);
    bool changed(const tk::Control& control);
    template <class Handler>
    void forward(Handler&& handler);

    SongForm& form_;
    // The widgets' watch on the controls they show, and the list hints' own on their labels.
    tk::ChangeWatch shownWatch_;
    tk::ChangeWatch hintWatch_;
    bool syncing_ = false;
    int fileRowBeforePress_ = -1;
    bool maximizeOnShow_ = false;

    QScrollArea* scrollArea_ = nullptr;
    QWidget* designArea_ = nullptr;
    QComboBox* driveList_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QListWidget* fileList_ = nullptr;
    std::vector<BoundWidget> bound_;
    std::vector<std::pair<const ControlPlace*, QWidget*>> placed_;
    std::vector<SplitterHandle*> handles_;  // one for each handle place, in their order
    SplitterHandle* besideHandle_ = nullptr;
    // Where the user wants the split lines; a smaller area shows them nearer their own places.
    LineMoves lineMoves_;
    LineMoves movesAtPress_;
    // The room the map's cells need at the zoom.
    QSize mapRoom_;
    ByteMapWidget* byteMap_ = nullptr;
    QCheckBox* noteOffCheck_ = nullptr;
    QTabWidget* sidePanel_ = nullptr;
    HelpView* help_ = nullptr;
    PianoRollView* roll_ = nullptr;
    SongView* song_ = nullptr;
    HexView* hex_ = nullptr;
    BackgroundWork* work_ = nullptr;
    FolderExporter* folderExporter_ = nullptr;
    ViewPlaces* views_ = nullptr;
    bool helpAsked_ = false;
    std::vector<std::unique_ptr<PanelView>> panelViews_;
    QMenu* viewMenu_ = nullptr;
    bool songShown_ = false;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* readout_ = nullptr;
    QPushButton* reloadButton_ = nullptr;
    QPushButton* showBytesButton_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QAction *reloadCommand_ = nullptr, *exportTrackCommand_ = nullptr, *exportPatternCommand_ = nullptr,
            *exportSongCommand_ = nullptr, *noteOffCommand_ = nullptr;
    QFileSystemWatcher* folderWatcher_ = nullptr;
    // The shown song's file and folder, whichever folder the chooser shows.
    QFileSystemWatcher* songWatcher_ = nullptr;
    const OpenSong* watchedSong_ = nullptr;
    QSettings* settings_ = nullptr;
    int zoom_ = fixedPointSize;
    // The songs opened last, the latest first.
    std::vector<std::string> recent_;
    // The music playing: the player (made when first needed), what plays and how its time runs.
    std::unique_ptr<sound::Player> player_;
    std::optional<SongForm::Playable> playing_;
    sound::AudioOutput audioOutput_;
    bool prepareWhenShown_ = false;
    bool soundPrepared_ = false;
    QTimer* playTimer_ = nullptr;
    QAction* playCommand_ = nullptr;
    QAction* playSongCommand_ = nullptr;
    QAction* playOnCommand_ = nullptr;
    QAction* applyCommand_ = nullptr;
    QLabel* playLabel_ = nullptr;
};

// Every user event reaches the form through here. Nothing thrown may cross Qt's event loop: a
// failed handler shows in the status bar, and the window goes on with what the controls hold.
template <class Handler>
void MainWindow::forward(Handler&& handler) {
    if (syncing_) return;
    try {
        handler();
    } catch (const std::exception& e) {
        form_.statusLine.show(e.what(), tk::StatusLine::Kind::error);
    }
    sync();
}

}  // namespace son::qt
