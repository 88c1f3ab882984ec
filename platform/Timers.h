#pragma once
// Window timers by id (10001 the field marker).
#include <map>
#include <memory>
#include <QObject>

class QTimer;

namespace tb {

class WindowTimers : public QObject {
    Q_OBJECT
public:
    explicit WindowTimers(QObject* parent = nullptr);
    ~WindowTimers() override;

    // Starting a running id restarts it with the new interval.
    void start(int id, int intervalMs);
    void stop(int id);
    bool isActive(int id) const;

signals:
    void timeout(int id);

private:
    std::map<int, QTimer*> timers_;
};

} // namespace tb
