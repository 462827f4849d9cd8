// The window on the offscreen platform: start-up, places, and real clicks forwarded to the
// form's handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>

#include "app/qt/display_text.h"
#include "app/qt/elided_label.h"
#include "app/qt/fonts.h"
#include "app/qt/main_window.h"
#include "app/qt/window_layout.h"
#include "app/qt/byte_map_widget.h"
#include "views/arrangement_row.h"
#include "views/event_list.h"
#include "window_fixture.h"

using namespace son;

// Every private slot below runs between init and cleanup, so each test gets a new form, a new
// window built on it and an empty temporary folder; nothing a test loads or zooms carries into the
// next.
class WindowTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // startWindow also loads the form, fits the window to a 1920 by 1200 screen and waits until
    // the window is exposed, so geometry checks see a laid-out window.
    void init() { startWindow(); }
    // stopWindow drops the window before the form it was built on, then the folder.
    void cleanup() { stopWindow(); }

    // The manual's MENUS section names every menu of the menu bar with its commands, in the
    // window's order: each line "*Menu*: Command, Submenu, Other command.".
    void theManualListsEveryMenuAsTheWindowHasIt() {
        // The manual is read from the source tree; if the file cannot be opened, the text is empty
        // and the section check below fails with its message rather than crashing.
        std::ifstream in(std::string(SONVIEW_SOURCE_DIR) + "/docs/man/sonview.1.scd");
        const std::string manual{std::istreambuf_iterator<char>(in), {}};
        const auto section = manual.find("\n# MENUS\n");
        QVERIFY2(section != std::string::npos, "the manual has no MENUS section");
        std::map<QString, QStringList> written;
        // The 9 skipped is the length of "\n# MENUS\n". The section ends at the next "\n# "
        // heading; when there is none, the count passed to substr runs past the end and substr
        // keeps the rest of the text.
        std::istringstream lines(manual.substr(section + 9, manual.find("\n# ", section + 9) - section - 9));
        for (std::string line; std::getline(lines, line);) {
            const auto colon = line.find("*: ");
            // Only lines that begin with '*' and hold "*: " count. For "*File*: Open..., Quit."
            // the colon is found at 5, the name is "File" and the commands become "Open..." and
            // "Quit" once the final dot is chopped.
            if (line.rfind('*', 0) != 0 || colon == std::string::npos) continue;
            QString commands = QString::fromStdString(line.substr(colon + 3));
            if (commands.endsWith('.')) commands.chop(1);
            written[QString::fromStdString(line.substr(1, colon - 1))] = commands.split(", ");
        }
        std::map<QString, QStringList> menus;
        for (QAction* top : window->findChild<QMenuBar*>("menuBar")->actions()) {
            QStringList commands;
            // Separators are left out, since the manual's line names only commands and submenus; a
            // mnemonic '&' is removed so "&Open" compares as "Open".
            for (const QAction* action : top->menu()->actions()) {
                // The manual's page is plain ASCII: an ellipsis is three dots there.
                if (!action->isSeparator()) commands << action->text().remove('&').replace(QString::fromUtf8("\u2026"), "...");
            }
            // Menus are keyed by their title without the mnemonic, the same key the manual's
            // starred name gives.
            menus[top->text().remove('&')] = commands;
        }
        for (const auto& [menu, commands] : menus) {
            // The failure message spells out the line the manual would need, ready to paste into
            // the MENUS section.
            QVERIFY2(written.count(menu) == 1, qPrintable("the manual lists no " + menu + " menu: *" + menu + "*: " + commands.join(", ") + "."));
            QCOMPARE(written[menu], commands);
        }
        // The loop above only checks the window's menus against the manual; comparing the sizes
        // catches a menu the manual lists that the window no longer has.
        QCOMPARE(written.size(), menus.size());
    }

    void startUpState() {
        // The controls fill 1001 by 687 pixels between the menu bar and the status bar.
        auto* status = widget<QStatusBar>("statusBar");
        const int menus = widget<QMenuBar>("menuBar")->height();
        QVERIFY(menus > 0);
        QCOMPARE(widget<QWidget>("designArea")->size(), QSize(1001, 687));
        // The status bar starts exactly where the 687 design pixels end, so the design area sits
        // directly under the menu bar with no gap.
        QCOMPARE(status->geometry().top(), menus + 687);
        QCOMPARE(window->size(), QSize(1001, menus + 687 + status->height()));
        QVERIFY(statusText().isEmpty());
        QCOMPARE(widget<QLabel>("pageCaptionLabel")->text(), QString("No File Selected"));
        QCOMPARE(widget<QLabel>("channelCaptionLabel")->text(), QString("Channel Instruments"));
        QCOMPARE(widget<QLabel>("textCaptionLabel")->text(), QString("text-range bytes only display"));
        QCOMPARE(widget<QLabel>("columnCaptionLabel")->text(), QString("Track   Name     Inst.   Ch  Tp Vel Ghost"));
        QVERIFY(!widget<QPushButton>("nextPageButton")->isEnabled());
        QVERIFY(!widget<QPushButton>("previousPageButton")->isEnabled());
        QVERIFY(widget<QCheckBox>("noteOffCheck")->isChecked());
        // With no song loaded, every list the form fills is empty.
        for (const char* list : {"arrangementList", "slotList", "eventList", "patternInfoList"}) QVERIFY(rowsOf(list).isEmpty());
        QVERIFY(widget<QPlainTextEdit>("reportBox")->toPlainText().isEmpty());
        QVERIFY(widget<QLineEdit>("patternNameBox")->text().isEmpty());
        QVERIFY(widget<QLineEdit>("patternNumberBox")->text().isEmpty());
        QVERIFY(widget<QLabel>("songPathLabel")->text().isEmpty());
        QVERIFY(widget<QLabel>("startCaptionLabel")->text().isEmpty());
        QCOMPARE(widget<QListWidget>("folderList")->item(0)->text(), QString("/"));
        // The file list starts in the process's current directory.
        QCOMPARE(form->fileList.path(), std::filesystem::current_path().string());
        QCOMPARE(window->windowTitle(), QString("sonview"));
        // The drive list holds the focus first, the start of the chain checked in
        // focusMovesInTheWindowsOrder.
        QCOMPARE(QApplication::focusWidget(), widget<QWidget>("driveList"));
        // The help page comes just after the first frame.
        QTRY_COMPARE(widget<QTextBrowser>("helpBrowser")->source(), QUrl("qrc:/help/help_page.html"));
        // The side panel's views are tabs, the help page first.
        QCOMPARE(widget<QTabWidget>("sidePanel")->tabText(0), QString("Help"));
        QCOMPARE(widget<QTabWidget>("sidePanel")->widget(0), widget<QWidget>("helpBrowser"));
        QVERIFY(widget<QTextBrowser>("helpBrowser")->toPlainText().contains("Colours of the byte map"));
    }

    // Every control and every splitter's handle stands where the layout tables put it, inside the
    // window, and nothing that takes input covers another (a caption may touch what it names):
    // the tables' numbers are the window's own, so what is checked is that the window follows
    // them and that they make a usable window. A button or box whose words the desktop's font
    // makes wider than its place grows to show them whole.
    void controlsStandAtTheirPlacesInsideTheWindowWithoutOverlap() {
        // The layout tables use units fifteen times smaller than pixels; the integer division
        // maps, for example, left 1500 to 100 pixels and truncates any remainder.
        const auto designed = [](const auto& place) {
            return QRect(place.left / 15, place.top / 15, place.width / 15, place.height / 15);
        };
        for (const auto& place : qt::controlPlaces) {
            QWidget* control = widget<QWidget>(place.name);
            // Controls other than buttons must match their place exactly. A button keeps its top
            // and height, but its width may grow to its size hint, and its left edge is not
            // checked.
            if (qobject_cast<QAbstractButton*>(control) == nullptr) {
                QCOMPARE(control->geometry(), designed(place));
                continue;
            }
            QCOMPARE(control->geometry().top(), designed(place).top());
            QCOMPARE(control->height(), designed(place).height());
            // A button designed 60 wide whose words need 75 pixels must be 75 wide; one whose
            // words need 40 stays at 60.
            QCOMPARE(control->width(), std::max(designed(place).width(), control->sizeHint().width()));
        }
        for (const auto& place : qt::handlePlaces) QCOMPARE(widget<QWidget>(place.name)->geometry(), designed(place));
        QVERIFY(!widget<QWidget>("besideSplitter")->isVisible());
        // The design area must show exactly the tabled controls and handles, nothing more: the
        // hidden besideSplitter is excluded by isVisibleTo.
        QCOMPARE(test::shownPanes(*window).size(), std::size(qt::controlPlaces) + std::size(qt::handlePlaces));
        test::checkPanesApart(*window);
    }

    // A window larger than designed gives its room to the controls: the lists and the panels grow,
    // everything stays inside the window, nothing that takes input covers another, and the map
    // keeps its cells. Smaller again, everything is back at its designed place.
    void aLargerWindowGrowsItsControls() {
        auto* map = window->findChild<qt::ByteMapWidget*>("byteMap");
        // Cell {15, 63} is the map's last cell; its rectangle depends only on the font metrics and
        // the DPI, so it serves as a fixed reference across sizes.
        const QRectF cell = qt::ByteMapGeometry(QFontMetricsF(map->font()), map->logicalDpiY()).cellRect({15, 63});
        std::map<QString, QRect> designed;
        for (const auto& place : qt::controlPlaces) designed[place.name] = widget<QWidget>(place.name)->geometry();
        // The sizes cover a window wider and taller than designed, a full-HD one, and one narrower
        // than the second but taller than both.
        for (const QSize size : {QSize(1400, 900), QSize(1920, 1080), QSize(1100, 1400)}) {
            window->resize(size);
            // QTRY waits for the resize to reach the design area before anything is measured.
            QTRY_COMPARE(widget<QWidget>("designArea")->width(), size.width());
            test::checkPanesApart(*window);
            for (const auto& place : qt::controlPlaces) {
                const QRect r = widget<QWidget>(place.name)->geometry();
                // No control may shrink below its designed size at any larger window size.
                QVERIFY2(r.width() >= designed[place.name].width() && r.height() >= designed[place.name].height(), place.name);
            }
            for (const char* list : {"fileList", "arrangementList", "slotList", "eventList"}) {
                QVERIFY2(widget<QWidget>(list)->height() > designed[list].height(), list);
            }
            QVERIFY(widget<QWidget>("sidePanel")->width() > designed["sidePanel"].width());
            // Growing the window must not stretch the map's cells; the extra room goes to the
            // surroundings.
            QCOMPARE(qt::ByteMapGeometry(QFontMetricsF(map->font()), map->logicalDpiY()).cellRect({15, 63}), cell);
        }
        // The height of 400 is below the designed 687; even so, every control must come back to
        // exactly its designed rectangle.
        window->resize(QSize(1001, 400));
        for (const auto& place : qt::controlPlaces) QCOMPARE(widget<QWidget>(place.name)->geometry(), designed[place.name]);
    }

    // View > Zoom In, Zoom Out, Reset Zoom and Ctrl+wheel on the map: every fixed-pitch view in a
    // larger or smaller font; the map's cells grow with it and the map still holds all of them,
    // the designed area growing where it must.
    void zoomChangesEveryFixedPitchViewAndTheMapKeepsItsCells() {
        // Triggers every action with that text in any menu; top-level actions without a menu are
        // skipped.
        const auto zoom = [this](const QString& name) {
            for (QAction* top : widget<QMenuBar>("menuBar")->actions()) {
                for (QAction* action : top->menu() ? top->menu()->actions() : QList<QAction*>{}) {
                    if (action->text().remove('&') == name) action->trigger();
                }
            }
        };
        auto* map = window->findChild<qt::ByteMapWidget*>("byteMap");
        const auto lastCell = [map] {
            // The scale passed in is the map's point size over 9, the size Reset Zoom returns to;
            // at 15 points the cells are measured at 15/9 of their designed size.
            return qt::ByteMapGeometry(QFontMetricsF(map->font()), map->logicalDpiY(), map->font().pointSizeF() / 9.0)
                .cellRect({15, 63});
        };
        const QRectF designedCell = lastCell();
        // Each Zoom In adds one point: six steps take the fixed-pitch views from 9 to 15.
        for (int k = 0; k < 6; ++k) zoom("Zoom In");
        for (const char* fixed : {"eventList", "slotList", "arrangementList", "reportBox", "byteMap", "patternNameBox"}) {
            QCOMPARE(widget<QWidget>(fixed)->font().pointSize(), 15);
        }
        // The file list is not a fixed-pitch view and keeps the application's font.
        QCOMPARE(widget<QWidget>("fileList")->font().pointSize(), QApplication::font().pointSize());
        QVERIFY(lastCell().bottom() > designedCell.bottom() && lastCell().right() > designedCell.right());
        QTRY_VERIFY(map->rect().contains(lastCell().toAlignedRect()));
        // The design area's minimum width grows past the designed 1001 so the enlarged map still
        // holds every cell.
        QVERIFY(widget<QWidget>("designArea")->minimumWidth() > 1001);
        zoom("Zoom Out");
        QCOMPARE(map->font().pointSize(), 14);
        // An angle delta of -120 is one wheel notch towards the user; with Ctrl held it zooms the
        // map out one point, 14 to 13.
        QWheelEvent out(QPointF(5, 5), map->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &out);
        QCOMPARE(map->font().pointSize(), 13);
        zoom("Reset Zoom");
        QCOMPARE(map->font().pointSize(), 9);
        QCOMPARE(lastCell(), designedCell);
        QCOMPARE(widget<QWidget>("designArea")->minimumSize(), QSize(1001, 687));
        // Twenty steps down from 9 would pass below zero; the zoom stops at 6.
        for (int k = 0; k < 20; ++k) zoom("Zoom Out");
        QCOMPARE(map->font().pointSize(), 6);  // the smallest
    }

    // The arrangement and event lists carry the words over their columns inside their frames,
    // in the list's own font at every zoom, above the first row and never over it.
    void theArrangementAndEventListsHaveHeadings() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong()));
        clickFile("SONG.SON");
        // Selecting the first slot fills the event list, so its heading has a first row to stand
        // above.
        clickRow(widget<QListView>("slotList"), 0);
        for (const int zoom : {9, 14}) {
            // Ctrl+Plus is pressed until the font reaches the wanted size, at most ten times, so a
            // key that stops zooming ends in the QCOMPARE below instead of looping; at 9 no key is
            // needed.
            for (int key = 0; key < 10 && widget<QWidget>("eventList")->font().pointSize() < zoom; ++key) {
                QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
            }
            QCOMPARE(widget<QWidget>("eventList")->font().pointSize(), zoom);
            for (const auto& [name, heading] : {std::pair{"arrangementList", son::arrangeHeading}, std::pair{"eventList", son::eventHeading}}) {
                auto* list = widget<QListView>(name);
                auto* label = list->findChild<QLabel*>("heading");
                QVERIFY(label != nullptr);
                QCOMPARE(label->text(), QString::fromLatin1(heading.data(), heading.size()));
                QCOMPARE(label->font(), list->font());
                QVERIFY(label->isVisible());
                // The heading ends above the viewport's top, so it cannot cover row 0, and row 0
                // is not scrolled above the viewport.
                QVERIFY(label->geometry().bottom() < list->viewport()->geometry().top());
                QVERIFY(list->visualRect(list->model()->index(0, 0)).top() >= 0);
            }
        }
    }

    void focusMovesInTheWindowsOrder() {
        const char* order[] = {"driveList", "folderList", "fileList", "byteMap", "reportBox", "arrangementList", "slotList",
                               "eventList", "patternInfoList", "patternNameBox", "patternNumberBox", "noteOffCheck", "helpBrowser"};
        QWidget* w = widget<QWidget>("driveList");
        for (const char* next : order) {
            QCOMPARE(w->objectName(), QString(next));
            w = w->nextInFocusChain();
            // Widgets that cannot take the focus are passed over: disabled ones such as the page
            // buttons with no file loaded, hidden ones, those with no focus policy, and labels.
            while (!w->isEnabled() || !w->isVisible() || w->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel*>(w)) {
                w = w->nextInFocusChain();
            }
        }
    }

    void aRowOfTheByteMapFitsAcrossTheSurface() {
        const QFontMetricsF metrics(qt::fixedFont());
        QVERIFY(QFontInfo(qt::fixedFont()).fixedPitch());
        // A row of the map is 64 characters, measured with the width of '0' in the fixed font.
        const double width = 64 * metrics.horizontalAdvance(QLatin1Char('0'));
        QVERIFY2(width <= widget<QWidget>("byteMap")->width(), qPrintable(QString::number(width)));
        // 150 points converted to pixels at the window's DPI, plus one line: at 96 DPI that is 200
        // pixels plus the line height.
        const double bottom = 150 * window->logicalDpiY() / 72.0 + metrics.height();
        QVERIFY(bottom <= widget<QWidget>("byteMap")->height());
    }

    void aClickOnAFileLoadsIt() {
        const std::string path = folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        // The report box's revision counts each new text, so the difference after the click counts
        // loads.
        const std::uint64_t reportsBefore = form->reportBox.revision();
        clickFile("SONG.SON");
        QCOMPARE(form->reportBox.revision(), reportsBefore + 1);  // one click, one load
        QCOMPARE(widget<QLabel>("songPathLabel")->text(), QString::fromStdString(path));
        QCOMPARE(rowsOf("arrangementList").size(), 3);
        // After a load, row 1 of the arrangement list is current, not row 0.
        QCOMPARE(widget<QListView>("arrangementList")->currentIndex().row(), 1);
        QCOMPARE(rowsOf("slotList").size(), 16);
        QCOMPARE(widget<QLineEdit>("patternNumberBox")->text(), QString("1"));
        QVERIFY(widget<QPlainTextEdit>("reportBox")->toPlainText().startsWith("first text block"));
        QVERIFY(widget<QPushButton>("nextPageButton")->isEnabled());
        // Row 0 shows nine blanks, nine U+25E6 characters, which displayText draws for zero bytes,
        // and the number 0 right-aligned.
        QCOMPARE(rowsOf("arrangementList").at(0), QString(9, ' ') + QString(9, QChar(0x25E6)) + "   0");
    }

    void aClickOnTheSelectedFileLoadsItAnew() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        clickFile("SONG.SON");
        QCOMPARE(rowsOf("arrangementList").size(), 3);
        writer::Song longer = test::windowSong("Chorus");
        longer.arrangement.push_back(writer::arrangeEntry({.pattern = 3}));
        (void)folder->write("SONG.SON", writer::write(longer));
        auto* files = widget<QListWidget>("fileList");
        // The click goes to the current item directly; the file list is not refreshed, so only the
        // click itself can bring in the rewritten file's fourth entry.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->currentItem()).center());
        QCOMPARE(rowsOf("arrangementList").size(), 4);
    }

    void clicksInTheListsAndTheCheckBox() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        clickFile("SONG.SON");
        clickRow(widget<QListView>("arrangementList"), 2);
        QCOMPARE(widget<QLineEdit>("patternNumberBox")->text(), QString("2"));
        // The pattern name shows padded with blanks to eight characters.
        QCOMPARE(widget<QLineEdit>("patternNameBox")->text(), QString("Second  "));
        clickRow(widget<QListView>("arrangementList"), 1);
        clickRow(widget<QListView>("slotList"), 0);
        QCOMPARE(form->state().track, 17);
        QCOMPARE(rowsOf("eventList").size(), 3);
        // The end marker's row keeps its text and says what it is.
        const QModelIndex end = widget<QListView>("eventList")->model()->index(2, 0);
        QVERIFY(end.data(Qt::DisplayRole).toString().startsWith("1356 2 2 16  Event  15"));
        QVERIFY(end.data(Qt::ToolTipRole).toString().contains("end marker"));
        // Ordinary events carry no tooltip at all, an invalid QVariant, not an empty string.
        QVERIFY(!widget<QListView>("eventList")->model()->index(0, 0).data(Qt::ToolTipRole).isValid());
        QTest::mouseClick(widget<QCheckBox>("noteOffCheck"), Qt::LeftButton);
        QVERIFY(!widget<QCheckBox>("noteOffCheck")->isChecked());
        // The track holds a note, a note-off and the end marker; with the box unchecked the
        // note-off row is hidden, leaving 2.
        QCOMPARE(rowsOf("eventList").size(), 2);
        // The Up key moves the selection from row 1 to row 0, and the handlers run as for a click:
        // the pattern number box shows 0.
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Up);
        QCOMPARE(form->arrangementList.listIndex(), 0);
        QCOMPARE(widget<QLineEdit>("patternNumberBox")->text(), QString("0"));
    }

    void pagingThroughTheFile() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        clickFile("SONG.SON");
        // The load's map starts at 12153, inside page 12 (11265 to 12288).
        QTest::mouseClick(widget<QPushButton>("previousPageButton"), Qt::LeftButton);
        QCOMPARE(widget<QLabel>("startCaptionLabel")->text(), QString("Start Position:  11265"));
        QVERIFY(widget<QLabel>("pageCaptionLabel")->text().contains("page  12 of"));
        QTest::mouseClick(widget<QPushButton>("nextPageButton"), Qt::LeftButton);
        // Each page button moves one page: 12 to 13 and back.
        QCOMPARE(form->state().page, 13);
        QTest::mouseClick(widget<QPushButton>("previousPageButton"), Qt::LeftButton);
        QCOMPARE(form->state().page, 12);
    }

    void aRefusedFileLeavesTheWindowAsItWas() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        (void)folder->write("BAD.SON", {1, 2, 3});
        clickFile("SONG.SON");
        const QString report = widget<QPlainTextEdit>("reportBox")->toPlainText();
        const QStringList slotRows = rowsOf("slotList");
        clickFile("BAD.SON");
        QVERIFY(statusText().contains("BAD.SON"));
        QVERIFY(statusText().contains("too short"));
        // A refused load changes only the status bar; the report, the slot rows and the song path
        // stay those of SONG.SON.
        QCOMPARE(widget<QPlainTextEdit>("reportBox")->toPlainText(), report);
        QCOMPARE(rowsOf("slotList"), slotRows);
        QVERIFY(widget<QLabel>("songPathLabel")->text().endsWith("SONG.SON"));
    }

    void openingAFolderRefreshesOnlyTheFileList() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        clickFile("SONG.SON");
        auto* dirs = widget<QListWidget>("folderList");
        // Emitting itemActivated stands for a double click or Enter on the root entry.
        Q_EMIT dirs->itemActivated(dirs->item(0));  // the root folder
        QCOMPARE(form->fileList.path(), std::string("/"));
        QVERIFY(widget<QLabel>("songPathLabel")->text().endsWith("SONG.SON"));
        // Changing folder leaves the loaded song and its lists as they were.
        QCOMPARE(rowsOf("arrangementList").size(), 3);
    }

    void openPathGivenOnTheCommandLine() {
        const std::string path = folder->write("ARG.SON", writer::write(test::windowSong("Chorus")));
        // Opening a path both selects its entry in the file list and loads the song.
        window->openPath(path);
        QCOMPARE(widget<QListWidget>("fileList")->currentItem()->text(), QString("ARG.SON"));
        QCOMPARE(rowsOf("slotList").size(), 16);
    }

    void aSlotThatPlaysNoTrackSaysSoInTheStatusBar() {
        writer::Song song = test::windowSong("Chorus");
        song.slots[1][1] = 0;  // matches no track of the song
        (void)folder->write("SONG.SON", writer::write(song));
        clickFile("SONG.SON");
        // Row 1 is slot 2: the status message counts slots from one.
        clickRow(widget<QListView>("slotList"), 1);
        QVERIFY(rowsOf("eventList").isEmpty());
        QCOMPARE(statusText(), QString("slot 2 plays no track of this song"));
        clickRow(widget<QListView>("slotList"), 0);
        QCOMPARE(rowsOf("eventList").size(), 3);
        // Selecting a slot that plays a track clears the earlier message.
        QVERIFY(statusText().isEmpty());
    }

    // A caption that does not fit is cut between words, never inside a number, and says so.
    void captionsAreCutBetweenWordsOnly() {
        const QFontMetricsF metrics(qt::fixedFont());
        const QString ellipsis = QString::fromUtf8("\u2026");
        for (const QString& text : {QString(" 24006 bytes, page  22 of  24"), QString("/tmp/trial/HARBOUR.SON"),
                                    QString("Start Position:  12153")}) {
            const qreal whole = metrics.horizontalAdvance(text);
            QCOMPARE(qt::elidedAtWords(text, metrics, whole), text);
            // Every width from 0 below the whole text is tried in one-pixel steps. The result must
            // end in the ellipsis, keep a prefix of the text that stops before a blank or just
            // after a '/', and fit the width unless nothing is kept, when even the ellipsis alone
            // may not fit.
            for (qreal width = 0; width < whole; width += 1) {
                const QString shown = qt::elidedAtWords(text, metrics, width);
                QVERIFY2(shown.endsWith(ellipsis), qPrintable(shown));
                const QString kept = shown.chopped(1);
                QVERIFY2(text.startsWith(kept), qPrintable(shown));
                QVERIFY2(kept.isEmpty() || text[kept.size()] == ' ' || kept.endsWith('/'), qPrintable(shown));
                QVERIFY2(kept.isEmpty() || metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
            }
        }
        // A caption of several lines shows its first, and that more follows.
        QCOMPARE(qt::elidedAtWords("Channel Instruments\n01 Piano", metrics, 1000), "Channel Instruments" + ellipsis);
        // A path may be cut just after a slash, since it has no blanks between its parts.
        QCOMPARE(qt::elidedAtWords("/tmp/trial/HARBOUR.SON", metrics, metrics.horizontalAdvance("/tmp/trial/" + ellipsis)),
                 "/tmp/trial/" + ellipsis);
        // Blanks after the last word are no part of what must fit, nor do they stand before "…".
        QCOMPARE(qt::elidedAtWords("first text block      ", metrics, metrics.horizontalAdvance("first text block")),
                 "first text block");
        // The blanks between "text" and "block" are dropped before the ellipsis, although they
        // would fit in the width given.
        QCOMPARE(qt::elidedAtWords("first text   block", metrics, metrics.horizontalAdvance("first text   " + ellipsis)),
                 "first text" + ellipsis);
    }

    void theByteMapKnowsThePositionUnderThePointer() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        clickFile("SONG.SON");
        auto* map = window->findChild<qt::ByteMapWidget*>("byteMap");
        const qt::ByteMapGeometry places(QFontMetricsF(map->font()), map->logicalDpiY());
        const std::int64_t start = form->byteMap.content().start();
        const struct {
            CellPlace cell;
            std::int64_t position;
        } cases[] = {{{0, 0}, start}, {{0, 63}, start + 63}, {{1, 0}, start + 64}, {{15, 63}, start + 1023}};
        for (const auto& c : cases) {
            QCOMPARE(map->positionAt(places.cellRect(c.cell).center().toPoint()), std::optional(c.position));
        }
        // One column past the 64 or one row past the 16 lies outside the map and gives no
        // position.
        QCOMPARE(map->positionAt(places.cellRect({0, 64}).center().toPoint()), std::nullopt);
        QCOMPARE(map->positionAt(places.cellRect({16, 0}).center().toPoint()), std::nullopt);
    }

    void displayTextKeepsEveryByteInOneCell() {
        using qt::displayText;
        using son::LineEnds;
        // Each byte becomes exactly one character: zero as U+25E6, 0x7F as U+2302, 0xE9 as its
        // Latin-1 letter and 0x85 as U+25AF.
        QCOMPARE(displayText(std::string("a\0b", 3), LineEnds::none), QString("a") + QChar(0x25E6) + "b");
        QCOMPARE(displayText("x\x7fy", LineEnds::none), QString("x") + QChar(0x2302) + "y");
        QCOMPARE(displayText("\xE9\x85", LineEnds::none), QString(QChar(0xE9)) + QChar(0x25AF));
        // With CR-LF line ends, the pair becomes a line break while a lone CR stays one visible
        // character, U+25AB; with CR ends the roles swap and a lone LF shows as U+25AB.
        QCOMPARE(displayText("one\r\ntwo\rthree", LineEnds::crlf), QString("one\ntwo") + QChar(0x25AB) + "three");
        QCOMPARE(displayText("one\rtwo\n", LineEnds::cr), QString("one\ntwo") + QChar(0x25AB));
    }

    void aFullEventListArrivesInOneBatch() {
        writer::Song song = test::windowSong("Chorus");
        song.tracks[0].events.assign(1999, writer::note(writer::barOne, 60));
        // 1999 notes and the end marker make 2000 rows.
        song.tracks[0].events.push_back(writer::endMarker());
        (void)folder->write("FULL.SON", writer::write(song));
        clickFile("FULL.SON");
        auto* model = widget<QListView>("eventList")->model();
        // The spies are set up after the file's load, so they count only what the slot click does
        // to the event list.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        clickRow(widget<QListView>("slotList"), 0);
        QCOMPARE(model->rowCount(), 2000);
        QCOMPARE(resets.count(), 1);
        // All 2000 rows come in one model reset, with no row insertions.
        QCOMPARE(inserts.count(), 0);
    }

    // A click on an arrangement row changes its selection, not its rows: the list keeps its rows
    // and its scroll position, and only the pattern's lists are filled anew.
    void aRowClickKeepsTheListsRows() {
        (void)folder->write("SONG.SON", writer::write(test::windowSong("Chorus")));
        clickFile("SONG.SON");
        auto* entries = widget<QListView>("arrangementList");
        const QStringList before = rowsOf("arrangementList");
        QVERIFY(before.size() > 2);
        // The spies start after the load, so they count only the effect of the row click.
        QSignalSpy entryResets(entries->model(), &QAbstractItemModel::modelReset);
        QSignalSpy slotResets(widget<QListView>("slotList")->model(), &QAbstractItemModel::modelReset);
        clickRow(entries, 2);
        QCOMPARE(form->arrangementList.listIndex(), 2);
        QCOMPARE(entries->currentIndex().row(), 2);
        // The arrangement model is not reset; only the selection moves, so rows and scroll
        // position stay.
        QCOMPARE(entryResets.count(), 0);
        QCOMPARE(rowsOf("arrangementList"), before);
        QCOMPARE(slotResets.count(), 1);
    }
};

// QTEST_MAIN makes the QApplication and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
