// A view of the side panel as a class of its own: it shows what the form holds and forwards what
// the user asks of it to the form's handlers. The window registers it by one line
// (MainWindow::addPanelView): gives it a tab, its places (the tab, floating, filling the
// window) and a View menu entry, and brings it up to date after every handler.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace son {
class SongForm;
}

namespace son::qt {

// Runs a handler of the form as the window runs every handler: then every widget follows.
using Forward = std::function<void(const std::function<void(SongForm&)>& handler)>;

class PanelView {
public:
    virtual ~PanelView() = default;
    [[nodiscard]] virtual QWidget* widget() = 0;
    // The tab's and the View menu's name for it.
    [[nodiscard]] virtual QString name() const = 0;
    // Brings the widget in line with the form; true where it has something new to be seen, and
    // the window brings it forward.
    virtual bool sync(const SongForm& form) = 0;
};

}  // namespace son::qt
