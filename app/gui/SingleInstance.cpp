#include "app/gui/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace tb {

namespace {
constexpr char kActivate[] = "activate\n";
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

QString SingleInstance::keyFor(const QString& dataFolder)
{
    const QByteArray folder = QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("tallybrook-%1-%2").arg(::getuid()).arg(QString::fromLatin1(folder));
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::startServer()
{
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    }
    return server_->listen(key_);
}

bool SingleInstance::claim()
{
    if (activateRunning())
        return false;
    if (startServer())
        return true;
    // Another start may have begun listening since we knocked: its socket is live
    // and must not be taken from it.
    if (activateRunning())
        return false;
    // Nobody answers, so the socket was left by a program that died.
    QLocalServer::removeServer(key_);
    server_->listen(key_);
    return true;
}

void SingleInstance::setOnActivate(std::function<void()> onActivate)
{
    onActivate_ = std::move(onActivate);
    if (knocked_ && onActivate_) {
        knocked_ = false;
        onActivate_();
    }
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one request exists; anything else a client sends is dropped.
            const QByteArray line = socket->readLine(64);
            if (line != kActivate)
                return;
            if (onActivate_)
                onActivate_();
            else
                knocked_ = true; // the window is not made yet
        });
    }
}

} // namespace tb
