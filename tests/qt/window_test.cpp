// The window on the offscreen platform: start-up, places, and real clicks forwarded to the
// form's handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTextBrowser>
#include <QtTest>

#include "app/qt/display_text.h"
#include "app/qt/fonts.h"
#include "app/qt/main_window.h"
#include "tests/support/song_fixture.h"

using namespace son;

namespace {

writer::Song songOf(const std::string& firstEntryText) {
    writer::Song song = test::smallSong();
    song.arrangement.push_back(writer::arrangeEntry({.pattern = 2, .text = firstEntryText}));
    song.patternNames[2] = "Second";
    writer::LoadedTrack track{writer::trackHeader({.name = "Tune"}),
                              {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 40, 60),
                               writer::endMarker()}};
    song.tracks = {track};
    song.slots[1][0] = writer::loadedTrackOffset(song, 0);
    return song;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SongTables> tables;
    std::unique_ptr<Form1> form;
    std::unique_ptr<qt::MainWindow> window;
    std::unique_ptr<test::TempFolder> folder;

    template <class W>
    W* widget(const char* name) {
        auto* w = window->findChild<W*>(name);
        if (w == nullptr) qFatal("no control %s", name);
        return w;
    }
    QStringList rowsOf(const char* name) {
        return qobject_cast<QStringListModel*>(widget<QListView>(name)->model())->stringList();
    }
    void clickRow(QListView* view, int row) {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Shows the folder of songs and clicks the named file in the file list.
    void clickFile(const QString& name) {
        form->Dir1.setPath(folder->path());
        window->sync();
        auto* files = widget<QListWidget>("File1");
        const auto items = files->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items.front()).center());
    }

