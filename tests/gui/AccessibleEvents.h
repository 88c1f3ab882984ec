#pragma once
// What the accessibility layer tells assistive tools, recorded for a test. Offscreen
// there is no bridge to a screen reader and the platform's accessibility stays off,
// so QAccessible drops every event (QAccessible::setActive only tells observers).
// Qt's own tests switch the platform's accessibility on through its platform
// integration; its two calls are declared here from the library's exported symbols.
#include <vector>

#include <QAccessible>
#include <QString>

class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

namespace tb::test {

struct HeardEvent {
    QAccessible::Event type;
    QObject* object;
    QString value; // the new value or the inserted text
};

inline std::vector<HeardEvent>& heardEvents()
{
    static std::vector<HeardEvent> events;
    return events;
}

// From now on events reach heardEvents() (call with a QApplication made).
inline void listenToAccessibility()
{
    if (QGuiApplicationPrivate::platform_integration)
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platform_integration->accessibility())
            platform->setActive(true);
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        QString value;
        if (event->type() == QAccessible::ValueChanged)
            value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        else if (event->type() == QAccessible::TextUpdated)
            value = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
        heardEvents().push_back({event->type(), event->object(), value});
    });
    heardEvents().clear();
}

inline void stopListening() { QAccessible::installUpdateHandler(nullptr); }

inline bool heard(QObject* object, QAccessible::Event type, const QString& value = {})
{
    for (const HeardEvent& h : heardEvents())
        if (h.object == object && h.type == type && (value.isNull() || h.value == value))
            return true;
    return false;
}

} // namespace tb::test
