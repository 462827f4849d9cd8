// File > Export Folder as MIDI, as a user goes through it on the offscreen platform: the dialog
// asks where to and how, the songs of the folder (and of the folders under it) are written in a
// tree like theirs while the window goes on answering, and a summary lists what was refused. A
// stop halfway leaves whole files only, which an export started again keeps.
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/qt/local_path.h"
#include "test_support/sondump_run.h"
#include "window_fixture.h"

namespace son {

namespace fs = std::filesystem;

class FolderExportTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private:
    QAction* exportFolderCommand() {
        for (QAction* top : widget<QMenuBar>("menuBar")->actions()) {
            if (top->text().remove('&') != "File") continue;
            for (QAction* action : top->menu()->actions()) {
                if (action->text().remove('&') == QString::fromUtf8("Export Folder as MIDI\u2026")) return action;
            }
        }
        qFatal("no Export Folder command");
    }
    // The folder shown, its command chosen, the dialog's target set and Export pressed.
    void exportShownFolder(const std::string& target, bool underToo) {
        form->folderList.setPath(folder->path() + "/songs");
        window->sync();
        exportFolderCommand()->trigger();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QDialog*>("exportFolderDialog")) != nullptr && dialog->isVisible());
        dialog->findChild<QLineEdit*>("exportFolderTarget")->setText(qt::qtPath(target));
        dialog->findChild<QCheckBox*>("exportFolderTree")->setChecked(underToo);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    // The summary the export ends with (one closed before may not be gone yet).
    QMessageBox* summary() {
        QMessageBox* shown = nullptr;
        const auto find = [&] {
            for (QMessageBox* box : window->findChildren<QMessageBox*>("exportFolderSummary")) {
                if (box->isVisible()) shown = box;
            }
            return shown != nullptr;
        };
        [&] { QTRY_VERIFY_WITH_TIMEOUT(find(), 20000); }();
        return shown;
    }
    static std::string contentsOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string songMidi() const { return test::sondump({"midi", folder->path() + "/songs/A.SON", "--song", "-o", "-"}).out; }

private Q_SLOTS:
    void init() {
        startWindow();
        fs::create_directories(folder->path() + "/songs/sub");
        const writer::Bytes song = writer::write(test::windowSong());
        (void)folder->write("songs/A.SON", song);
        (void)folder->write("songs/sub/b.son", song);
        (void)folder->write("songs/<b>bold &amp; more.SON", song);
        (void)folder->write("songs/CUT.SON", {0, 0, 0});
    }
    void cleanup() { stopWindow(); }

    void theDialogOffersAPlaceBesideTheFolder() {
        form->folderList.setPath(folder->path() + "/songs");
        window->sync();
        exportFolderCommand()->trigger();
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QDialog*>("exportFolderDialog")) != nullptr && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLineEdit*>("exportFolderTarget")->text(), qt::qtPath(folder->path() + "/songs (MIDI)"));
        dialog->reject();
    }

    void theFoldersSongsAreWrittenAndTheRefusalsListed() {
        const std::string out = folder->path() + "/out";
        exportShownFolder(out, true);
        QMessageBox* box = summary();
        // Straight into the folder chosen, the shown folder's name left out.
        for (const char* midi : {"A.mid", "sub/b.mid", "<b>bold &amp; more.mid"}) {
            QCOMPARE(contentsOf(fs::path(out) / midi), songMidi());
        }
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY2(box->text().contains("exported 3 songs (0 with a warning)"), qPrintable(box->text()));
        QVERIFY2(box->text().contains("refused 1"), qPrintable(box->text()));
        QVERIFY2(box->detailedText().contains("CUT.SON: refused: is 3 bytes long"), qPrintable(box->detailedText()));
        box->close();
    }

    // A folder typed without its path lies beside the shown one.
    void aRelativeTargetLiesBesideTheFolder() {
        exportShownFolder("songs-midi", false);
        summary()->close();
        QVERIFY(fs::exists(fs::path(folder->path()) / "songs-midi/A.mid"));
    }

    void theFolderAloneLeavesTheFoldersUnderIt() {
        const std::string out = folder->path() + "/out";
        exportShownFolder(out, false);
        summary()->close();
        QVERIFY(fs::exists(fs::path(out) / "A.mid"));
        QVERIFY(!fs::exists(fs::path(out) / "sub"));
    }

    // Stopped at once among many songs: every file written is whole, the summary says it stopped,
    // and the window answered meanwhile; a second export writes the rest.
    void aStopLeavesWholeFilesAndTheNextExportTheRest() {
        const writer::Bytes song = writer::write(test::windowSong());
        fs::create_directories(folder->path() + "/songs/many");
        for (int n = 0; n < 400; ++n) (void)folder->write("songs/many/S" + std::to_string(n) + ".SON", song);
        const std::string out = folder->path() + "/out";
        exportShownFolder(out, true);
        // Cancelled as soon as the progress shows, while the folder is still walked.
        auto* progress = window->findChild<QProgressDialog*>("exportFolderProgress");
        QVERIFY(progress != nullptr && progress->isVisible());
        progress->findChild<QPushButton*>()->click();
        QMessageBox* box = summary();
        QVERIFY2(box->text().startsWith("Stopped before the end"), qPrintable(box->text()));
        box->close();
        const std::string whole = songMidi();
        std::size_t written = 0;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(out)) {
            if (file.is_directory()) continue;
            QCOMPARE(file.path().extension().string(), std::string(".mid"));
            QCOMPARE(contentsOf(file.path()), whole);
            ++written;
        }
        QVERIFY2(written < 403, "the export ran to its end before it was stopped");
        exportShownFolder(out, true);
        QMessageBox* again = summary();
        QVERIFY2(again->text().contains("kept " + QString::number(written) + " written before"), qPrintable(again->text()));
        QVERIFY(fs::exists(fs::path(out) / "many/S399.mid"));
    }
};

}  // namespace son

QTEST_MAIN(son::FolderExportTest)
#include "folder_export_test.moc"
