/*
 * Adds context menus that put text on the clipboard: Copy and Copy All for a list view, followed
 * by any extra actions, the same two for a plain text report, and named choices for any widget.
 * Each menu is built anew on each request and run with exec, so whether a choice is enabled
 * reflects the state at that moment.
 */
#include "app/qt/copy_menus.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

namespace son::qt {
namespace {

// Takes the display text of column 0 of each row of the list's model.
QStringList rowsOf(const QListView* list) {
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
    return rows;
}

// Opens a menu at pos of widget (in its own coordinates, or of its viewport).
void popUp(QWidget* widget, QWidget* area, const QPoint& pos, const std::vector<CopyChoice>& choices,
           const std::function<bool(const CopyChoice&)>& enabled) {
    QMenu menu(widget);
    for (const CopyChoice& choice : choices) {
        // The action holds choice by reference; exec runs the menu to its end within this call,
        // while choices still lives.
        QAction* action = menu.addAction(choice.name, [&choice] { copyText(choice.text()); });
        action->setEnabled(enabled(choice));
    }
    // area is the widget itself or its viewport, whichever pos is measured in.
    menu.exec(area->mapToGlobal(pos));
}

}  // namespace

// Every row ends in a newline: {"a", "b"} gives "a\nb\n", and no rows give an empty string.
QString joinedRows(const QStringList& rows) { return rows.join('\n') + (rows.isEmpty() ? "" : "\n"); }

QString currentRowText(const QListView* list) {
    return list->currentIndex().isValid() ? list->currentIndex().data().toString() + "\n" : QString();
}

QString allRowsText(const QListView* list) { return joinedRows(rowsOf(list)); }

void copyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void addListCopyMenu(QListView* list, std::vector<ListAction> actions) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // actions is captured by value, so the list keeps its own copy for every later menu.
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [list, actions](const QPoint& pos) {
        QMenu menu(list);
        menu.addAction("Copy", [list] { copyText(currentRowText(list)); })
            ->setEnabled(list->currentIndex().isValid());
        menu.addAction("Copy All", [list] { copyText(allRowsText(list)); })
            ->setEnabled(list->model()->rowCount() > 0);
        if (!actions.empty()) menu.addSeparator();
        for (const ListAction& action : actions) menu.addAction(action.name, action.run)->setEnabled(action.enabled());
        menu.exec(list->viewport()->mapToGlobal(pos));
    });
}

void addReportCopyMenu(QPlainTextEdit* report) {
    report->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(report, &QWidget::customContextMenuRequested, report, [report](const QPoint& pos) {
        const std::vector<CopyChoice> choices = {
            {"Copy", [report] { return report->textCursor().selection().toPlainText(); }},
            {"Copy All", [report] { return report->toPlainText(); }},
        };
        popUp(report, report->viewport(), pos, choices, [report](const CopyChoice& c) {
            return c.name == "Copy" ? report->textCursor().hasSelection() : !report->document()->isEmpty();
        });
    });
}

void addCopyMenu(QWidget* widget, std::vector<CopyChoice> choices) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, choices](const QPoint& pos) {
        // Every choice here is always enabled.
        popUp(widget, widget, pos, choices, [](const CopyChoice&) { return true; });
    });
}

}  // namespace son::qt
