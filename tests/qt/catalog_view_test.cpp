// The Catalogue tab on the offscreen platform: the file list's songs with what each holds, made
// only once the tab is seen and filled in as the rows come, titles shown as text and never as
// markup, numbers sorted as numbers, a row chosen opening its song, another folder another table.
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>

#include <filesystem>

#include "archive/folder_catalog.h"
#include "window_fixture.h"

namespace son {

// A song of one pattern whose track plays `notes` notes a quarter apart, with its title.
writer::Bytes songOf(int notes, const std::string& title) {
    writer::Song song = test::smallSong();
    song.textBlocks[0] = title;
    writer::LoadedTrack track{writer::trackHeader({.name = "tune"}), {}};
    for (int n = 0; n < notes; ++n) {
        track.events.push_back(writer::note(writer::barOne + 192 * n, 60));
        track.events.push_back(writer::noteOff(writer::barOne + 192 * n + 96, 60));
    }
    track.events.push_back(writer::endMarker());
    song.tracks = {track};
    song.slots[1][0] = writer::loadedTrackOffset(song, 0);
    return writer::write(song);
}

class CatalogViewTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private:
    QTreeView* table() { return widget<QTreeView>("catalogTable"); }
    QString cell(int row, int column) { return table()->model()->index(row, column).data().toString(); }
    int rowNamed(const QString& name) {
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            if (cell(row, nameColumn) == name) return row;
        }
        return -1;
    }
    void showFolder(const std::string& path) {
        form->folderList.setPath(path);
        window->sync();
    }
    void showCatalogue() {
        auto* panel = widget<QTabWidget>("sidePanel");
        panel->setCurrentWidget(widget<QWidget>("catalogPage"));
        QTRY_VERIFY(widget<QWidget>("catalogPage")->isVisible());
    }

private Q_SLOTS:
    void init() {
        startWindow();
        (void)folder->write("A.SON", songOf(2, "<b>Night</b> & day"));
        (void)folder->write("B.SON", songOf(10, "Morning"));
        (void)folder->write("CUT.SON", {0, 0, 0});
    }
    void cleanup() { stopWindow(); }

    // Neither the table nor its rows are made while the tab hides.
    void theRowsAreMadeOnceTheTabIsSeen() {
        showFolder(folder->path());
        QTest::qWait(300);
        QCOMPARE(window->findChild<QTreeView*>("catalogTable"), nullptr);
        showCatalogue();
        QCOMPARE(table()->model()->rowCount(), 3);
        QTRY_COMPARE(cell(rowNamed("A.SON"), titleColumn), QString("<b>Night</b> & day"));
        QTRY_COMPARE(cell(rowNamed("B.SON"), notesColumn), QString("10"));
        QCOMPARE(cell(rowNamed("A.SON"), notesColumn), QString("2"));
        QCOMPARE(cell(rowNamed("A.SON"), tempoColumn), QString("120.0"));
        QVERIFY(!cell(rowNamed("A.SON"), lengthColumn).isEmpty());
        QTRY_VERIFY(cell(rowNamed("CUT.SON"), statusColumn).startsWith("refused: is 3 bytes long"));
        QCOMPARE(cell(rowNamed("CUT.SON"), titleColumn), QString());
    }

    // Sorted by notes, 2 comes before 10, as numbers do, not as their digits would.
    void numbersSortAsNumbers() {
        showFolder(folder->path());
        showCatalogue();
        QTRY_COMPARE(cell(rowNamed("B.SON"), notesColumn), QString("10"));
        table()->sortByColumn(notesColumn, Qt::AscendingOrder);
        QCOMPARE(cell(1, nameColumn), QString("A.SON"));
        QCOMPARE(cell(2, nameColumn), QString("B.SON"));
    }

    void aRowChosenOpensItsSong() {
        showFolder(folder->path());
        showCatalogue();
        QTRY_COMPARE(cell(rowNamed("B.SON"), notesColumn), QString("10"));
        table()->setCurrentIndex(table()->model()->index(rowNamed("B.SON"), titleColumn));
        QVERIFY(form->song() != nullptr);
        QCOMPARE(std::filesystem::path(form->song()->path()).filename().string(), std::string("B.SON"));
        // And the file list's choice is the table's current row.
        clickFile("A.SON");
        QCOMPARE(cell(table()->currentIndex().row(), nameColumn), QString("A.SON"));
    }

    void anotherFolderIsAnotherTable() {
        showFolder(folder->path());
        showCatalogue();
        QTRY_COMPARE(cell(rowNamed("B.SON"), notesColumn), QString("10"));
        std::filesystem::create_directories(folder->path() + "/other");
        (void)folder->write("other/C.SON", songOf(3, "Evening"));
        showFolder(folder->path() + "/other");
        QCOMPARE(table()->model()->rowCount(), 1);
        QTRY_COMPARE(cell(0, titleColumn), QString("Evening"));
    }
};

}  // namespace son

QTEST_MAIN(son::CatalogViewTest)
#include "catalog_view_test.moc"
