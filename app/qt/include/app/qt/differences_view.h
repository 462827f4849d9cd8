// The Differences tab: the rows of the last comparison, a tooltip holding each whole; a row
// chosen goes to the form, the row the form chooses (F6, Shift+F6) is the current one.
#pragma once

#include <QMetaObject>

#include <cstdint>

#include "app/qt/panel_view.h"
#include "toolkit/controls.h"

class QListWidget;

namespace son::qt {

class DifferencesView final : public PanelView {
public:
    explicit DifferencesView(Forward forward);
    ~DifferencesView() override;
    DifferencesView(const DifferencesView&) = delete;
    DifferencesView& operator=(const DifferencesView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Differences"; }
    bool sync(const SongForm& form) override;

private:
    QListWidget* list_;
    QMetaObject::Connection chosen_;
    tk::ChangeWatch watch_;
    std::uint64_t rowsShown_ = 0;
    bool syncing_ = false;
};

}  // namespace son::qt
