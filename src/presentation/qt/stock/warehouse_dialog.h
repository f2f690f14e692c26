#pragma once

#include "presentation/qt/stock/stock_forms.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace erp::presentation {

// "Yeni Depo": a new warehouse with its code, name, address and state. It checks nothing:
// every rule is the stock area's.
class WarehouseDialog : public QDialog {
    Q_OBJECT

public:
    explicit WarehouseDialog(QWidget* parent = nullptr);

    WarehouseFormData data() const;

private:
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QCheckBox* active_ = nullptr;
};

} // namespace erp::presentation
