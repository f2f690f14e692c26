#pragma once

#include "application/catalog_quotes/catalog_quote_records.h"

#include <QDialog>
#include <optional>
#include <variant>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace erp::presentation {

// "Yeni Hizmet / Paket" or "Hizmet / Paket Düzenle": one catalogue item. It checks the
// required texts and the price range before it closes and calls nothing; the caller reads
// data(): a new item's command, or the update of the item it was opened on.
class ServiceCatalogDialog : public QDialog {
    Q_OBJECT

public:
    using ServiceCatalogItemSummary = application::catalog_quotes::ServiceCatalogItemSummary;

    explicit ServiceCatalogDialog(
        const std::optional<ServiceCatalogItemSummary>& item = std::nullopt,
        QWidget* parent = nullptr);

    using Data = std::variant<application::catalog_quotes::CreateServiceCatalogItemCommand,
        application::catalog_quotes::UpdateServiceCatalogItemCommand>;
    Data data() const;

private:
    // `command` with the fields both commands share, by name, taken from the form.
    template <typename Command> Command filled(Command command) const;
    void load(const ServiceCatalogItemSummary& item);
    bool check();
    void set_manual_price(bool manual);

    std::optional<ServiceCatalogItemSummary> item_;
    QLineEdit* code_ = nullptr;
    QLineEdit* category_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QDoubleSpinBox* min_price_ = nullptr;
    QDoubleSpinBox* max_price_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDoubleSpinBox* vat_ = nullptr;
    QComboBox* period_ = nullptr;
    QSpinBox* revisions_ = nullptr;
    QDoubleSpinBox* extra_revision_ = nullptr;
    QCheckBox* manual_price_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

// The units the catalogue and the quote lines offer; the field also takes any other.
QStringList quote_units();
// The currencies of catalogue items and quotes, in the order the choices show them.
QStringList quote_currencies();

} // namespace erp::presentation
