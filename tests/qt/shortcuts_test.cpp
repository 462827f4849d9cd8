// The window's keys as the README, the manual and the help page promise them, on whichever
// desktop it runs: no key belongs to two actions, every promised key reaches its command, and
// F3 and Ctrl+G do what they say. The script beside it runs this under X11 as GNOME, KDE and
// Xfce, whose standard keys differ.
#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenuBar>
#include <QtTest>

#include <map>

#include "window_fixture.h"

using namespace son;

class ShortcutsTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a fresh window with A.SON open, and waits until that window is active so that
    // its shortcuts can fire on key clicks.
    void init() {
        startWindow();
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    }
    // The window is stopped after every test, so that no dialog or state carries into the next
    // one.
    void cleanup() { stopWindow(); }

    void noKeyBelongsToTwoActions() {
        // Maps each key's portable text to the text of the first action that holds it.
        std::map<QString, QString> owner;
        for (QAction* action : window->findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                // PortableText spells a key the same way on every desktop, so two actions holding
                // Ctrl+F produce equal strings.
                const QString name = key.toString(QKeySequence::PortableText);
                // emplace fails on a duplicate key; the message then names the key, the earlier
                // owner and the new action.
                const auto [at, fresh] = owner.emplace(name, action->text());
                QVERIFY2(fresh, qPrintable(name + " belongs to " + at->second + " and " + action->text()));
            }
        }
    }

    void everyPromisedKeyReachesItsCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QKeySequence>("key");
        const struct {
            const char* command;
            QKeySequence key;
        } promised[] = {
            {"Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"Compare With", QKeySequence(Qt::CTRL | Qt::Key_K)},
            {"Reload", QKeySequence(Qt::Key_F5)},
            {"Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"Find", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {"Find Next", QKeySequence(Qt::Key_F3)},
            {"Find Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
            {"Find in Bytes", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
            {"Next Difference", QKeySequence(Qt::Key_F6)},
            {"Previous Difference", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
            {"Go to Position", QKeySequence(Qt::CTRL | Qt::Key_G)},
            {"Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
            {"Zoom Out", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
            {"Reset Zoom", QKeySequence(Qt::CTRL | Qt::Key_0)},
            {"Play", QKeySequence(Qt::Key_Space)},
            {"Play the Song", QKeySequence(Qt::SHIFT | Qt::Key_Space)},
            {"Help", QKeySequence(Qt::Key_F1)},
        };
        // Each row is named after its command, so a failure names the command whose key went
        // missing.
        for (const auto& p : promised) QTest::newRow(p.command) << QString(p.command) << p.key;
    }
    void everyPromisedKeyReachesItsCommand() {
        QFETCH(QString, command);
        QFETCH(QKeySequence, key);
        QAction* found = nullptr;
        for (QAction* action : window->findChildren<QAction*>()) {
            // The mnemonic ampersand and the ellipsis are removed, so a menu text like "&Open…"
            // matches "Open"; if several actions match, the last one found is used.
            if (action->text().remove('&').remove(QString::fromUtf8("\u2026")) == command) found = action;
        }
        QVERIFY2(found != nullptr, qPrintable(command));
        // All of the action's shortcuts are searched, because an action may carry a desktop's
        // standard key as well as the promised one.
        QVERIFY2(found->shortcuts().contains(key), qPrintable(found->shortcut().toString()));
    }

    // Find in bytes marks every hit; F3 goes to the next, Shift+F3 back.
    void f3FindsTheNextHit() {
        findInBytesByKeys("fixed", false);
        // More than one hit is needed, so that F3 has another hit to move to.
        QVERIFY(form->hitMarks.stretches().size() > 1);
        checkF3GoesRoundTheHits();
    }

    void ctrlGAsksForAPosition() {
        QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
        QInputDialog* dialog = nullptr;
        // The dialog may appear only after events are processed, so it is polled for; the
        // assignment inside the condition keeps the pointer for the steps below.
        QTRY_VERIFY((dialog = window->findChild<QInputDialog*>("goToDialog")) != nullptr && dialog->isVisible());
        dialog->setTextValue("2000");
        // Accept is invoked by name, as the OK button would, so the typed 2000 reaches the window
        // without any key clicks.
        QMetaObject::invokeMethod(dialog, "accept");
        QVERIFY(form->byteMark.marks(2000));
    }
};

QTEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
