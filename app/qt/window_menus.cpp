// The menu bar: every command of the window in one place, with its key.
#include "app/qt/main_window.h"

#include "app/qt/folder_exporter.h"
#include "app/qt/help_view.h"
#include "app/qt/hex_view.h"
#include "app/qt/hex_view_widget.h"
#include "views/hex_rows.h"

#include <QAction>
#include <QActionGroup>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/qt/byte_map_widget.h"
#include "app/qt/piano_roll_view.h"
#include "app/qt/piano_roll_widget.h"
#include "app/qt/view_places.h"
#include "app/qt/display_text.h"
#include "views/byte_map.h"

namespace son::qt {
namespace {

// Every key is named here, never taken from the platform's standard keys: those differ between
// desktops (GNOME's Find Next is Ctrl+G, which Go to Position holds) and the keys the manual
// promises must hold on each.
QAction* addCommand(QMenu* menu, const QString& name, const QList<QKeySequence>& keys, std::function<void()> run) {
    // Adds the command to the menu with every key in the list, and returns the action so that
    // callers can keep it to enable or tick later.
    QAction* action = menu->addAction(name);
    action->setShortcuts(keys);
    // The menu is the connection's context, so the lambda is disconnected once the menu is
    // destroyed.
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

QAction* addCommand(QMenu* menu, const QString& name, const QKeySequence& key, std::function<void()> run) {
    // An empty key sequence becomes an empty list, so the command gets no shortcut at all rather
    // than a list holding one empty sequence.
    return addCommand(menu, name, key.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{key}, std::move(run));
}

}  // namespace

void MainWindow::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("menuBar");
    // The static_cast needs the window's layout to be a QVBoxLayout; the bar then stands above
    // that layout's widgets.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);

