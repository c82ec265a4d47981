#include "ui/exchange_off_thread.h"

#include <QApplication>
#include <system_error>

namespace tesmira::ui {

OffThreadWaits::OffThreadWaits(HandlerQueue& handlers) : handlers_(handlers) {
    busy_.setSingleShot(true);
    busy_.setInterval(1000);
    QObject::connect(&busy_, &QTimer::timeout, &context_, [this] {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    });
}

OffThreadWaits::~OffThreadWaits() {
    finish();
}

void OffThreadWaits::wait(std::function<void()> transfer, std::coroutine_handle<> exchange) {
    // One exchange at a time: the last worker ended before its exchange
    // went on.
    if (worker_.joinable())
        worker_.join();
    try {
        worker_ = std::thread([this, transfer = std::move(transfer), exchange] {
            transfer();
            QMetaObject::invokeMethod(
                &context_, [this, exchange] { ended(exchange); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the UI thread waits, as it once did, and the
        // exchange goes on from the event loop all the same.
        transfer();
        QMetaObject::invokeMethod(
            &context_, [this, exchange] { handlers_.continueChain(exchange); },
            Qt::QueuedConnection);
        return;
    }
    busy_.start();
}

void OffThreadWaits::ended(std::coroutine_handle<> exchange) {
    if (worker_.joinable())
        worker_.join();
    restoreCursor();
    handlers_.continueChain(exchange);
}

void OffThreadWaits::finish() {
    if (worker_.joinable())
        worker_.join();
    restoreCursor();
}

void OffThreadWaits::restoreCursor() {
    busy_.stop();
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
    busyCursor_ = false;
}

}  // namespace tesmira::ui
