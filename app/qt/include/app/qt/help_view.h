// The Help tab: the help page built into the program, offline by construction. It follows no
// link out of the program; one link opens the About box.
#pragma once

#include <functional>

#include "app/qt/panel_view.h"

class QTextBrowser;

namespace son::qt {

class HelpView final : public PanelView {
public:
    explicit HelpView(std::function<void()> showAbout);
    HelpView(const HelpView&) = delete;
    HelpView& operator=(const HelpView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Help"; }
    // The page does not follow the song.
    bool sync(const SongForm& /*form*/) override { return false; }
    // The page from its start.
    void showStart();
    // The page, unless it shows one already: laying it out takes longer than the rest of the
    // window, so the window asks for it after its first frame.
    void showIfEmpty();

private:
    QTextBrowser* browser_;
};

}  // namespace son::qt