    QMenu* file = menuBar_->addMenu("&File");
    addCommand(file, QString::fromUtf8("&Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { showOpenDialog(); });
    QMenu* recent = file->addMenu("Open Recen&t");
    recent->setObjectName("recentMenu");
    // The recent list is rebuilt each time the submenu opens, so songs remembered since the last
    // opening appear without any other update.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { listRecentFiles(recent); });
    addCommand(file, QString::fromUtf8("Open &Bytes\u2026"), QKeySequence(), [this] { showOpenBytesDialog(); });
    addCommand(file, QString::fromUtf8("&Compare With\u2026"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] { showCompareDialog(); });
    // Reload, the three song exports, NoteOff, apply and play-on are kept as members because
    // syncMenus enables or ticks them from the form's state.
    reloadCommand_ = addCommand(file, "&Reload", QKeySequence(Qt::Key_F5), [this] { forward([&] { form_.reload(); }); });
    file->addSeparator();
    exportTrackCommand_ = addCommand(file, QString::fromUtf8("Export &Track as MIDI\u2026"), QKeySequence(), [this] { showTrackExportDialog(); });
    exportPatternCommand_ =
        addCommand(file, QString::fromUtf8("Export &Pattern as MIDI\u2026"), QKeySequence(), [this] { showPatternExportDialog(); });
    exportSongCommand_ =
        addCommand(file, QString::fromUtf8("Export &Song as MIDI\u2026"), QKeySequence(), [this] { showSongExportDialog(); });
    addCommand(file, QString::fromUtf8("Export &Folder as MIDI\u2026"), QKeySequence(),
               [this] { folderExporter_->ask(form_.folderList.path()); });
    file->addSeparator();
    addCommand(file, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu* edit = menuBar_->addMenu("&Edit");
    addCommand(edit, "&Copy", QKeySequence(), [this] { copyFromFocus(false); });
    addCommand(edit, "Copy &All", QKeySequence(), [this] { copyFromFocus(true); });
    edit->addSeparator();
    addCommand(edit, QString::fromUtf8("&Find\u2026"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { showFindDialog(); });
    addCommand(edit, "Find &Next", QKeySequence(Qt::Key_F3), [this] { forward([&] { form_.findNext(); }); });
    addCommand(edit, "Find &Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { forward([&] { form_.findPrevious(); }); });
    addCommand(edit, QString::fromUtf8("Find in &Bytes\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
               [this] { showFindBytesDialog(); });
    addCommand(edit, "Next &Difference", QKeySequence(Qt::Key_F6), [this] { forward([&] { form_.nextDifference(); }); });
    addCommand(edit, "Previous Di&fference", QKeySequence(Qt::SHIFT | Qt::Key_F6),
               [this] { forward([&] { form_.previousDifference(); }); });
    addCommand(edit, QString::fromUtf8("&Go to Position\u2026"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { showGoToDialog(); });

    QMenu* view = menuBar_->addMenu("&View");
    viewMenu_ = view;
    // The tick is not left to the action's own toggling: syncMenus sets it from noteOffCheck's
    // value, so the menu and the check box always show the form's switch.
    noteOffCommand_ = addCommand(view, "Show &NoteOff Events", QKeySequence(), [this] { forward([&] { form_.noteOffCheck.click(); }); });
    noteOffCommand_->setCheckable(true);
    view->addSeparator();
    // Zoom In has two keys, so it also works without Shift on keyboards where + shares the = key.
    addCommand(view, "Zoom &In", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { zoomTo(zoom_ + 1); });
    addCommand(view, "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomTo(zoom_ - 1); });
    // Reset goes back to fixedPointSize, the 9-point size of the fixed-pitch font.
    addCommand(view, "&Reset Zoom", QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoomTo(fixedPointSize); });
    QMenu* roll = view->addMenu("&Piano Roll");
    roll->setObjectName("pianoRollMenu");
    // onRoll wraps a roll command so the piano roll is first brought forward and only then zoomed
    // or fitted, which means the change is always seen.
    const auto onRoll = [this](std::function<void()> run) {
        return [this, run = std::move(run)] {
            views_->bringForward(roll_->widget());
            run();
        };
    };
    addCommand(roll, "Zoom &In Time", QKeySequence(), onRoll([this] { roll_->roll().zoomTime(1); }));
    addCommand(roll, "Zoom &Out Time", QKeySequence(), onRoll([this] { roll_->roll().zoomTime(-1); }));
    addCommand(roll, "Zoom In &Pitch", QKeySequence(), onRoll([this] { roll_->roll().zoomPitch(1); }));
    addCommand(roll, "Zoom Out P&itch", QKeySequence(), onRoll([this] { roll_->roll().zoomPitch(-1); }));
    addCommand(roll, "&Fit to Window", QKeySequence(), onRoll([this] { roll_->roll().fitToWindow(); }));
    roll->addSeparator();
    addPlaceCommands(roll, roll_->widget());
    // Each other page gets its own submenu, named after it, with its three places; the roll is
    // skipped because its place commands already sit in its own submenu.
    for (QWidget* page : views_->pages()) {
        if (page != roll_->widget()) addPlaceCommands(view->addMenu(views_->nameOf(page)), page);
    }
    view->addSeparator();
    // The view the user looks at, large and back: the key of each place.
    const auto toggled = [this](ViewPlace where) {
        return [this, where] {
            QWidget* shown = views_->shownPage();
            views_->place(shown, views_->placeOf(shown) == where ? ViewPlace::panel : where);
        };
    };
    addCommand(view, "Shown View &Fills the Window", QKeySequence(Qt::Key_F11), toggled(ViewPlace::filling));
    addCommand(view, "Shown View Flo&ats", QKeySequence(Qt::SHIFT | Qt::Key_F11), toggled(ViewPlace::floating));

    QMenu* play = menuBar_->addMenu("&Play");
    play->setObjectName("playMenu");
    buildPlayback(play);

    QMenu* help = menuBar_->addMenu("&Help");
    addCommand(help, "&Help", QKeySequence(Qt::Key_F1), [this] {
        views_->bringForward(help_->widget());
        help_->showStart();
        help_->widget()->setFocus(Qt::ShortcutFocusReason);
    });
    addCommand(help, "&About sonview", QKeySequence(), [this] { showAboutBox(); });
}

// A view's three places, the one it stands in ticked as the menu opens.
void MainWindow::addPlaceCommands(QMenu* menu, QWidget* page) {
    // Each page gets one checkable command per place, and the group keeps only one of the three
    // ticked.
    const std::pair<const char*, ViewPlace> places[] = {
        {"In the &Side Panel", ViewPlace::panel}, {"F&loat", ViewPlace::floating}, {"Fill &Window", ViewPlace::filling}};
    auto* group = new QActionGroup(menu);
    for (const auto& [name, where] : places) {
        QAction* action = addCommand(menu, name, QKeySequence(), [this, page, where = where] { views_->place(page, where); });
        action->setCheckable(true);
        group->addAction(action);
        // The tick is set as the menu opens rather than kept in step, because a view's place also
        // changes through F11, Shift+F11 and other pages' commands; the action is the context, so
        // the connection ends with it.
        connect(menu, &QMenu::aboutToShow, action, [this, action, page, where = where] { action->setChecked(views_->placeOf(page) == where); });
    }
}

// What the menus offer follows the form: what can be reloaded or exported, and the switch.
void MainWindow::syncMenus() {
    // Every stored command is dereferenced here, so syncMenus needs buildMenus, and buildPlayback
    // within it, to have run first. Reload follows shown(), not song(), while the exports need a
    // song, and a negative slot or entry turns off the export of a track or pattern.
    reloadCommand_->setEnabled(form_.shown() != nullptr);
    exportTrackCommand_->setEnabled(form_.song() != nullptr && form_.state().slot >= 0);
    exportPatternCommand_->setEnabled(form_.song() != nullptr && form_.state().entry >= 0);
    exportSongCommand_->setEnabled(form_.song() != nullptr);
    noteOffCommand_->setChecked(form_.noteOffCheck.value() == 1);
    applyCommand_->setChecked(form_.state().playing == Playing::asPlayed);
    playOnCommand_->setEnabled(form_.state().loop.has_value());
}

// Copy and Copy All take from the view that has the focus, as its own menu does.
void MainWindow::copyFromFocus(bool all) {
    // A focused widget of another kind copies nothing.
    QWidget* focused = focusWidget();
    // For a list, Copy takes the current row and Copy All takes every row.
    if (const auto* list = qobject_cast<const QListView*>(focused)) return copyText(all ? allRowsText(list) : currentRowText(list));
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(focused)) {
        // QTextCursor's selected text marks line ends with U+2029, which is turned into '\n' so
        // the copy pastes as lines.
        return copyText(all ? text->toPlainText() : text->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
    }
    // The byte map ignores the all flag: it always copies the whole map content as its text rows.
    if (focused == byteMap_) copyText(joinedRows(displayRows(mapTextRows(form_.byteMap.content()))));
    if (focused == &hex_->bytes()) {
        // In the hex view, Copy All copies the whole map content as hex rows, and Copy copies only
        // the selected bytes as hex.
        copyText(all ? joinedRows(displayRows(mapHexRows(form_.byteMap.content()))) : QString::fromStdString(hexCopy(hex_->bytes().selection())));
    }
}

}  // namespace son::qt
