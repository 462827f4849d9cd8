// The Piano roll tab: the roll of the chosen slot's track, or of the whole shown pattern, following
// the form; the pointer's note in the readout, a click choosing its slot and event. Shown large,
// it fits the whole of its room; back in its tab, it opens as a new content does.
#pragma once

#include "app/qt/panel_view.h"
#include "toolkit/controls.h"

namespace son::qt {

class PianoRollWidget;

class PianoRollView final : public PanelView {
public:
    PianoRollView(const SongForm& form, PanelContext context);
    PianoRollView(const PianoRollView&) = delete;
    PianoRollView& operator=(const PianoRollView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Piano roll"; }
    bool sync(const SongForm& form) override;
    void placedAt(ViewPlace where) override;
    // The roll itself, for its menu and the play cursor.
    [[nodiscard]] PianoRollWidget& roll() { return *roll_; }

private:
    PianoRollWidget* roll_;
    tk::ChangeWatch watch_;
};

}  // namespace son::qt
