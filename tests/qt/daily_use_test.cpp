// The window in daily use, driven by real keys, clicks and drops on the offscreen platform: a
// load shows its own song only, the keyboard reaches everything, captions show whole, refusals
// do not interrupt, files are easy to get to, small screens scroll, and everything shown copies.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/qt/background_work.h"
#include "app/qt/byte_map_widget.h"
#include "app/qt/fonts.h"
#include "app/qt/hex_view_widget.h"
#include "app/qt/hinted_list_view.h"
#include "app/qt/local_path.h"
#include "song/song_layout.h"
#include "window_fixture.h"

using namespace son;

namespace {

// Chooses the named entry of the context menu that the next event loop pass opens.
void chooseInNextMenu(const QString& entry) {
    QTimer::singleShot(0, [entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) action->trigger();
        }
        menu->close();
    });
}

void openContextMenu(QWidget* area, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &event);
}

void dropUrls(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

class DailyUseTest : public QObject, public test::WindowFixture {
    Q_OBJECT

    void loadTwoSongs() {
        writer::Song other = test::windowSong("Bridge");
        other.textBlocks[0] = "the other song";
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        (void)folder->write("B.SON", writer::write(other));
    }
    QPushButton* next() { return widget<QPushButton>("nextPageButton"); }
    QPushButton* previous() { return widget<QPushButton>("previousPageButton"); }
    QString tip(const char* name) { return widget<QWidget>(name)->toolTip(); }

private Q_SLOTS:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    // Names that are no UTF-8 show escaped, each as its own, and open by their bytes.
    void namesThatAreNoUtf8ShowEscapedAndOpen() {
        const writer::Bytes song = writer::write(test::windowSong());
        const std::string latin1 = "Caf\xE9.SON";
        (void)folder->write(latin1, song);
        (void)folder->write("Caf\\xE9.SON", song);
        (void)folder->write("Caf\xC3\xA9.SON", song);
        form->folderList.setPath(folder->path());
        window->sync();
        auto* files = widget<QListWidget>("fileList");
        QStringList shown;
        for (int row = 0; row < files->count(); ++row) shown << files->item(row)->text();
        shown.sort();
        QCOMPARE(shown, QStringList({"Caf\\\\xE9.SON", "Caf\\xE9.SON", QString::fromUtf8("Caf\u00E9.SON")}));
        window->openPath(folder->path() + "/" + latin1);
        QCOMPARE(form->song()->path(), folder->path() + "/" + latin1);
        QCOMPARE(window->windowTitle(), QString::fromUtf8("Caf\\xE9.SON \u2014 sonview"));
        QCOMPARE(statusText(), QString());
    }

    // A song cut short loads, and says so in its own sign and colour, apart from a refusal's: the
    // desktop's warning sign beside it and the desktop's error sign beside a refused file.
    void aSongCutShortLoadsWithAWarning() {
        (void)folder->write("CUT.SON", writer::write(test::smallSong()));
        (void)folder->write("BAD.SON", {1, 2, 3});
        clickFile("BAD.SON");
        const QIcon refusedSign = widget<QListWidget>("fileList")->findItems("BAD.SON", Qt::MatchExactly).front()->icon();
        clickFile("CUT.SON");
        QVERIFY2(statusText().endsWith("it may be cut short"), qPrintable(statusText()));
        QVERIFY(widget<QLabel>("statusIcon")->isVisible());
        QCOMPARE(widget<QLabel>("statusText")->palette().color(QPalette::WindowText), QColor(138, 88, 0));
        const QListWidgetItem* cut = widget<QListWidget>("fileList")->findItems("CUT.SON", Qt::MatchExactly).front();
        QVERIFY(!cut->icon().isNull());
        const auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        QCOMPARE(picture(refusedSign), picture(window->style()->standardIcon(QStyle::SP_MessageBoxCritical)));
        QCOMPARE(picture(cut->icon()), picture(window->style()->standardIcon(QStyle::SP_MessageBoxWarning)));
        QVERIFY(picture(cut->icon()) != picture(refusedSign));
        QVERIFY(cut->toolTip().contains("loaded with a warning"));
        QCOMPARE(rowsOf("arrangementList").size(), 2);
    }

    // Click slot 1 of one song, then another song: no events of the first stay on screen.
    void aLoadEmptiesTheEventList() {
        loadTwoSongs();
        clickFile("A.SON");
        clickRow(widget<QListView>("slotList"), 0);
        QCOMPARE(rowsOf("eventList").size(), 3);
        clickFile("B.SON");
        QVERIFY(rowsOf("eventList").isEmpty());
        QVERIFY(!widget<QListView>("slotList")->currentIndex().isValid());
    }

    // Page one song to its 5th kilobyte, then load another: paging starts afresh, from the new
    // song's first text block.
    void aLoadStartsThePagingAfresh() {
        loadTwoSongs();
        clickFile("A.SON");
        form->goTo("p5");
        window->sync();
        QVERIFY(widget<QLabel>("pageCaptionLabel")->text().contains("page  5"));
        clickFile("B.SON");
        QVERIFY(widget<QLabel>("pageCaptionLabel")->text().isEmpty());
        const std::int64_t start = form->byteMap.content().start();
        QVERIFY(start > 5 * 1024);
        QTest::mouseClick(next(), Qt::LeftButton);
        QCOMPARE(form->state().page, (start - 1) / 1024 + 2);
    }

    void tabAndShiftTabVisitEveryControlInOrder() {
        const char* order[] = {"driveList",      "folderList",       "fileList",     "byteMap",
                               "nextPageButton", "previousPageButton", "reportBox",   "arrangementList", "slotList",
                               "eventList",      "patternInfoList",  "patternNameBox", "patternNumberBox",
                               "noteOffCheck",   "pianoRoll"};
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");  // both paging buttons lead somewhere from the load's map; the roll shows
        const int count = static_cast<int>(std::size(order));
        // The help page's link ("About sonview") takes a Tab of its own inside the page.
        const auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            const auto* help = qobject_cast<QTextBrowser*>(QApplication::focusWidget());
            if (help != nullptr && help->textCursor().hasSelection()) QTest::keyClick(QApplication::focusWidget(), key);
        };
        widget<QWidget>(order[0])->setFocus();
        for (int k = 1; k <= count; ++k) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(order[k % count]));
        }
        for (int k = count - 1; k >= 0; --k) {
            press(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(order[k]));
        }
    }

    void theByteMapShowsItsFocusAndPagesWithTheKeys() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        auto* map = widget<qt::ByteMapWidget>("byteMap");
        const QPoint corner(1, 1);
        const QColor unfocused = map->grab().toImage().pixelColor(corner);
        map->setFocus();
        QTRY_VERIFY(map->hasFocus());
        QCOMPARE(map->grab().toImage().pixelColor(corner), map->palette().color(QPalette::Highlight));
        QCOMPARE(unfocused, QColor(Qt::white));

        // The load's map starts inside a page: the keys and the wheel go to the pages after and
        // before its start.
        const QString first = widget<QLabel>("startCaptionLabel")->text();
        const std::int64_t start = form->byteMap.content().start();
        QTest::keyClick(map, Qt::Key_PageDown);
        QCOMPARE(form->state().page, (start - 1) / 1024 + 2);
        QTest::keyClick(map, Qt::Key_Home);
        QTest::keyClick(map, Qt::Key_PageUp);
        QCOMPARE(form->state().page, (start - 1) / 1024 + 1);
        QWheelEvent down(QPointF(5, 5), map->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &down);
        QCOMPARE(form->state().page, (start - 1) / 1024 + 2);
        QWheelEvent up(QPointF(5, 5), map->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 60), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &up);  // half a notch: nothing yet
        QCOMPARE(form->state().page, (start - 1) / 1024 + 2);
        QApplication::sendEvent(map, &up);
        QCOMPARE(form->state().page, (start - 1) / 1024 + 1);
        QTest::keyClick(map, Qt::Key_End);
        const std::int64_t length = std::filesystem::file_size(folder->path() + "/A.SON");
        QCOMPARE(form->state().page, length / 1024 + 1);
        QVERIFY(!next()->isEnabled());
        QTest::keyClick(map, Qt::Key_PageUp);
        QCOMPARE(form->state().page, length / 1024);
        QTest::keyClick(map, Qt::Key_Home);
        QCOMPARE(widget<QLabel>("startCaptionLabel")->text(), first);
        QCOMPARE(form->state().page, 0);
        QVERIFY(widget<QLabel>("pageCaptionLabel")->text().isEmpty());
        QVERIFY(next()->isEnabled());
        QVERIFY(previous()->isEnabled());
    }

    void enterOnTheSelectedFileLoadsItAnew() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        writer::Song longer = test::windowSong();
        longer.arrangement.push_back(writer::arrangeEntry({.pattern = 3}));
        (void)folder->write("A.SON", writer::write(longer));
        QTest::keyClick(widget<QListWidget>("fileList"), Qt::Key_Return);
        QCOMPARE(rowsOf("arrangementList").size(), 4);
    }

    void cutCaptionsShowWholeInTheirTooltips() {
        writer::Song song = test::windowSong();
        song.channels[3] = {"Strings", 5};
        song.textBlocks[0] = "<b>not bold</b> & the rest of a long text block";
        (void)folder->write("A.SON", writer::write(song));
        clickFile("A.SON");
        QVERIFY(tip("channelCaptionLabel").contains("03 Strings   5<br>"));
        // The table keeps its columns in the label's fixed-pitch font.
        QVERIFY(tip("channelCaptionLabel").contains("font-family:'" + qt::fixedFont().family() + "'\">"));
        QVERIFY(tip("textCaptionLabel").contains("&lt;b&gt;not bold&lt;/b&gt; &amp; the rest"));
        QVERIFY(tip("startCaptionLabel").contains("Start Position:  12153"));
        QVERIFY(tip("noteOffCheck").contains("Display NoteOff Events"));
        QCOMPARE(window->windowTitle(), QString::fromUtf8("A.SON \u2014 sonview"));
        form->goTo("p1");
        window->sync();
        const std::int64_t length = std::filesystem::file_size(folder->path() + "/A.SON");
        QVERIFY(tip("pageCaptionLabel").contains(QString("page 1 of %1<br>%2 bytes").arg(length / 1024 + 1).arg(length)));
    }

    void aRefusalShowsInTheStatusBarWithoutADialog() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        (void)folder->write("BAD.SON", {1, 2, 3});
        clickFile("A.SON");
        auto* files = widget<QListWidget>("fileList");
        files->setFocus();
        const QString report = widget<QPlainTextEdit>("reportBox")->toPlainText();
        QTest::keyClick(files, Qt::Key_Down);  // onto BAD.SON
        QCOMPARE(files->currentItem()->text(), QString("BAD.SON"));
        QVERIFY(statusText().contains(QString::fromStdString(folder->path()) + "/BAD.SON"));
        QVERIFY(statusText().contains("too short"));
        QVERIFY(widget<QLabel>("statusIcon")->isVisible());
        QCOMPARE(QApplication::focusWidget(), files);
        QVERIFY(window->findChildren<QMessageBox*>().isEmpty());
        QCOMPARE(widget<QPlainTextEdit>("reportBox")->toPlainText(), report);
        // The shown song stays bold; the refused name carries its mark.
        QVERIFY(files->item(0)->font().bold());
        QVERIFY(!files->item(1)->icon().isNull());
        QTest::keyClick(files, Qt::Key_Up);
        QVERIFY(statusText().isEmpty());
        QVERIFY(!widget<QLabel>("statusIcon")->isVisible());
    }

    // The refused song's bytes, from the status bar's button: the map at the fault, marked, the
    // window's title saying so, the song's panes empty; the next song that loads replaces them.
    void aRefusedSongShowsItsBytesFromTheStatusBar() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        writer::Bytes cut = writer::write(test::windowSong());
        cut.resize(cut.size() - 4);  // the end marker cut
        (void)folder->write("CUT.SON", cut);
        clickFile("A.SON");
        auto* showBytes = widget<QPushButton>("showBytesButton");
        QVERIFY(!showBytes->isVisible());
        clickFile("CUT.SON");
        QTRY_VERIFY(showBytes->isVisible());
        QCOMPARE(window->windowTitle(), QString::fromUtf8("A.SON \u2014 sonview"));

        QTest::mouseClick(showBytes, Qt::LeftButton);
        QCOMPARE(window->windowTitle(), QString::fromUtf8("CUT.SON (refused) \u2014 sonview"));
        QVERIFY(!showBytes->isVisible());
        QVERIFY(statusText().contains("has no end marker"));
        QVERIFY(form->byteMark.marked());
        QVERIFY(form->byteMap.content().cellOf(form->byteMark.first()).has_value());
        QVERIFY(rowsOf("arrangementList").isEmpty());
        QVERIFY(widget<QPlainTextEdit>("reportBox")->toPlainText().contains("no song that loads"));
        QVERIFY(window->findChildren<QMessageBox*>().isEmpty());

        clickFile("A.SON");
        QCOMPARE(window->windowTitle(), QString::fromUtf8("A.SON \u2014 sonview"));
        QCOMPARE(rowsOf("arrangementList").size(), 3);
    }

    // The hex view: a click sets the cursor, Shift with the arrows selects, the selection is the
    // map's mark and copies as hex; a record marked from a list is selected; the whole file
    // scrolls in one, and the pointer on a byte names it.
    void theHexViewSelectsCopiesAndFollowsTheMap() {
        const writer::Bytes bytes = writer::write(test::windowSong());
        qt::HexViewWidget* hex = showHexOf(bytes);

        const std::int64_t start = form->byteMap.content().start();
        const std::int64_t first = start + 20;
        QCOMPARE(hex->positionAt(hex->hexRect(first).center()), std::optional<std::int64_t>(first));
        QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, hex->hexRect(first).center());
        QVERIFY(form->byteMark.marked());
        QCOMPARE(form->byteMark.first(), first);
        QCOMPARE(form->byteMark.last(), first);
        for (int k = 0; k < 3; ++k) QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(form->byteMark.last(), first + 3);
        QTest::keyClick(hex, Qt::Key_C, Qt::ControlModifier);
        QString expected;
        for (std::int64_t p = first; p <= first + 3; ++p) {
            expected += QString::asprintf(expected.isEmpty() ? "%02X" : " %02X", bytes[static_cast<std::size_t>(p - 1)]);
        }
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // A record marked from the event list is what the hex view selects.
        clickRow(widget<QListView>("slotList"), 0);
        auto* events = widget<QListView>("eventList");
        const QPoint second = events->visualRect(events->model()->index(1, 0)).center();
        QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(events->viewport(), Qt::LeftButton, {}, second);
        const auto record = form->eventRecord(1);
        QVERIFY(record.has_value());
        QCOMPARE(static_cast<std::int64_t>(hex->selection().size()), record->last - record->first + 1);
        QVERIFY(hex->viewport()->rect().contains(hex->hexRect(record->first)));

        // The whole file in one scroll: Ctrl+End goes to its last byte, and the map follows.
        widget<QCheckBox>("wholeFileCheck")->setChecked(true);
        QVERIFY(hex->wholeFile());
        hex->setFocus();
        QTest::keyClick(hex, Qt::Key_End, Qt::ControlModifier);
        const auto length = static_cast<std::int64_t>(bytes.size());
        QCOMPARE(hex->cursor(), std::optional<std::int64_t>(length));
        QVERIFY(form->byteMap.content().cellOf(length).has_value());
        // In sight, once the inspector under the rows has taken its room.
        QTRY_VERIFY(hex->viewport()->rect().contains(hex->hexRect(length)));

        QTest::mouseMove(hex->viewport(), hex->hexRect(length).center());
        QTRY_VERIFY(widget<QLabel>("readout")->text().startsWith(QString("position %1, ").arg(length)));
    }

    // The hex view's rows stand on offsets that are multiples of sixteen, whatever byte the map
    // starts at; a click between two bytes' columns chooses the nearer, and starts a selection
    // afresh rather than extending an old one.
    void theHexViewsRowsStandOnSixteensAndAClickBetweenBytesChooses() {
        const writer::Bytes song = writer::write(test::windowSong());
        qt::HexViewWidget* hex = showHexOf(song);
        const std::int64_t start = form->byteMap.content().start();
        QVERIFY((start - 1) % 16 != 0);  // the map starts inside a row
        const std::int64_t rowStart = start - (start - 1) % 16;
        const QRect firstCell = hex->hexRect(start);
        // The map's first byte shares a row with the rest of its sixteen, not the first column;
        // the next sixteen start the next row at the first column.
        QCOMPARE(firstCell.top(), hex->hexRect(rowStart + 15).top());
        QVERIFY(hex->hexRect(rowStart + 16).left() < firstCell.left());
        QVERIFY(hex->hexRect(rowStart + 16).top() > firstCell.top());
        QCOMPARE(hex->positionAt(hex->hexRect(rowStart).center()), std::nullopt);  // before the map: blank

        const std::int64_t byte = start + 20;
        hex->setFocus();
        QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, hex->hexRect(byte).center());
        for (int k = 0; k < 2; ++k) QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(form->byteMark.last(), byte + 2);
        // Just right of a byte's second digit, in the blank before the next byte.
        // Scrolled back to the rows' start, as the narrow tab needs to show that byte.
        hex->horizontalScrollBar()->setValue(0);
        const QRect cell = hex->hexRect(byte + 5);
        QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, QPoint(cell.right() + 2, cell.center().y()));
        QCOMPARE(hex->cursor(), std::optional<std::int64_t>(byte + 5));
        QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(form->byteMark.first(), byte + 5);
        QCOMPARE(form->byteMark.last(), byte + 6);
        // The inspector reads the bytes at the cursor, and names their field.
        const QString inspected = widget<QLabel>("dataInspector")->text();
        QVERIFY2(inspected.startsWith(QString("position %1: ").arg(byte + 6)), qPrintable(inspected));
        const int value = song[static_cast<std::size_t>(byte + 6 - 1)];
        QVERIFY2(inspected.contains(QString::asprintf("\n8 bits: %d (0x%02X)", value, value)), qPrintable(inspected));
    }

    // Go to Position and every mark bring their byte into the hex view, across as well as down,
    // in the panel's narrow tab: the first column, the last of a row, the file's end.
    void goToScrollsItsByteIntoTheHexView() {
        const writer::Bytes song = writer::write(test::windowSong());
        qt::HexViewWidget* hex = showHexOf(song);
        widget<QCheckBox>("wholeFileCheck")->setChecked(true);
        const auto length = static_cast<std::int64_t>(song.size());
        for (const std::int64_t position : {length, std::int64_t{1}, std::int64_t{0x5F}, length - 31, std::int64_t{0x10}}) {
            window->activateWindow();
            QTRY_VERIFY(window->isActiveWindow());
            QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
            QInputDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = window->findChild<QInputDialog*>("goToDialog")) != nullptr && dialog->isVisible());
            dialog->setTextValue(QString::asprintf("0x%llX", static_cast<unsigned long long>(position - 1)));
            QMetaObject::invokeMethod(dialog, "accept");
            QTRY_COMPARE(form->byteMark.first(), position);
            QCOMPARE(hex->cursor(), std::optional<std::int64_t>(position));
            QVERIFY2(hex->viewport()->rect().contains(hex->hexRect(position)), qPrintable(QString::number(position)));
        }
        // The arrows go on from the byte gone to.
        hex->setFocus();
        QTest::keyClick(hex, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(form->byteMark.first(), std::int64_t{0x10});
        QCOMPARE(form->byteMark.last(), std::int64_t{0x11});
    }

    void aHandlerThatThrowsShowsInTheStatusBar() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        form->slotList.onClick = [](int) { throw std::runtime_error("the slot handler failed"); };
        clickRow(widget<QListView>("slotList"), 0);
        QCOMPARE(statusText(), QString("the slot handler failed"));
        clickRow(widget<QListView>("arrangementList"), 2);
        QCOMPARE(widget<QLineEdit>("patternNumberBox")->text(), QString("2"));
    }

    void typingANameJumpsToIt() {
        std::filesystem::create_directory(folder->path() + "/alpha");
        std::filesystem::create_directory(folder->path() + "/zeta");
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        (void)folder->write("Z.SON", writer::write(test::windowSong()));
        window->openPath(folder->path());
        auto* folders = widget<QListWidget>("folderList");
        QTest::keyClicks(folders, "ze");
        QCOMPARE(folders->currentItem()->text(), QString("zeta"));
        QTest::keyClick(widget<QListWidget>("fileList"), Qt::Key_Z);
        QCOMPARE(form->songPathLabel.caption(), folder->path() + "/Z.SON");
    }

    void theFileListFollowsTheDisk() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        (void)folder->write("B.SON", writer::write(test::windowSong()));
        QTRY_COMPARE(widget<QListWidget>("fileList")->count(), 2);
        QCOMPARE(widget<QListWidget>("fileList")->currentItem()->text(), QString("A.SON"));
        std::filesystem::remove(folder->path() + "/A.SON");
        QTRY_COMPARE(widget<QListWidget>("fileList")->count(), 1);
    }

    void aPathOpensAFolderASongOrNothing() {
        const std::string song = folder->write("A.SON", writer::write(test::windowSong()));
        std::filesystem::create_directory(folder->path() + "/sub");
        window->openPath(folder->path() + "/sub");
        QCOMPARE(form->folderList.path(), folder->path() + "/sub");
        QVERIFY(form->songPathLabel.caption().empty());
        window->openPath(qt::localPathOf(QUrl::fromLocalFile(QString::fromStdString(song)).toString().toStdString()));
        QCOMPARE(form->songPathLabel.caption(), song);
        const test::FormState shown = test::formState(*form);
        window->openPath(folder->path() + "/nothing/here.SON");
        QVERIFY(statusText().contains("does not exist"));
        QCOMPARE(test::formState(*form), shown);
        QCOMPARE(form->folderList.path(), folder->path());
    }

    void droppingASongOrAFolderOpensIt() {
        const std::string song = folder->write("A.SON", writer::write(test::windowSong()));
        dropUrls(window.get(), {QUrl::fromLocalFile(QString::fromStdString(song))});
        QCOMPARE(form->songPathLabel.caption(), song);
        const std::string sub = folder->path() + "/sub";
        std::filesystem::create_directory(sub);
        dropUrls(window.get(), {QUrl::fromLocalFile(QString::fromStdString(sub))});
        QCOMPARE(form->folderList.path(), sub);
        dropUrls(window.get(), {QUrl("https://example.com/A.SON")});
        QVERIFY(statusText().contains("only one song file or one folder"));
        QCOMPARE(form->songPathLabel.caption(), song);
    }

    void ctrlOOpensTheFileDialog() {
        const std::string song = folder->write("A.SON", writer::write(test::windowSong()));
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QFileDialog*>("openDialog")) != nullptr && dialog->isVisible());
        QVERIFY(dialog->nameFilters().join(" ").contains("*.SON *.son"));
        dialog->selectFile(QString::fromStdString(song));
        QMetaObject::invokeMethod(dialog, "accept");
        QCOMPARE(form->songPathLabel.caption(), song);
    }

    void aSmallScreenScrollsTheDesignedArea() {
        window->fitToScreen(QRect(0, 0, 640, 480));
        QVERIFY(window->isMaximized());
        auto* area = widget<QScrollArea>("scrollArea");
        QCOMPARE(widget<QWidget>("designArea")->size(), QSize(1001, 687));
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
        QVERIFY(area->horizontalScrollBar()->maximum() + area->viewport()->width() >= 1001);
        QVERIFY(area->verticalScrollBar()->maximum() + area->viewport()->height() >= 687);
        // A control out of sight comes into view when it takes the focus.
        auto* check = widget<QCheckBox>("noteOffCheck");
        widget<QWidget>("patternNumberBox")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), check);
        QVERIFY(!check->visibleRegion().isEmpty());
        window->fitToScreen(QRect(0, 0, 1920, 1200));
        QVERIFY(!window->isMaximized());
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible());
    }

    void slotsEntriesAndTheSongExportAsMidiFromTheirMenus() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        auto* slots = widget<QListView>("slotList");
        clickRow(slots, 0);
        chooseInNextMenu(QString::fromUtf8("Export Track as MIDI\u2026"));
        openContextMenu(slots->viewport(), {5, 5});
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QFileDialog*>("exportDialog")) != nullptr && dialog->isVisible());
        QCOMPARE(dialog->selectedFiles().front(), QString::fromStdString(folder->path() + "/A slot 1 Tune.mid"));
        QMetaObject::invokeMethod(dialog, "accept");
        QVERIFY(std::filesystem::exists(folder->path() + "/A slot 1 Tune.mid"));
        QVERIFY(statusText().contains("wrote 1 track: 1 notes, 1 note-offs"));

        auto* entries = widget<QListView>("arrangementList");
        chooseInNextMenu(QString::fromUtf8("Export Pattern as MIDI\u2026"));
        openContextMenu(entries->viewport(), {5, 5});
        QTRY_VERIFY((dialog = window->findChild<QFileDialog*>("exportDialog")) != nullptr && dialog->isVisible());
        QCOMPARE(dialog->selectedFiles().front(), QString::fromStdString(folder->path() + "/A pattern 1.mid"));
        QMetaObject::invokeMethod(dialog, "accept");
        QVERIFY(std::filesystem::exists(folder->path() + "/A pattern 1.mid"));
        chooseInNextMenu(QString::fromUtf8("Export Song as MIDI\u2026"));
        openContextMenu(entries->viewport(), {5, 5});
        QTRY_VERIFY((dialog = window->findChild<QFileDialog*>("exportDialog")) != nullptr && dialog->isVisible());
        QCOMPARE(dialog->selectedFiles().front(), QString::fromStdString(folder->path() + "/A.mid"));
        QMetaObject::invokeMethod(dialog, "accept");
        // Made off the event thread, then written.
        QTRY_VERIFY(std::filesystem::exists(folder->path() + "/A.mid"));
        QTRY_VERIFY(statusText().contains("A.mid: wrote"));
        // The dialog lets no missing folder through; the export itself still refuses one.
        const std::string unwritable = folder->path() + "/gone/p.mid";
        form->exportEntryPattern(1, unwritable);
        window->sync();
        QVERIFY(statusText().contains(QString::fromStdString(unwritable) + ": cannot be written"));
        QVERIFY(widget<QLabel>("statusIcon")->isVisible());
    }

    // The readout of what lies under the pointer has its own field: it never hides a message
    // of what happened, and it goes when the pointer leaves.
    void hoverNamesBytesAndRecords() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        (void)folder->write("BAD.SON", {1, 2, 3});
        clickFile("A.SON");
        clickFile("BAD.SON");
        const QString refusal = statusText();
        QVERIFY(refusal.contains("too short"));
        auto* map = widget<qt::ByteMapWidget>("byteMap");
        const qt::ByteMapGeometry places(QFontMetricsF(map->font()), map->logicalDpiY());
        QTest::mouseMove(map, places.cellRect({0, 0}).center().toPoint());
        auto* readout = widget<QLabel>("readout");
        QTRY_VERIFY(readout->text().startsWith("position 12153, offset 0x2F78: 102 (0x66)"));
        QVERIFY(readout->text().endsWith("text block 1, character 1"));
        QCOMPARE(statusText(), refusal);
        QVERIFY(widget<QLabel>("statusText")->isVisible());
        QVERIFY(map->accessibleDescription().contains("green"));
        auto* entries = widget<QListView>("arrangementList");
        QTest::mouseMove(entries->viewport(), entries->visualRect(entries->model()->index(2, 0)).center());
        QTRY_VERIFY(readout->text().startsWith("bytes 8407-8430 (arrangement entry 2): 02 00 1E 00"));
        QCOMPARE(statusText(), refusal);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(entries->viewport(), &leave);
        QVERIFY(readout->text().isEmpty());
        QCOMPARE(statusText(), refusal);
        // Without a readout, the message has the whole bar: its field reaches past the middle.
        QVERIFY(!readout->isVisible());
        auto* bar = widget<QWidget>("statusBar");
        QTRY_VERIFY(widget<QLabel>("statusText")->geometry().right() > bar->width() * 3 / 4);
    }

    // The song file replaced on disk under the open window: the map, the hover readout and the
    // mark keep agreeing on the bytes that were checked, until F5 or the menu reloads.
    void aSongReplacedOnDiskKeepsItsBytesUntilTheReload() {
        const writer::Bytes shown = writer::write(test::windowSong());
        const std::string path = folder->write("A.SON", shown);
        clickFile("A.SON");
        clickRow(widget<QListView>("slotList"), 0);
        auto* events = widget<QListView>("eventList");
        const QPoint second = events->visualRect(events->model()->index(1, 0)).center();
        QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(events->viewport(), Qt::LeftButton, {}, second);
        const std::int64_t marked = form->byteMark.first();
        QVERIFY(form->byteMark.marked());

        writer::Song other = test::windowSong();
        other.patternNames[1] = "Replaced";
        other.tracks[0].events[1] = writer::noteOff(writer::barOne + 40, 61);  // the marked event's first byte differs
        const std::string fresh = folder->write("A.SON.new", writer::write(other));
        std::filesystem::rename(fresh, path);
        auto* reload = widget<QPushButton>("reloadButton");
        QTRY_VERIFY(reload->isVisible());
        QCOMPARE(statusText(), QString::fromStdString(path) + " changed on disk");

        // Paged away and back, the map still shows the checked bytes, and the readout names the
        // byte the map shows.
        const std::int64_t page = form->state().page;
        QTest::mouseClick(widget<QPushButton>("previousPageButton"), Qt::LeftButton);
        QTest::mouseClick(widget<QPushButton>("nextPageButton"), Qt::LeftButton);
        QCOMPARE(form->state().page, page);
        const ByteMapModel& map = form->byteMap.content();
        QVERIFY(form->byteMark.marks(marked));
        QCOMPARE(map.bytes().at(static_cast<std::size_t>(marked - map.start())), shown.at(static_cast<std::size_t>(marked - 1)));
        auto* mapWidget = widget<qt::ByteMapWidget>("byteMap");
        const qt::ByteMapGeometry places(QFontMetricsF(mapWidget->font()), mapWidget->logicalDpiY());
        QTest::mouseMove(mapWidget, places.cellRect(*map.cellOf(marked)).center().toPoint());
        const int byte = shown.at(static_cast<std::size_t>(marked - 1));
        const QString offset = QString::number(marked - 1, 16).toUpper().rightJustified(4, '0');
        QTRY_VERIFY(widget<QLabel>("readout")->text().startsWith(
            QString("position %1, offset 0x%2: %3 ").arg(marked).arg(offset).arg(byte)));
        QCOMPARE(statusText(), QString::fromStdString(path) + " changed on disk");  // not hidden by the readout
        QCOMPARE(widget<QLineEdit>("patternNameBox")->text(), QString("Verse   "));

        QTest::keyClick(window.get(), Qt::Key_F5);
        QCOMPARE(widget<QLineEdit>("patternNameBox")->text(), QString("Replaced"));
        QVERIFY(!reload->isVisible());
        QVERIFY(!form->byteMark.marked());

        // A reload from a list's menu of a file that no longer loads keeps the song.
        (void)folder->write("A.SON", {1, 2, 3});
        QTRY_VERIFY(reload->isVisible());
        chooseInNextMenu("Reload");
        openContextMenu(events->viewport(), {5, 5});
        QTRY_VERIFY(statusText().contains("too short"));
        QCOMPARE(widget<QLineEdit>("patternNameBox")->text(), QString("Replaced"));
        QVERIFY(reload->isVisible());
    }

    void aRowShowsItsBytesAndAByteItsRow() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        clickRow(widget<QListView>("slotList"), 0);
        auto* events = widget<QListView>("eventList");
        const QRect second = events->visualRect(events->model()->index(1, 0));
        QTest::mouseClick(events->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(events->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(form->byteMark.marked());
        const std::int64_t first = form->byteMark.first();
        QCOMPARE(form->byteMark.last(), first + 5);
        QCOMPARE(form->state().page, (first - 1) / 1024 + 1);
        QVERIFY(previous()->isEnabled());

        // Enter on a slot row shows the track's header.
        auto* slots = widget<QListView>("slotList");
        slots->setFocus();
        QTest::keyClick(slots, Qt::Key_Return);
        QCOMPARE(form->byteMark.last() - form->byteMark.first(), 43);

        // Page 9 holds the arrangement: a double-click on entry 2's first byte selects its row.
        form->goTo("p9");
        window->sync();
        auto* map = widget<qt::ByteMapWidget>("byteMap");
        const qt::ByteMapGeometry places(QFontMetricsF(map->font()), map->logicalDpiY());
        const auto cell = form->byteMap.content().cellOf(8407);
        QVERIFY(cell.has_value());
        QTest::mouseDClick(map, Qt::LeftButton, {}, places.cellRect(*cell).center().toPoint());
        QCOMPARE(widget<QListView>("arrangementList")->currentIndex().row(), 2);
        QCOMPARE(widget<QLineEdit>("patternNumberBox")->text(), QString("2"));
    }

    // Whatever opened the song, the event list waits for a chosen slot, and says so; a list that
    // takes the focus chooses no row.
    void theEventListWaitsForAChosenSlotWhateverOpenedTheSong() {
        const std::string path = folder->write("A.SON", writer::write(test::windowSong()));
        auto* slots = widget<QListView>("slotList");
        const auto* events = static_cast<const qt::HintedListView*>(widget<QListView>("eventList"));
        const auto waiting = [&](const char* how) {
            QVERIFY2(form->slotList.listIndex() == -1, how);
            QVERIFY2(rowsOf("eventList").isEmpty(), how);
            QVERIFY2(events->hint() == "choose a slot to list its track", how);
        };
        window->openPath(path);
        slots->setFocus(Qt::TabFocusReason);
        waiting("opened by its path, then Tab");
        clickRow(slots, 0);
        QCOMPARE(rowsOf("eventList").size(), 3);
        QVERIFY(events->hint().isEmpty());
        dropUrls(window.get(), {QUrl::fromLocalFile(QString::fromStdString(path))});
        waiting("dropped");
        clickRow(slots, 0);
        clickFile("A.SON");
        waiting("clicked in the file list");
        clickRow(slots, 0);
        clickRow(widget<QListView>("arrangementList"), 2);
        waiting("another arrangement row");
    }

    // Every command is in the menu bar, enabled where it can act.
    void theMenusOfferEveryCommand() {
        const auto command = [this](const QString& menu, const QString& name) -> QAction* {
            for (QAction* top : widget<QMenuBar>("menuBar")->actions()) {
                if (top->text().remove('&') != menu) continue;
                for (QAction* action : top->menu()->actions()) {
                    if (action->text().remove('&') == name) return action;
                }
            }
            qFatal("no command %s in %s", qPrintable(name), qPrintable(menu));
        };
        QVERIFY(!command("File", "Reload")->isEnabled());
        QCOMPARE(command("File", "Reload")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(command("Edit", QString::fromUtf8("Go to Position\u2026"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(command("Help", "Help")->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(command("Edit", QString::fromUtf8("Find\u2026"))->shortcut(), QKeySequence(QKeySequence::Find));

        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        QVERIFY(command("File", "Reload")->isEnabled());
        QVERIFY(command("File", QString::fromUtf8("Export Pattern as MIDI\u2026"))->isEnabled());
        QVERIFY(!command("File", QString::fromUtf8("Export Track as MIDI\u2026"))->isEnabled());
        clickRow(widget<QListView>("slotList"), 0);
        QVERIFY(command("File", QString::fromUtf8("Export Track as MIDI\u2026"))->isEnabled());

        QAction* noteOffs = command("View", "Show NoteOff Events");
        QVERIFY(noteOffs->isChecked());
        noteOffs->trigger();
        QVERIFY(!widget<QCheckBox>("noteOffCheck")->isChecked());
        QCOMPARE(rowsOf("eventList").size(), 2);
        QTest::mouseClick(widget<QCheckBox>("noteOffCheck"), Qt::LeftButton);
        QVERIFY(noteOffs->isChecked());

        auto* events = widget<QListView>("eventList");
        events->setFocus();
        command("Edit", "Copy All")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), rowsOf("eventList").join('\n') + "\n");

        command("Help", "About sonview")->trigger();
        QTRY_VERIFY(window->findChild<QMessageBox*>("aboutBox") != nullptr);
        window->findChild<QMessageBox*>("aboutBox")->close();
        command("File", "Quit")->trigger();
        QVERIFY(!window->isVisible());
    }

    // Closing and starting again brings back the folder, the recent files (the latest first), the
    // NoteOff switch and Apply Track Settings; a recent file that is gone is taken off with a note.
    void settingsAreRememberedBetweenRuns() {
        const QString file = QString::fromStdString(folder->path() + "/settings.ini");
        const std::string a = folder->write("A.SON", writer::write(test::windowSong()));
        const std::string b = folder->write("B.SON", writer::write(test::windowSong("Other")));
        {
            QSettings settings(file, QSettings::IniFormat);
            SongForm firstForm;
            qt::MainWindow first(firstForm);
            first.useSettings(&settings);
            first.formLoad();
            first.openPath(a);
            first.openPath(b);
            first.findChild<QCheckBox*>("noteOffCheck")->click();
            auto* apply = first.findChild<QAction*>("applyTrackSettings");
            QVERIFY(apply->isChecked());
            apply->trigger();
            QCOMPARE(firstForm.state().playing, Playing::asStored);
            first.resize(1200, 800);
            for (QAction* top : first.findChild<QMenuBar*>("menuBar")->actions()) {
                for (QAction* action : top->menu()->actions()) {
                    if (action->text().remove('&') == "Zoom In") action->trigger();
                }
            }
            first.close();
        }
        std::filesystem::remove(b);
        QSettings settings(file, QSettings::IniFormat);
        SongForm secondForm;
        qt::MainWindow second(secondForm);
        second.useSettings(&settings);
        second.formLoad();
        QCOMPARE(secondForm.folderList.path(), folder->path());
        QCOMPARE(second.size(), QSize(1200, 800));
        QCOMPARE(second.findChild<QWidget*>("eventList")->font().pointSize(), 10);
        QVERIFY(!second.findChild<QCheckBox*>("noteOffCheck")->isChecked());
        QCOMPARE(secondForm.state().playing, Playing::asStored);
        QVERIFY(!second.findChild<QAction*>("applyTrackSettings")->isChecked());
        auto* recent = second.findChild<QMenu*>("recentMenu");
        Q_EMIT recent->aboutToShow();
        QStringList names;
        for (const QAction* action : recent->actions()) names << action->text();
        QCOMPARE(names, QStringList({QString::fromStdString(b), QString::fromStdString(a)}));
        recent->actions().at(0)->trigger();  // B is gone
        QVERIFY(second.findChild<QLabel*>("statusText")->text().contains("is no longer there"));
        QCOMPARE(settings.value("files/recent").toList().size(), 1);
        recent->actions().at(1)->trigger();  // A opens
        QCOMPARE(secondForm.song()->path(), a);
    }

    // Open Recent keeps the songs opened on purpose: the arrow keys' loads stay out of it, Enter
    // and a double-click put theirs in.
    void openRecentKeepsWhatWasOpenedOnPurpose() {
        const std::string a = folder->write("A.SON", writer::write(test::windowSong()));
        const std::string b = folder->write("B.SON", writer::write(test::windowSong()));
        const std::string c = folder->write("C.SON", writer::write(test::windowSong()));
        window->openPath(a);
        auto* files = widget<QListWidget>("fileList");
        files->setFocus();
        QTest::keyClick(files, Qt::Key_Down);
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(form->song()->path(), c);
        QCOMPARE(recentFiles(), QStringList({QString::fromStdString(a)}));
        QTest::keyClick(files, Qt::Key_Return);
        QCOMPARE(recentFiles(), QStringList({QString::fromStdString(c), QString::fromStdString(a)}));
        const QRect second = files->visualItemRect(files->item(1));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(form->song()->path(), b);
        QCOMPARE(recentFiles().size(), 2);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(recentFiles(), QStringList({QString::fromStdString(b), QString::fromStdString(c), QString::fromStdString(a)}));
    }

    // The text boxes show the song; typing into them changes nothing.
    void theTextBoxesTakeNoTyping() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        for (const char* name : {"patternNameBox", "patternNumberBox"}) {
            auto* box = widget<QLineEdit>(name);
            const QString shown = box->text();
            box->setFocus();
            QTest::keyClicks(box, "xyz");
            QCOMPARE(box->text(), shown);
        }
        auto* report = widget<QPlainTextEdit>("reportBox");
        const QString shown = report->toPlainText();
        report->setFocus();
        QTest::keyClicks(report, "xyz");
        QCOMPARE(report->toPlainText(), shown);
    }

    void theHelpPageLeadsToTheAboutBox() {
        auto* help = widget<QTextBrowser>("helpBrowser");
        QTRY_VERIFY(help->toPlainText().contains("About sonview"));
        Q_EMIT help->anchorClicked(QUrl("sonview:about"));
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = window->findChild<QMessageBox*>("aboutBox")) != nullptr && box->isVisible());
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(box->text().startsWith("sonview " SONVIEW_VERSION "\n"));
        QVERIFY(box->text().contains("GPL-3.0-or-later"));
        box->close();
    }

    // Ctrl+F finds a track's name; typed text matches the song's 8-bit characters as they show.
    void ctrlFFindsTextInTheSong() {
        writer::Song song = test::windowSong();
        song.tracks[0].header = writer::trackHeader({.name = "Caf\xE9"});
        (void)folder->write("A.SON", writer::write(song));
        clickFile("A.SON");
        clickRow(widget<QListView>("arrangementList"), 2);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QInputDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QInputDialog*>("findDialog")) != nullptr && dialog->isVisible());
        dialog->setTextValue(QString::fromUtf8("caf\u00C9"));
        QMetaObject::invokeMethod(dialog, "accept");
        QCOMPARE(form->arrangementList.listIndex(), 1);
        QCOMPARE(form->slotList.listIndex(), 0);
        QVERIFY(statusText().contains(QString::fromUtf8("1 of 1, slot 1 of arrangement row 1 (track 17)")));
    }

    // Ctrl+Shift+F finds bytes in hex; F3 and Shift+F3 go round the hits, which the map marks.
    void findInBytesMarksTheHits() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        findInBytesByKeys("66 69 78 65 64", true);  // "fixed"
        QCOMPARE(form->hitMarks.stretches().size(), std::size_t{17});  // the names of the seventeen fixed records
        QVERIFY(statusText().contains(QString("of 17")));
        checkF3GoesRoundTheHits();
    }

    // Long work runs while the window answers: its bar and Cancel show, a click on a list goes
    // through, Cancel stops it and leaves nothing; run to its end, it lands.
    void longWorkLeavesTheWindowAnswering() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        class Waiting final : public FormJob {
        public:
            Waiting(const std::atomic<bool>& release, bool& finished) : release_(release), finished_(finished) {}
            [[nodiscard]] std::string what() const override { return "waiting"; }
            void run(WorkProgress& progress) override {
                while (!progress.cancelled() && !release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                progress.report(1);
            }
            void finish(SongForm&) override { finished_ = true; }

        private:

            const std::atomic<bool>& release_;
            bool& finished_;
        };
        auto* work = widget<qt::BackgroundWork>("backgroundWork");
        std::atomic<bool> release = false;
        bool finished = false;
        const auto land = [this](FormJob& job) { job.finish(*form); };
        work->start(std::make_unique<Waiting>(release, finished), land);
        QVERIFY(work->isVisible());
        clickRow(widget<QListView>("arrangementList"), 2);
        QCOMPARE(form->arrangementList.listIndex(), 2);
        QTest::mouseClick(widget<QToolButton>("cancelWork"), Qt::LeftButton);
        QVERIFY(!work->isVisible());
        QVERIFY(!finished);

        work->start(std::make_unique<Waiting>(release, finished), land);
        release = true;
        QTRY_VERIFY(finished);
        QVERIFY(!work->isVisible());
    }

    // Ctrl+K compares with another file: the Differences tab shows what differs as a table under
    // both files' paths, F6 goes to each, whatever order the table is sorted in; words typed over
    // it filter the rows; each row's tooltip holds the whole difference.
    void compareWithListsTheDifferences() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        writer::Song other = test::windowSong("Bridge");
        other.patternNames[2] = "Middle";
        (void)folder->write("B.SON", writer::write(other));
        clickFile("A.SON");
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QFileDialog*>("compareDialog")) != nullptr && dialog->isVisible());
        dialog->selectFile(QString::fromStdString(folder->path() + "/B.SON"));
        QMetaObject::invokeMethod(dialog, "accept");
        // The comparison brings the tab forward, which makes its table.
        QTRY_VERIFY(window->findChild<QTreeView*>("differenceTable") != nullptr);
        auto* table = widget<QTreeView>("differenceTable");
        QAbstractItemModel* rows = table->model();
        QTRY_COMPARE(rows->rowCount(), 2);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QCOMPARE(widget<QTabWidget>("sidePanel")->currentWidget(), widget<QWidget>("differencesPage"));

        // In the first file's order: the entry's text, then the pattern's name.
        const auto cell = [&](int row, int column) { return rows->index(row, column).data().toString(); };
        QCOMPARE(cell(0, 0), QString("arrangement entry 2, text"));
        QCOMPARE(cell(0, 1), QString("'Chorus   '"));
        QCOMPARE(cell(0, 2), QString("'Bridge   '"));
        QVERIFY(cell(0, 3).startsWith("A position "));
        QVERIFY(cell(1, 0).startsWith("pattern name 2"));
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QString("A: A.SON"));
        QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), QString("B: B.SON"));
        QCOMPARE(widget<QLabel>("differenceFiles")->text(), QString("A: A.SON  B: B.SON"));
        const QString files = widget<QLabel>("differenceFiles")->toolTip();
        QVERIFY(files.contains(QString::fromStdString(folder->path() + "/A.SON")));
        QVERIFY(files.contains(QString::fromStdString(folder->path() + "/B.SON")));
        QVERIFY(rows->index(0, 2).data(Qt::ToolTipRole).toString().contains("A 'Chorus   ' at position"));

        // Sorted by A's values backwards, F6 still goes to the first difference in the file.
        table->sortByColumn(1, Qt::DescendingOrder);
        QVERIFY(cell(0, 0).startsWith("pattern name 2"));
        QTest::keyClick(window.get(), Qt::Key_F6);
        QCOMPARE(form->state().difference, 0);
        QCOMPARE(table->currentIndex().row(), 1);
        QVERIFY(form->byteMark.marks(layout::arrangePos + layout::arrangeEntrySize + layout::entryField::textFirst - 1));
        QVERIFY(form->differenceMarks.marks(form->byteMark.first()));
        // A click on a row chooses its difference (the narrow tab shows a row or two: scrolled to it).
        table->scrollTo(rows->index(0, 0));
        clickRow(table, 0);
        QCOMPARE(form->state().difference, 1);

        auto* filter = widget<QLineEdit>("differenceFilter");
        QTest::keyClicks(filter, "middle");
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(widget<QLabel>("differenceFiles")->text(), QString("A: A.SON  B: B.SON (1 of 2 shown)"));
        QVERIFY(cell(0, 0).startsWith("pattern name 2"));
        filter->clear();
        QTest::keyClicks(filter, "no such words");
        QCOMPARE(rows->rowCount(), 0);
        filter->clear();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(widget<QLabel>("differenceFiles")->text(), QString("A: A.SON  B: B.SON"));
    }

    // Decimal is a position, counted from 1; hexadecimal an offset, counted from 0.
    void ctrlGGoesToAPositionOrAnOffset() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        const struct {
            const char* typed;
            std::int64_t marked;
            std::int64_t page;
        } cases[] = {{"0x100", 257, 1}, {"2000", 2000, 2}, {"0x7CF", 2000, 2}};
        for (const auto& c : cases) {
            window->activateWindow();
            QTRY_VERIFY(window->isActiveWindow());
            QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
            QInputDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = window->findChild<QInputDialog*>("goToDialog")) != nullptr && dialog->isVisible());
            dialog->setTextValue(c.typed);
            QMetaObject::invokeMethod(dialog, "accept");
            QTRY_VERIFY(window->findChild<QInputDialog*>("goToDialog") == nullptr);  // closed and gone
            QCOMPARE(form->state().page, c.page);
            QVERIFY(form->byteMark.marks(c.marked));
            QVERIFY(!form->byteMark.marks(c.marked - 1));
        }
        QCOMPARE(widget<QLabel>("startCaptionLabel")->text(), QString("Start Position:  1025"));
    }

    void everyListTheReportAndTheMapCopy() {
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        auto* list = widget<QListView>("arrangementList");
        QString all;
        for (const QString& row : rowsOf("arrangementList")) all += row + "\n";
        chooseInNextMenu("Copy All");
        openContextMenu(list->viewport(), {5, 5});
        QCOMPARE(QApplication::clipboard()->text(), all);
        chooseInNextMenu("Copy");
        openContextMenu(list->viewport(), {5, 5});
        QCOMPARE(QApplication::clipboard()->text(), rowsOf("arrangementList").at(1) + "\n");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), rowsOf("arrangementList").at(2));

        auto* report = widget<QPlainTextEdit>("reportBox");
        chooseInNextMenu("Copy All");
        openContextMenu(report->viewport(), {5, 5});
        QCOMPARE(QApplication::clipboard()->text(), report->toPlainText());

        auto* map = widget<qt::ByteMapWidget>("byteMap");
        chooseInNextMenu("Copy as Hex");
        openContextMenu(map, {5, 5});
        const QStringList hex = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(hex.size(), 16);
        QVERIFY(hex.front().startsWith("12153: "));
        QCOMPARE(hex.front().split(' ').size(), 65);
        chooseInNextMenu("Copy as Text");
        openContextMenu(map, {5, 5});
        QVERIFY(QApplication::clipboard()->text().startsWith("first text block"));
    }

private:
    // The song with these bytes opened from the list, its Hex tab shown.
    qt::HexViewWidget* showHexOf(const writer::Bytes& song) {
        (void)folder->write("A.SON", song);
        clickFile("A.SON");
        auto* hex = widget<qt::HexViewWidget>("hexView");
        widget<QTabWidget>("sidePanel")->setCurrentWidget(hex->parentWidget());
        [&] { QVERIFY(QTest::qWaitForWindowExposed(hex)); }();
        return hex;
    }
    // The names File > Open Recent offers, the latest first.
    QStringList recentFiles() {
        auto* recent = window->findChild<QMenu*>("recentMenu");
        Q_EMIT recent->aboutToShow();
        QStringList names;
        for (const QAction* action : recent->actions()) {
            if (action->isEnabled()) names << action->text();
        }
        return names;
    }
};

QTEST_MAIN(DailyUseTest)
#include "daily_use_test.moc"
