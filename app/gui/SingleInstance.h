#pragma once
// One running program per data folder. The folder's advisory lock decides who is
// the instance; the instance also listens on a per-user local socket, which only
// carries "raise the window": a later start knocks there and ends.
#include <functional>
#include <map>
#include <QByteArray>
#include <QObject>
#include <QString>

#include "engine/FileIo.h"

class QSocketNotifier;

namespace tb {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` is the socket's path; the user id and the data folder are part of it,
    // so that two users, or two data folders, do not see each other. An empty key
    // never finds another instance and never listens.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path for the folder's canonical path (the same folder through a
    // link is the same instance), in a folder only this user can enter
    // ($XDG_RUNTIME_DIR, or a private folder of the user's in the temporary
    // folder, when the first would make the path too long for a socket); empty
    // when neither is safe.
    static QString keyFor(const QString& dataFolder);

    // True when a running instance answered that it comes to the front. Blocks
    // for at most `timeoutMs`; an instance that is stopped does not answer.
    bool knock(int timeoutMs = 500);
    // Listens for knocks; only the holder of the folder's lock calls it, so a
    // socket left at the path is stale and is replaced.
    bool serve();
    // The handler of a later start's knock; a knock that came before it runs it now.
    void setOnActivate(std::function<void()> onActivate);

private:
    struct Client {
        QSocketNotifier* notifier = nullptr;
        QByteArray line;
    };
    void onConnection();
    void onClientData(int fd);
    void dropClient(int fd);
    void stopServing();

    QString key_;
    int listener_ = -1;
    QSocketNotifier* listening_ = nullptr;
    std::map<int, Client> clients_;
    std::function<void()> onActivate_;
    bool knocked_ = false;
};

// How a start on a data folder goes on.
enum class StartKind {
    Instance,     // this start holds the folder's lock: it runs and saves
    Unlocked,     // no lock can be made there: it runs without saving
    Raised,       // another instance holds the folder and came to the front
    NotAnswering, // another holds it but did not answer within the wait
};

// The lock held: serve the socket. Held by another: knock until it answers or
// the lock comes free (the other was closing), for at most `waitMs`.
StartKind startOnFolder(FileLock& lock, SingleInstance& socket, int waitMs = 2000);

} // namespace tb
