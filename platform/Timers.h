#pragma once
// Window timers by id (10001 the field marker) and the millisecond tick count.
#include <map>
#include <memory>
#include <QElapsedTimer>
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

// Milliseconds since it was made, like the platform's tick count.
class TickCount {
public:
    TickCount() { clock_.start(); }
    qint64 now() const { return clock_.elapsed(); }

private:
    QElapsedTimer clock_;
};

} // namespace tb
