#pragma once

#include "presentation/qt/instruments/instrument_forms.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QKeyEvent;
class QPlainTextEdit;

namespace erp::presentation {

// "Çek / Senet Durum Değişikliği": the next status of one instrument, chosen from those the
// data source allows (in its order, the first preselected), with an optional note. Every move
// is final, so Enter does not save: "Kaydet" must be pressed (or focused and entered).
class InstrumentStatusDialog : public QDialog {
    Q_OBJECT

public:
    InstrumentStatusDialog(const QString& serial_no, const std::vector<QString>& allowed_statuses,
        QWidget* parent = nullptr);

    InstrumentStatusFormData data() const;

protected:
    // Enter outside a button saves nothing: "Kaydet" is pressed, never implied.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* status_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
};

} // namespace erp::presentation
