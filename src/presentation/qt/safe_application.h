#pragma once

#include <QApplication>

namespace erp::presentation {

// The application object. No exception may cross Qt's event loop: one that escapes an event
// handler is shown as the critical "Kritik Hata" box and the event counts as unhandled.
class SafeApplication : public QApplication {
    Q_OBJECT

public:
    SafeApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Makes Turkish (Turkey) the default locale of every widget made afterwards, whatever the
// system's: number fields show and take "1.234,50", as the money texts beside them read.
void use_turkish_locale();

} // namespace erp::presentation
