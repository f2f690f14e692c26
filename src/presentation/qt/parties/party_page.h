#pragma once

#include "presentation/qt/parties/party_callables.h"

#include <QString>
#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace erp::presentation {

class BackgroundRead;

template <typename Record> class RecordList;
template <typename Record> class PageActions;

// The page "Cari Hesaplar": the customer and supplier cards with their net balances, and from
// there new cards, edits, the active flag, removal and restore, the four manual movements and
// the account card with its statement. It keeps only the list it last read; every rule is the
// callables'.
class PartyPage : public QWidget {
    Q_OBJECT

public:
    using Callables = PartyPageCallables;
    using PartySummary = application::parties::PartySummary;

    explicit PartyPage(Callables callables, QWidget* parent = nullptr);

    // Reads the list again and shows it; a failed read keeps the list shown.
    void refresh();

    // The money text of this page: "₺" whatever the card's currency (a summary carries none),
    // "₺-1.234,50" for a balance the company owes.
    static QString money_text(const core::Decimal& value);

private:
    const PartySummary* selected() const;
    void selection_changed(const PartySummary* party);
    void open_menu(QMenu& menu, const PartySummary& party);
    void create_party();
    void edit_party();
    void show_details();
    void add_movement(const QString& type);
    void toggle_active();
    void delete_party();
    void restore_party();

    Callables callables_;
    BackgroundRead* reader_ = nullptr; // the page's reads, off the window's thread
    RecordList<PartySummary>* list_ = nullptr;
    PageActions<PartySummary>* actions_ = nullptr;
    QPushButton* details_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* status_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* restore_ = nullptr;
    std::vector<QPushButton*> movements_;
    QComboBox* type_filter_ = nullptr;
    QComboBox* status_filter_ = nullptr;
};

} // namespace erp::presentation
