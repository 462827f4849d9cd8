// The Hex tab: the hex view of the shown file, above it whether it shows the map's kilobyte or the
// whole file, and under it, where the page has room, the data inspector: what the bytes at the
// cursor read as, and the field that holds them. Its selection is the map's mark; the pointer on a byte frames it in the map
// too, and a double-click shows the byte's row.
#pragma once

#include "app/qt/panel_view.h"

class QCheckBox;
class QLabel;
#include "toolkit/controls.h"

namespace son::qt {

class HexViewWidget;

class HexView final : public PanelView {
public:
    HexView(const SongForm& form, PanelContext context);
    HexView(const HexView&) = delete;
    HexView& operator=(const HexView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Hex"; }
    bool sync(const SongForm& form) override;
    void setFixedFont(const QFont& font) override;
    // The view of bytes itself, for the map's pointer and the Copy command.
    [[nodiscard]] HexViewWidget& bytes() { return *hex_; }

private:
    void inspect(const SongForm& form);
    void fitInspector();

    QWidget* page_;
    HexViewWidget* hex_;
    QLabel* inspector_;
    QCheckBox* whole_ = nullptr;
    tk::ChangeWatch watch_;
};

}  // namespace son::qt
