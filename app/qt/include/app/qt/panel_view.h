// A view of the side panel as a class of its own: it shows what the form holds and forwards what
// the user asks of it to the form's handlers. The window registers it by one line
// (MainWindow::addPanelView): gives it a tab, its places (the tab, floating, filling the
// window) and a View menu entry, brings it up to date after every handler, tells it where it
// stands and which font the byte views use.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QFont;
class QWidget;

namespace son {
class SongForm;
}

namespace son::qt {

enum class ViewPlace;

// Runs a handler of the form as the window runs every handler: then every widget follows.
using Forward = std::function<void(const std::function<void(SongForm&)>& handler)>;

// What a view may ask of the window besides the form's handlers: the readout of what lies under
// the pointer in the status bar, and a byte under the pointer framed in the views of bytes.
struct PanelContext {
    Forward forward;
    std::function<void(const std::string& text)> readout;
    std::function<void(std::optional<std::int64_t> position)> hoverByte;
};

class PanelView {
public:
    virtual ~PanelView() = default;
    [[nodiscard]] virtual QWidget* widget() = 0;
    // The tab's and the View menu's name for it.
    [[nodiscard]] virtual QString name() const = 0;
    // Brings the widget in line with the form; true where it has something new to be seen, and
    // the window brings it forward.
    virtual bool sync(const SongForm& form) = 0;
    // The view stands in a new place: its room has changed.
    virtual void placedAt(ViewPlace /*where*/) {}
    // The fixed-pitch font the byte views show, at the window's zoom.
    virtual void setFixedFont(const QFont& /*font*/) {}
};

}  // namespace son::qt
