#pragma once
// SIGTERM (a desktop's logout, `kill`) as a Qt signal on the UI thread: the
// handler only writes a byte to a pipe, and the event loop reads it.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tesmira::ui {

class TerminationSignal final : public QObject {
    Q_OBJECT
public:
    TerminationSignal();
    ~TerminationSignal() override;

signals:
    void received();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tesmira::ui
