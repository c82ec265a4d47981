#pragma once
// One copy of the program at a time in a user's session: the first holds a
// lock file and listens on a local socket; a second finds the lock held by a
// living process, asks the first through the socket to bring its window
// back, and ends. A copy that crashed leaves a lock whose owner is gone,
// which the next start takes over.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>

namespace tesmira::ui {

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` names the lock file (in the user's runtime directory) and the socket.
    explicit SingleInstance(const QString& name);

    // True when this process is the one copy that runs.
    bool isFirst() const { return first_; }
    // From a second copy: asks the first to bring its window back. True when
    // the first answered the call.
    bool askFirstToShow();

signals:
    // A second copy asked for the window.
    void showRequested();

private:
    QString socketName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    bool first_ = false;
};

}  // namespace tesmira::ui
