// What the window tests share: a form and its window on the offscreen
// platform, a folder of songs, and ways to reach the widgets as a user does.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QtTest>

#include <memory>
#include <vector>

#include "app/qt/background_work.h"
#include "app/qt/main_window.h"
#include "test_support/song_fixture.h"

namespace son::test {

// A song with two entries (patterns 1 and 2) and one loaded track of three events that slot 1 of
// pattern 1 plays; entry 2's text is given.
inline writer::Song windowSong(const std::string& secondEntryText = "Chorus") {
    writer::Song song = smallSong();
    song.arrangement.push_back(writer::arrangeEntry({.pattern = 2, .text = secondEntryText}));
    song.patternNames[2] = "Second";
    writer::LoadedTrack track{writer::trackHeader({.name = "Tune"}),
                              {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 40, 60),
                               writer::endMarker()}};
    song.tracks = {track};
    song.slots[1][0] = writer::loadedTrackOffset(song, 0);
    return song;
}

// The widgets the window's design area shows: its panes, captions and splitters' handles.
inline std::vector<QWidget*> shownPanes(QWidget& window) {
    std::vector<QWidget*> shown;
    auto* area = window.findChild<QWidget*>("designArea");
    for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(area)) shown.push_back(child);
    }
    return shown;
}

// Everything the design area shows lies inside it, and nothing that takes input covers another
// (a caption may touch what it names).
inline void checkPanesApart(QWidget& window) {
    const QRect area = window.findChild<QWidget*>("designArea")->rect();
    std::vector<QWidget*> inputs;
    for (QWidget* pane : shownPanes(window)) {
        QVERIFY2(area.contains(pane->geometry()), qPrintable(pane->objectName()));
        if (qobject_cast<QLabel*>(pane) != nullptr) continue;
        for (QWidget* other : inputs) {
            QVERIFY2(!pane->geometry().intersects(other->geometry()),
                     qPrintable(pane->objectName() + " covers " + other->objectName()));
        }
        inputs.push_back(pane);
    }
}

class WindowFixture {
protected:
    // A window as on a screen that holds it whole.
    void startWindow() {
        form = std::make_unique<SongForm>();
        window = std::make_unique<qt::MainWindow>(*form);
        folder = std::make_unique<TempFolder>();
        window->formLoad();
        window->fitToScreen(QRect(0, 0, 1920, 1200));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void stopWindow() {
        window.reset();
        form.reset();
        folder.reset();
    }

    template <class W>
    W* widget(const char* name) {
        auto* w = window->findChild<W*>(name);
        if (w == nullptr) qFatal("no control %s", name);
        return w;
    }
    QString statusText() { return widget<QLabel>("statusText")->text(); }
    // The rows a list view shows, as its model gives them to it.
    QStringList rowsOf(const char* name) {
        const QAbstractItemModel* model = widget<QListView>(name)->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
        return rows;
    }
    void clickRow(QAbstractItemView* view, int row) {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Shows the folder of songs and clicks the named file in the file list.
    void clickFile(const QString& name) {
        form->folderList.setPath(folder->path());
        window->sync();
        auto* files = widget<QListWidget>("fileList");
        const auto items = files->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items.front()).center());
    }

    // Ctrl+Shift+F, the words typed (as hex where asked) and OK: waits for the search, which runs
    // beside the window, to land, then gives the window the keys again as the dialog's going
    // does on a desktop.
    void findInBytesByKeys(const QString& words, bool hex) {
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QDialog*>("findBytesDialog")) != nullptr && dialog->isVisible());
        dialog->findChild<QLineEdit*>("findBytesPattern")->setText(words);
        dialog->findChild<QCheckBox*>("findBytesHex")->setChecked(hex);
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(!widget<qt::BackgroundWork>("backgroundWork")->running());
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    }
    // F3 shows a later hit, Shift+F3 the one shown before.
    void checkF3GoesRoundTheHits() {
        const std::int64_t shown = form->byteMark.first();
        QTest::keyClick(window.get(), Qt::Key_F3);
        QVERIFY(form->byteMark.first() > shown);
        QTest::keyClick(window.get(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(form->byteMark.first(), shown);
    }

    std::unique_ptr<SongForm> form;
    std::unique_ptr<qt::MainWindow> window;
    std::unique_ptr<TempFolder> folder;
};

}  // namespace son::test
