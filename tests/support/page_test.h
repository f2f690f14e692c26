#pragma once

#include "presentation/qt/widgets/background_read.h"
#include "support/screen_harness.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QTableView>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace erp::testing {

// Fake callables of an account page (cash boxes, bank accounts, ...): they record their calls
// and answer from the fields; every change first throws through `refuse` when it is set.
template <typename Summary, typename Details, typename AccountForm, typename TransactionForm,
    typename TransferForm>
struct FakeAccountCallables {
    std::vector<Summary> accounts;
    std::function<void()> refuse; // thrown by every change when set
    int list_calls = 0;
    std::vector<AccountForm> created;
    std::vector<std::pair<QUuid, bool>> activations;
    std::vector<QUuid> deleted;
    std::vector<std::pair<QUuid, TransactionForm>> transactions;
    std::vector<std::pair<QUuid, TransferForm>> transfers;
    std::vector<QUuid> detail_calls;
    Details details;

    // The page's Callables with the account fields filled; the area adds its own.
    template <typename Callables> Callables account_callables()
    {
        Callables callables;
        callables.list_accounts = [this] {
            ++list_calls;
            return accounts;
        };
        callables.create_account = [this](const AccountForm& form) {
            change();
            created.push_back(form);
            return accounts.front();
        };
        callables.get_details = [this](const QUuid& id) {
            detail_calls.push_back(id);
            return details;
        };
        callables.set_active = [this](const QUuid& id, bool active) {
            change();
            activations.emplace_back(id, active);
            return accounts.front();
        };
        callables.delete_account = [this](const QUuid& id) {
            change();
            deleted.push_back(id);
        };
        callables.add_transaction = [this](const QUuid& id, const TransactionForm& form) {
            change();
            transactions.emplace_back(id, form);
            return accounts.front();
        };
        callables.transfer = [this](const QUuid& id, const TransferForm& form) {
            change();
            transfers.emplace_back(id, form);
            return std::pair { accounts.front(), accounts.back() };
        };
        return callables;
    }

    void change() const
    {
        if (refuse) {
            refuse();
        }
    }
};

// The fixture of every page test over fake callables: the page (or a dialog that acts like
// one) built from `fake.callables()` and the page's flags given to `open` (rights, read-only,
// title, ...: what its constructor takes after the callables) at `size`, its first refresh run,
// message boxes answered by `boxes`. The fake is the area's: a struct that records its calls
// and answers from its fields, with `callables()` giving the page's Callables.
template <typename Page, typename Fake> class PageTest : public ::testing::Test {
protected:
    explicit PageTest(QSize size)
        : size_(size)
    {
    }

    void SetUp() override { ui_app(); }
    // A read still running uses the fake: it ends before the fixture goes.
    void TearDown() override { settle(); }

    template <typename... Flags> std::unique_ptr<Page> open(Flags&&... flags)
    {
        auto page = std::make_unique<Page>(fake.callables(), std::forward<Flags>(flags)...);
        page->resize(size_);
        settle();
        return page;
    }

    // Each of these first waits for the page's background reads.
    static QTableView& table(QWidget& page)
    {
        presentation::wait_for_reads();
        return *page.findChild<QTableView*>(QStringLiteral("dataTable"));
    }
    // The list's footer (the label the kit names "listFooter").
    static QString footer(const QWidget& page)
    {
        presentation::wait_for_reads();
        return list_footer(page);
    }
    // Whether the button `text`, or the menu entry `text` where no button shows the action, is
    // enabled.
    static bool enabled(QWidget& page, const char* text)
    {
        presentation::wait_for_reads();
        if (QPushButton* button = find_button(page, QString::fromUtf8(text))) {
            return button->isEnabled();
        }
        QAction* action = find_action(page, QString::fromUtf8(text));
        EXPECT_NE(action, nullptr) << text;
        return action && action->isEnabled();
    }

    Fake fake;
    ScriptedDialogService boxes;

private:
    QSize size_;
};

} // namespace erp::testing
