#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace erp::testing {

// The computer's time zone set to `zone` (a tz name, e.g. "Europe/Istanbul") for the life of
// the object, the earlier setting restored after. Local times (Qt::LocalTime, toLocalTime())
// follow at once: Qt reads the C library's zone, which tzset() reloads.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
        : earlier_(qgetenv("TZ"))
        , had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (had_) {
            qputenv("TZ", earlier_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray earlier_;
    bool had_;
};

} // namespace erp::testing
