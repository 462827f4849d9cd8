// Where each view of the side panel stands: in its tab, floating as a window of its own, or
// filling the main window in place of the panes, so that the views people come for (the roll,
// the hex view, the differences) can be shown large. One view fills the window at a time; a
// floating window that is closed puts its view back in its tab. Each view is registered by one
// line, with the name the settings remember its place by.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QBoxLayout;
class QTabWidget;
class QWidget;

namespace son::qt {

enum class ViewPlace { panel, floating, filling };

class ViewPlaces : public QObject {
    Q_OBJECT

public:
    // The side panel, the panes a filling view stands in for, and the layout that holds them.
    ViewPlaces(QTabWidget* panel, QWidget* panes, QBoxLayout* holder, QWidget* window);

    // A page of the side panel, as its tab names it.
    void add(QWidget* page, const QString& name);
    void place(QWidget* page, ViewPlace where);
    [[nodiscard]] ViewPlace placeOf(const QWidget* page) const;
    // Shows the page wherever it stands: its tab chosen, its window raised.
    void bringForward(QWidget* page);
    // The page the user looks at: the one that fills the window, else the side panel's.
    [[nodiscard]] QWidget* shownPage() const;
    [[nodiscard]] std::vector<QWidget*> pages() const;
    [[nodiscard]] QString nameOf(const QWidget* page) const;

Q_SIGNALS:
    // A view stands in a new place (its room is laid out once the event loop runs).
    void placed(QWidget* page, son::qt::ViewPlace where);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct View {
        QWidget* page;
        QString name;
        int tab;  // where it stands in the side panel
        ViewPlace place = ViewPlace::panel;
        QWidget* window = nullptr;  // while it floats
    };
    View& viewOf(const QWidget* page);
    [[nodiscard]] const View* find(const QWidget* page) const;
    void takeOut(View& view);
    void dock(View& view);
    void floatOut(View& view);
    void fill(View& view);

    QTabWidget* panel_;
    QWidget* panes_;
    QBoxLayout* holder_;
    QWidget* window_;
    std::vector<View> views_;
};

}  // namespace son::qt
