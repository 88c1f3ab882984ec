#pragma once
// One running program per user: the first start listens on a per-user local
// socket; a later start finds it there, asks it to come to the front and ends.
#include <functional>
#include <QObject>
#include <QString>

class QLocalServer;

namespace tb {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` is the socket's path; the user id and the data folder are part of it,
    // so that two users, or two data folders, do not see each other. An empty key
    // never finds another instance and never listens.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path in a folder only this user can enter ($XDG_RUNTIME_DIR, or
    // a private folder of the user's in the temporary folder); empty when
    // neither is safe.
    static QString keyFor(const QString& dataFolder);

    // True when another instance answered and was asked to come forward.
    bool activateRunning(int timeoutMs = 500);
    // Made at once at start-up, before the slow part: false when another instance
    // runs (it was asked to come forward); true when this one is now the running
    // one (or cannot listen at all, and runs alone).
    bool claim();
    // The handler of a later start's knock; a knock that came before it runs it now.
    void setOnActivate(std::function<void()> onActivate);

private:
    void onConnection();
    bool startServer();

    QString key_;
    QLocalServer* server_ = nullptr;
    std::function<void()> onActivate_;
    bool knocked_ = false;
};

} // namespace tb
