// A list view that says, while it has no rows, what it is waiting for.
#pragma once

#include <QListView>
#include <QString>

namespace son::qt {

class HintedListView : public QListView {
public:
    using QListView::QListView;

    // The line shown in the empty list; none for an empty text.
    void setHint(const QString& hint);
    [[nodiscard]] const QString& hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString hint_;
};

}  // namespace son::qt
