// The moment a window is first seen: its first frame painted. sonview's --quit-when-shown and the
// benchmarks' one-label program both say "shown" then, so that their start-ups are measured to the
// same moment. Header only, so that the label program stays a bare Qt program.
#pragma once

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace son::qt {

// Runs `then` once, from the event loop, after the window's first paint has run.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued behind the paint, which runs once this filter lets the event through.
            QTimer::singleShot(0, this, then_);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace son::qt
