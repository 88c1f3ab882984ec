#include "app/gui/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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

namespace {

// A folder only this user can enter: a socket there cannot be put in place, or
// answered, by another user (a plain name would live in the shared /tmp).
bool isPrivateFolder(const QString& path)
{
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077) == 0;
}

QString privateSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/tallybrook-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

} // namespace

QString SingleInstance::keyFor(const QString& dataFolder)
{
    const QByteArray folder = QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString name = QStringLiteral("tallybrook-%1-%2").arg(::getuid()).arg(QString::fromLatin1(folder));
    const QString dir = privateSocketFolder();
    // Without a private folder there is no safe place: an empty key runs alone.
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    if (key_.isEmpty())
        return false;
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
    if (key_.isEmpty())
        return false;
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
    if (key_.isEmpty())
        return true;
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
