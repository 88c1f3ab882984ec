#include "app/gui/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

namespace tb {

namespace {
constexpr char kActivate[] = "activate\n";
constexpr char kRaised[] = "raised\n";
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {}

SingleInstance::~SingleInstance() { stopServing(); }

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

namespace {

// A Unix stream socket, not yet connected, at `key`'s address.
int unixSocket(const QString& key, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(key);
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Milliseconds left of a wait that started at `t`, at least 0.
int leftOf(const QElapsedTimer& t, int timeoutMs) { return std::max(0, int(timeoutMs - t.elapsed())); }

// One wait for `events` on `fd`; false on a timeout or an error.
bool waitFor(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    int n = 0;
    do
        n = ::poll(&p, 1, ms);
    while (n < 0 && errno == EINTR);
    return n == 1 && (p.revents & events);
}

} // namespace

bool SingleInstance::knock(int timeoutMs)
{
    sockaddr_un address;
    const int fd = unixSocket(key_, address);
    if (fd < 0)
        return false;
    QElapsedTimer t;
    t.start();
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::send(fd, kActivate, sizeof kActivate - 1, MSG_NOSIGNAL) == ssize_t(sizeof kActivate - 1)) {
        // Connecting succeeds even when the instance is stopped; only its answer counts.
        QByteArray line;
        char buffer[64];
        while (!line.contains('\n') && line.size() < 64 && waitFor(fd, POLLIN, leftOf(t, timeoutMs))) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, n);
        }
        answered = line == kRaised;
    }
    ::close(fd);
    return answered;
}

bool SingleInstance::serve()
{
    if (key_.isEmpty())
        return false;
    stopServing();
    sockaddr_un address;
    const int fd = unixSocket(key_, address);
    if (fd < 0)
        return false;
    // Only the lock's holder serves, so whatever lies at the path is stale.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 8) != 0
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    listener_ = fd;
    listening_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::stopServing()
{
    while (!clients_.empty())
        dropClient(clients_.begin()->first);
    if (listener_ < 0)
        return;
    delete listening_;
    listening_ = nullptr;
    ::close(listener_);
    listener_ = -1;
    ::unlink(QFile::encodeName(key_).constData());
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
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Client& client = clients_[fd];
        client.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(client.notifier, &QSocketNotifier::activated, this, [this, fd] { onClientData(fd); });
    }
}

void SingleInstance::onClientData(int fd)
{
    const auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    Client& client = it->second;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n > 0)
        client.line.append(buffer, n);
    const bool lineDone = client.line.contains('\n');
    // Only the one request exists; anything else a client sends is dropped.
    if (lineDone && client.line.startsWith(kActivate)) {
        ::send(fd, kRaised, sizeof kRaised - 1, MSG_NOSIGNAL);
        if (onActivate_)
            onActivate_();
        else
            knocked_ = true; // the window is not made yet
    }
    if (n <= 0 || lineDone || client.line.size() >= 64)
        dropClient(fd);
}

void SingleInstance::dropClient(int fd)
{
    const auto it = clients_.find(fd);
    if (it == clients_.end())
        return;
    // The notifier may be the one whose signal is running.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    ::close(fd);
    clients_.erase(it);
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