private Q_SLOTS:
    void init() {
        tables = makeSongTables();
        form = std::make_unique<Form1>(*tables);
        window = std::make_unique<qt::MainWindow>(*form);
        folder = std::make_unique<test::TempFolder>();
        window->formLoad();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        form.reset();
        folder.reset();
    }

    void startUpState() {
        QCOMPARE(window->pos(), QPoint(0, 0));
        QCOMPARE(window->size(), QSize(1001, 687));
        QCOMPARE(widget<QLabel>("Label3")->text(), QString("No File Selected"));
        QCOMPARE(widget<QLabel>("Label5")->text(), QString("Channel Instruments"));
        QCOMPARE(widget<QLabel>("Label2")->text(), QString("text-range bytes only display"));
        QCOMPARE(widget<QLabel>("Label6")->text(), QString("Track   Name     Inst.   Ch  Tp Vel Ghost"));
        QVERIFY(!widget<QPushButton>("Command1")->isEnabled());
        QVERIFY(!widget<QPushButton>("Command2")->isEnabled());
        QVERIFY(widget<QCheckBox>("Check1")->isChecked());
        for (const char* list : {"List1", "List2", "List3", "List4"}) QVERIFY(rowsOf(list).isEmpty());
        QVERIFY(widget<QPlainTextEdit>("Text1")->toPlainText().isEmpty());
        QVERIFY(widget<QLineEdit>("Text2")->text().isEmpty());
        QVERIFY(widget<QLineEdit>("Text3")->text().isEmpty());
        QVERIFY(widget<QLabel>("Label1")->text().isEmpty());
        QVERIFY(widget<QLabel>("Label4")->text().isEmpty());
        QCOMPARE(widget<QListWidget>("Dir1")->item(0)->text(), QString("/"));
        QCOMPARE(form->File1.path(), std::string("/"));
        QCOMPARE(QApplication::focusWidget(), widget<QWidget>("Drive1"));
        QVERIFY(widget<QTextBrowser>("WebBrowser1")->source().toLocalFile().endsWith("/PembrixLink00.htm"));
    }

    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        const std::pair<const char*, QRect> places[] = {
            {"Drive1", {120, 120, 2295, 315}},     {"Dir1", {120, 600, 2295, 2115}},
            {"File1", {120, 2880, 2295, 3795}},    {"List1", {120, 6720, 3375, 2985}},
            {"List4", {120, 9720, 3375, 450}},     {"Label1", {2520, 0, 7335, 375}},
            {"Picture1", {2520, 480, 7815, 3855}}, {"Text2", {5160, 4680, 1215, 285}},
            {"Text3", {6480, 4680, 495, 285}},     {"Label6", {3600, 5040, 5895, 255}},
            {"List2", {3600, 5280, 5895, 4335}},   {"Label5", {10440, 0, 495, 375}},
            {"Label2", {11040, 0, 255, 375}},      {"Label3", {11400, 0, 495, 375}},
            {"Label4", {12240, 0, 2655, 375}},     {"Command2", {10560, 480, 1695, 375}},
            {"Command1", {12600, 480, 1575, 375}}, {"Text1", {10440, 960, 4455, 1455}},
            {"WebBrowser1", {10440, 2520, 4455, 1695}}, {"List3", {9600, 4440, 5415, 4785}},
            {"Check1", {10680, 9360, 2055, 255}}};
        for (const auto& [name, twips] : places) QTest::newRow(name) << QString(name) << twips;
    }
    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
        QCOMPARE(widget<QWidget>(name.toLatin1().constData())->geometry(), pixels);
    }

    void focusMovesInTheWindowsOrder() {
        const char* order[] = {"Drive1", "Dir1", "File1", "Picture1", "Text1", "List1", "List2",
                               "List3", "List4", "Text2", "Text3", "Check1", "WebBrowser1"};
        QWidget* w = widget<QWidget>("Drive1");
        for (const char* next : order) {
            QCOMPARE(w->objectName(), QString(next));
            w = w->nextInFocusChain();
            while (!w->isEnabled() || w->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel*>(w)) w = w->nextInFocusChain();
        }
    }

    void aRowOfTheByteMapFitsAcrossTheSurface() {
        const QFontMetricsF metrics(qt::fixedFont());
        QVERIFY(QFontInfo(qt::fixedFont()).fixedPitch());
        const double width = 64 * metrics.horizontalAdvance(QLatin1Char('0'));
        QVERIFY2(width <= widget<QWidget>("Picture1")->width(), qPrintable(QString::number(width)));
        const double bottom = 150 * window->logicalDpiY() / 72.0 + metrics.height();
        QVERIFY(bottom <= widget<QWidget>("Picture1")->height());
    }

    void aClickOnAFileLoadsIt() {
        const std::string path = folder->write("SONG.SON", writer::write(songOf("Chorus")));
        const std::uint64_t reportsBefore = form->Text1.revision();
        clickFile("SONG.SON");
        QCOMPARE(form->Text1.revision(), reportsBefore + 1);  // one click, one load
        QCOMPARE(widget<QLabel>("Label1")->text(), QString::fromStdString(path));
        QCOMPARE(rowsOf("List1").size(), 3);
        QCOMPARE(widget<QListView>("List1")->currentIndex().row(), 1);
        QCOMPARE(rowsOf("List2").size(), 16);
        QCOMPARE(widget<QLineEdit>("Text3")->text(), QString("1"));
        QVERIFY(widget<QPlainTextEdit>("Text1")->toPlainText().startsWith("first text block"));
        QVERIFY(widget<QPushButton>("Command1")->isEnabled());
        QCOMPARE(rowsOf("List1").at(0), QString(9, ' ') + QString(9, QChar(0x25E6)) + "   0");
    }

    void aClickOnTheSelectedFileLoadsItAnew() {
        (void)folder->write("SONG.SON", writer::write(songOf("Chorus")));
        clickFile("SONG.SON");
        QCOMPARE(rowsOf("List1").size(), 3);
        writer::Song longer = songOf("Chorus");
        longer.arrangement.push_back(writer::arrangeEntry({.pattern = 3}));
        (void)folder->write("SONG.SON", writer::write(longer));
        auto* files = widget<QListWidget>("File1");
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->currentItem()).center());
        QCOMPARE(rowsOf("List1").size(), 4);
    }

    void clicksInTheListsAndTheCheckBox() {
        (void)folder->write("SONG.SON", writer::write(songOf("Chorus")));
        clickFile("SONG.SON");
        clickRow(widget<QListView>("List1"), 2);
        QCOMPARE(widget<QLineEdit>("Text3")->text(), QString("2"));
        QCOMPARE(widget<QLineEdit>("Text2")->text(), QString("Second  "));
        clickRow(widget<QListView>("List1"), 1);
        clickRow(widget<QListView>("List2"), 0);
        QCOMPARE(tables->curTrack, 17);
        QCOMPARE(rowsOf("List3").size(), 3);
        QTest::mouseClick(widget<QCheckBox>("Check1"), Qt::LeftButton);
        QVERIFY(!widget<QCheckBox>("Check1")->isChecked());
        QCOMPARE(rowsOf("List3").size(), 2);
        QTest::keyClick(widget<QListView>("List1"), Qt::Key_Up);
        QCOMPARE(form->List1.listIndex(), 0);
        QCOMPARE(widget<QLineEdit>("Text3")->text(), QString("0"));
    }

    void pagingThroughTheFile() {
        (void)folder->write("SONG.SON", writer::write(songOf("Chorus")));
        clickFile("SONG.SON");
        QTest::mouseClick(widget<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(widget<QLabel>("Label4")->text(), QString("Start Position:  1"));
        QVERIFY(widget<QLabel>("Label3")->text().contains("page  1 of"));
        QVERIFY(!widget<QPushButton>("Command2")->isEnabled());
        QTest::mouseClick(widget<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(widget<QPushButton>("Command2")->isEnabled());
        QTest::mouseClick(widget<QPushButton>("Command2"), Qt::LeftButton);
        QCOMPARE(tables->pageNo, 1);
    }

    void aRefusedFileLeavesTheWindowAsItWas() {
        (void)folder->write("SONG.SON", writer::write(songOf("Chorus")));
        (void)folder->write("BAD.SON", {1, 2, 3});
        clickFile("SONG.SON");
        const QString report = widget<QPlainTextEdit>("Text1")->toPlainText();
        const QStringList slotRows = rowsOf("List2");
        clickFile("BAD.SON");
        QVERIFY(window->lastMessage().contains("BAD.SON"));
        QVERIFY(window->lastMessage().contains("too short"));
        QCOMPARE(widget<QPlainTextEdit>("Text1")->toPlainText(), report);
        QCOMPARE(rowsOf("List2"), slotRows);
        QVERIFY(widget<QLabel>("Label1")->text().endsWith("SONG.SON"));
    }

    void openingAFolderRefreshesOnlyTheFileList() {
        (void)folder->write("SONG.SON", writer::write(songOf("Chorus")));
        clickFile("SONG.SON");
        auto* dirs = widget<QListWidget>("Dir1");
        Q_EMIT dirs->itemActivated(dirs->item(0));  // the root folder
        QCOMPARE(form->File1.path(), std::string("/"));
        QVERIFY(widget<QLabel>("Label1")->text().endsWith("SONG.SON"));
        QCOMPARE(rowsOf("List1").size(), 3);
    }

    void openSongGivenOnTheCommandLine() {
        const std::string path = folder->write("ARG.SON", writer::write(songOf("Chorus")));
        window->openSong(path);
        QCOMPARE(widget<QListWidget>("File1")->currentItem()->text(), QString("ARG.SON"));
        QCOMPARE(rowsOf("List2").size(), 16);
    }

    void displayTextKeepsEveryByteInOneCell() {
        using qt::displayText;
        using qt::LineEnds;
        QCOMPARE(displayText(std::string("a\0b", 3), LineEnds::none), QString("a") + QChar(0x25E6) + "b");
        QCOMPARE(displayText("x\x7fy", LineEnds::none), QString("x") + QChar(0x2302) + "y");
        QCOMPARE(displayText("\xE9\x85", LineEnds::none), QString(QChar(0xE9)) + QChar(0x25AF));
        QCOMPARE(displayText("one\r\ntwo\rthree", LineEnds::crlf), QString("one\ntwo") + QChar(0x25AB) + "three");
        QCOMPARE(displayText("one\rtwo\n", LineEnds::cr), QString("one\ntwo") + QChar(0x25AB));
    }

    void aFullEventListArrivesInOneBatch() {
        writer::Song song = songOf("Chorus");
        song.tracks[0].events.assign(1999, writer::note(writer::barOne, 60));
        song.tracks[0].events.push_back(writer::endMarker());
        (void)folder->write("FULL.SON", writer::write(song));
        clickFile("FULL.SON");
        auto* model = widget<QListView>("List3")->model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        clickRow(widget<QListView>("List2"), 0);
        QCOMPARE(model->rowCount(), 2000);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
