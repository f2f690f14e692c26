#pragma once

#include <QWidget>
#include <functional>

namespace erp::presentation {

using PageFactory = std::function<QWidget*()>;

// The page of the module "Finans": the cash page and the bank page as the tabs "Kasa" and
// "Banka". An error of either factory goes to whoever builds the page.
class FinancePage : public QWidget {
    Q_OBJECT

public:
    FinancePage(const PageFactory& cash_factory, const PageFactory& bank_factory,
        QWidget* parent = nullptr);
};

} // namespace erp::presentation
