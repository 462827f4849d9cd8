// A view's page that says when it is shown and when its room changes: the views that make their
// content only once it is seen (the Song tab's roll, the catalogue's rows) hang their work here.
// Header only: it holds nothing but the two hooks.
#pragma once

#include <QWidget>

#include <functional>

namespace son::qt {

class WatchedPage : public QWidget {
public:
    std::function<void()> onShow;
    std::function<void(int height)> onResize;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (onShow) onShow();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize) onResize(height());
    }
};

}  // namespace son::qt
