#pragma once
// Steps of a window test inside modal windows: a window opened with exec()
// runs its own event loop, so the test acts on it from a timer.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace pos::test {

// Runs `step` once a modal window of type T is the active one (given up after
// about five seconds).
template <typename T>
void whenOpen(std::function<void(T*)> step) {
    auto* watch = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, [watch, tries, step] {
        T* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (w) {
            watch->stop();
            step(w);
        }
        if (w || ++*tries > 500) watch->deleteLater();
    });
    watch->start(10);
}

}  // namespace pos::test
