#include "app/gui/SingleInstance.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace tb {

namespace {
constexpr char kActivate[] = "activate\n";
constexpr char kRaised[] = "raised\n";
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

QString ownTemporaryFolder()
{
    const QString own = QDir::tempPath() + QStringLiteral("/tallybrook-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

bool fitsASocket(const QString& path) { return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)); }

} // namespace

QString SingleInstance::keyFor(const QString& dataFolder)
{
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(QDir(dataFolder).absolutePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString name = QStringLiteral("tallybrook-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime) && fitsASocket(runtime + QLatin1Char('/') + name))
        return runtime + QLatin1Char('/') + name;
    const QString own = ownTemporaryFolder();
    // Without a private folder there is no safe place: an empty key runs alone.
    if (own.isEmpty() || !fitsASocket(own + QLatin1Char('/') + name))
        return {};
    return own + QLatin1Char('/') + name;
}

bool SingleInstance::knock(int timeoutMs)
{
    if (key_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Connecting succeeds even when the instance is stopped; only its answer counts.
    QElapsedTimer t;
    t.start();
    while (!socket.canReadLine() && t.elapsed() < timeoutMs)
        if (!socket.waitForReadyRead(std::max(1, int(timeoutMs - t.elapsed()))))
            break;
    const bool answered = socket.canReadLine() && socket.readLine(64) == kRaised;
    socket.disconnectFromServer();
    return answered;
}

bool SingleInstance::serve()
{
    if (key_.isEmpty())
        return false;
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    }
    QLocalServer::removeServer(key_);
    return server_->listen(key_);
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
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line != kActivate)
                return;
            socket->write(kRaised);
            socket->flush();
            if (onActivate_)
                onActivate_();
            else
                knocked_ = true; // the window is not made yet
        });
    }
}

StartKind startOnFolder(FileLock& lock, SingleInstance& socket, int waitMs)
{
    if (lock.state() == FileLock::State::Unavailable)
        return StartKind::Unlocked;
    QElapsedTimer t;
    t.start();
    while (!lock.held()) {
        if (socket.knock(std::max(50, std::min(500, int(waitMs - t.elapsed())))))
            return StartKind::Raised;
        // The other may have been closing: its lock goes with it.
        if (lock.retry() == FileLock::State::Held)
            break;
        if (t.elapsed() >= waitMs)
            return StartKind::NotAnswering;
        QThread::msleep(50);
    }
    socket.serve();
    return StartKind::Instance;
}

} // namespace tb
