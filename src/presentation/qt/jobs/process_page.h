#pragma once

#include <QWidget>

namespace erp::presentation {

// The page "Süreçler ve Standartlar": the agency's standard ways of working, one card per
// workflow with its steps and its success criterion. It reads and writes nothing.
class ProcessPage : public QWidget {
    Q_OBJECT

public:
    explicit ProcessPage(QWidget* parent = nullptr);
};

} // namespace erp::presentation
