// Copying what the window shows: each list and the load report get a context menu with "Copy"
// (the selected row, or the selected text) and "Copy All" (every row, one per line), and a list
// may offer actions of its own after them; the byte map's menu copies the shown kilobyte as text
// or as hex. The menus open from the keyboard too (the menu key or Shift+F10).
#pragma once

#include <QStringList>

#include <functional>
#include <vector>

class QListView;
class QPlainTextEdit;
class QWidget;

namespace son::qt {

// An action a list's menu offers after its copies, enabled while its condition holds.
struct ListAction {
    QString name;
    std::function<void()> run;
    std::function<bool()> enabled;
};

void addListCopyMenu(QListView* list, std::vector<ListAction> actions = {});
void addReportCopyMenu(QPlainTextEdit* report);

// A menu of named copies, each taking its text when chosen.
struct CopyChoice {
    QString name;
    std::function<QString()> text;
};
void addCopyMenu(QWidget* widget, std::vector<CopyChoice> choices);

// Rows joined into the clipboard's text, one per line.
[[nodiscard]] QString joinedRows(const QStringList& rows);

// What Copy and Copy All take from a list: its current row, and all its rows.
[[nodiscard]] QString currentRowText(const QListView* list);
[[nodiscard]] QString allRowsText(const QListView* list);
void copyText(const QString& text);

}  // namespace son::qt
