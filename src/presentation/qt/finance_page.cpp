/*
 * Puts a cash page and a bank page, both made by the caller's factories, into two tabs under a
 * shared title. It holds no data of its own and keeps no pointer to either page.
 */
#include "presentation/qt/finance_page.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace erp::presentation {

FinancePage::FinancePage(
    const PageFactory& cash_factory, const PageFactory& bank_factory, QWidget* parent)
    : QWidget(parent)
{
    // Built before anything is parented, so a failing factory leaks nothing.
    std::unique_ptr<QWidget> cash_page(cash_factory());
    // If this factory throws, cash_page's unique_ptr deletes the page already built.
    std::unique_ptr<QWidget> bank_page(bank_factory());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);

    auto* title = new QLabel(QStringLiteral("Finans Merkezi"), this);
    title->setObjectName(QStringLiteral("pageTitle"));
    auto* subtitle = new QLabel(
        QStringLiteral("Kasa, banka hesapları ve virmanları tek ekrandan yönetin."), this);
    subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle->setWordWrap(true);

    auto* tabs = new QTabWidget(this);
    // addTab() makes the page a child within the tab widget, so release() hands over ownership and
    // Qt deletes it with its parent.
    tabs->addTab(cash_page.release(), QStringLiteral("Kasa"));
    tabs->addTab(bank_page.release(), QStringLiteral("Banka"));

    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addWidget(tabs, 1);
}

} // namespace erp::presentation
