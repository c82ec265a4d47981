#include "ui/exchange_off_thread.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <system_error>
#include <thread>

#include "ui/handler_gate.h"

namespace tesmira::ui {

void waitOffTheUiThread(const std::function<void()>& wait) {
    handlerGate().closeWhile([&] {
        QEventLoop loop;
        std::atomic<bool> done{false};
        std::thread worker;
        try {
            worker = std::thread([&] {
                wait();
                done = true;
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
        } catch (const std::system_error&) {
            wait();  // no thread to be had: the window waits, as it once did
            return;
        }
        bool busyCursor = false;
        QTimer busy;
        busy.setSingleShot(true);
        QObject::connect(&busy, &QTimer::timeout, [&] {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            busyCursor = true;
        });
        busy.start(1000);
        // The loop may also end early, when the application is told to exit:
        // the request object is still the worker's until it is done.
        if (!done)
            loop.exec();
        worker.join();
        if (busyCursor)
            QApplication::restoreOverrideCursor();
    });
}

}  // namespace tesmira::ui
