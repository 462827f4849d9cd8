// A list view that says, while it has no rows, what it is waiting for, and may carry a heading
// over its columns inside its frame.
#pragma once

#include <QLabel>
#include <QListView>
#include <QString>

namespace son::qt {

class HintedListView : public QListView {
public:
    using QListView::QListView;

    // The line shown in the empty list; none for an empty text.
    void setHint(const QString& hint);
    [[nodiscard]] const QString& hint() const { return hint_; }

    // The heading line over the rows, in the list's own font and aligned with the rows' text.
    void setHeading(const QString& heading);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeHeading();

    QString hint_;
    QLabel* heading_ = nullptr;
};

}  // namespace son::qt
