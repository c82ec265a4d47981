#include "ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tesmira::ui {

namespace {

// The user's runtime folder where the session gives one (Qt checks that it
// is the user's own and private), or else a private folder of the program's
// own in the user's state folder: never a name in a shared folder that
// another user could take first, as Qt's own stand-in in /tmp is.
QString privateRuntimeFolder(const QString& name) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const bool sessionGivesOne = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
#else
    const bool sessionGivesOne = true;
#endif
    if (sessionGivesOne) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() && !QDir::homePath().isEmpty() && QDir::homePath() != QDir::rootPath())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString own = state + QStringLiteral("/") + name;
    if (own.startsWith(QLatin1Char('/')) && QDir().mkpath(own)) {
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return own;
    }
    return {};
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) {
    const QString directory = privateRuntimeFolder(name);
    if (directory.isEmpty()) {
        qWarning("tesmira: no private folder for the one-copy lock; the program runs unguarded");
        first_ = true;
        return;
    }
    socketName_ = directory + QStringLiteral("/") + name + QStringLiteral(".socket");
    lock_ = std::make_unique<QLockFile>(directory + QStringLiteral("/") + name +
                                        QStringLiteral(".lock"));
    // A lock whose process is gone is stale whatever its age: QLockFile
    // checks the owner's process itself.
    lock_->setStaleLockTime(0);
    first_ = lock_->tryLock(0);
    if (!first_)
        return;
    // The socket a crashed copy left behind would refuse the listen. Without
    // the server a second copy cannot reach this one, but the lock still
    // keeps it from running: it says so and ends.
    QLocalServer::removeServer(socketName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketName_))
        qWarning("tesmira: %s cannot be listened on: %s", qPrintable(socketName_),
                 qPrintable(server_.errorString()));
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
    if (socketName_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(3000))
        return false;
    socket.write("show\n");
    socket.flush();
    return socket.waitForReadyRead(3000) && socket.readAll().startsWith("ok");
}

}  // namespace tesmira::ui
