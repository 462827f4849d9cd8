/*
 * Keeps each registered view page in one of three places: a tab of the side panel, a floating
 * window of its own, or filling the window in place of the panes. place takes a page out of where
 * it stands, puts it in its new place, raises it and emits placed. Closing a floating window sends
 * its view back to its tab the same way. Each view remembers its tab index at registration, so
 * docking restores the tabs' first order.
 */
#include "app/qt/view_places.h"

#include <QBoxLayout>
#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace son::qt {
namespace {

// A floating view opens at least this large: the hex view's sixteen bytes and their characters
// fit without scrolling sideways, the roll has room for bars and octaves.
constexpr QSize leastFloating(900, 600);

}  // namespace

ViewPlaces::ViewPlaces(QTabWidget* panel, QWidget* panes, QBoxLayout* holder, QWidget* window)
    : QObject(window), panel_(panel), panes_(panes), holder_(holder), window_(window) {}

void ViewPlaces::add(QWidget* page, const QString& name) {
    // The page must already be a tab, since its index here is the order dock later restores.
    views_.push_back({page, name, panel_->indexOf(page)});
}

ViewPlaces::View& ViewPlaces::viewOf(const QWidget* page) {
    const auto found = std::find_if(views_.begin(), views_.end(), [page](const View& v) { return v.page == page; });
    // An unknown page ends the program. find returns null for one instead.
    if (found == views_.end()) qFatal("a view that was never registered");
    return *found;
}

const ViewPlaces::View* ViewPlaces::find(const QWidget* page) const {
    const auto found = std::find_if(views_.begin(), views_.end(), [page](const View& v) { return v.page == page; });
    return found == views_.end() ? nullptr : &*found;
}

ViewPlace ViewPlaces::placeOf(const QWidget* page) const {
    const View* view = find(page);
    // An unregistered page counts as being in the panel.
    return view != nullptr ? view->place : ViewPlace::panel;
}

QString ViewPlaces::nameOf(const QWidget* page) const {
    const View* view = find(page);
    return view != nullptr ? view->name : QString();
}

std::vector<QWidget*> ViewPlaces::pages() const {
    std::vector<QWidget*> all;
    for (const View& view : views_) all.push_back(view.page);
    return all;
}

QWidget* ViewPlaces::shownPage() const {
    for (const View& view : views_) {
        if (view.place == ViewPlace::filling) return view.page;
    }
    // A view filling the window is what the window shows. Otherwise it is the panel's current tab.
    return panel_->currentWidget();
}

void ViewPlaces::place(QWidget* page, ViewPlace where) {
    View& view = viewOf(page);
    // Asking for the place a view already has only brings it forward, with no placed signal.
    if (view.place == where) return bringForward(page);
    takeOut(view);
    switch (where) {
        case ViewPlace::panel: dock(view); break;
        case ViewPlace::floating: floatOut(view); break;
        case ViewPlace::filling: fill(view); break;
    }
    bringForward(page);
    Q_EMIT placed(page, where);
}

void ViewPlaces::bringForward(QWidget* page) {
    View& view = viewOf(page);
    if (view.place == ViewPlace::panel) panel_->setCurrentWidget(page);
    if (view.window != nullptr) {
        view.window->raise();
        view.window->activateWindow();
    }
}

// The page out of wherever it stands, to be put elsewhere.
void ViewPlaces::takeOut(View& view) {
    if (view.place == ViewPlace::panel) panel_->removeTab(panel_->indexOf(view.page));
    if (view.place == ViewPlace::filling) {
        holder_->removeWidget(view.page);
        panes_->show();
    }
    if (view.window != nullptr) {
        // The window pointer is cleared, the filter removed and the page unparented before the
        // window's deletion. That way the later deletion does not take the page with it, and no
        // Close from it docks the view again.
        QWidget* window = std::exchange(view.window, nullptr);
        window->removeEventFilter(this);
        view.page->setParent(nullptr);
        window->deleteLater();
    }
}

void ViewPlaces::dock(View& view) {
    int at = 0;
    for (const View& other : views_) {
        // Counts docked views registered before this one. With tabs registered 0 to 3, and 0 and 3
        // docked, a view registered as tab 2 goes in at position 1, between them.
        if (&other != &view && other.place == ViewPlace::panel && other.tab < view.tab) ++at;
    }
    panel_->insertTab(at, view.page, view.name);
    view.page->show();
    view.place = ViewPlace::panel;
}

void ViewPlaces::floatOut(View& view) {
    auto* window = new QWidget(window_, Qt::Window);
    window->setObjectName(view.page->objectName() + "Window");
    window->setWindowTitle(view.name + QString::fromUtf8(" \u2014 sonview"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view.page);
    view.page->show();
    // The window opens at its size hint, grown to at least 900 by 600.
    window->resize(window->sizeHint().expandedTo(leastFloating));
    // The filter watches for the window's Close to dock the view again.
    window->installEventFilter(this);
    window->show();
    view.window = window;
    view.place = ViewPlace::floating;
}

// In place of the panes; a view that filled the window before goes back to its tab.
void ViewPlaces::fill(View& view) {
    // Any view already filling goes back to its tab first, so only one view fills at a time.
    for (View& other : views_) {
        if (other.place != ViewPlace::filling) continue;
        takeOut(other);
        dock(other);
    }
    panes_->hide();
    // The page takes the hidden panes' slot in the holder, with a stretch of 1.
    holder_->insertWidget(holder_->indexOf(panes_), view.page, 1);
    view.page->show();
    view.place = ViewPlace::filling;
}

// A floating window closed: its view goes back to its tab.
bool ViewPlaces::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        for (View& view : views_) {
            if (view.window != watched) continue;
            takeOut(view);
            dock(view);
            Q_EMIT placed(view.page, ViewPlace::panel);
            // Returning false lets the close go on. The window itself is deleted later by takeOut.
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace son::qt
