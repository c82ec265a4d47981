#include "ui/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tesmira::ui {

SingleInstance::SingleInstance(const QString& name)
    : socketName_(QStringLiteral("%1-%2").arg(name).arg(getuid())) {
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(directory + QStringLiteral("/") + socketName_ +
                                        QStringLiteral(".lock"));
    // A lock whose process is gone is stale whatever its age: QLockFile
    // checks the owner's process itself.
    lock_->setStaleLockTime(0);
    first_ = lock_->tryLock(0);
    if (!first_)
        return;
    // The socket a crashed copy left behind would refuse the listen.
    QLocalServer::removeServer(socketName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketName_);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_.nextPendingConnection()) {
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            emit showRequested();
            caller->write("ok\n");
            caller->flush();
            caller->disconnectFromServer();
        }
    });
}

bool SingleInstance::askFirstToShow() {
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(3000))
        return false;
    socket.write("show\n");
    socket.flush();
    return socket.waitForReadyRead(3000) && socket.readAll().startsWith("ok");
}

}  // namespace tesmira::ui
