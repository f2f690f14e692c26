#pragma once

#include "presentation/qt/parties/party_callables.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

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
    QAction* statement_ = nullptr; // the details under the context menu's name
    QAction* edit_ = nullptr;
    QAction* status_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* restore_ = nullptr;
    QList<QAction*> movements_;
    QComboBox* type_filter_ = nullptr;
    QComboBox* status_filter_ = nullptr;
};

} // namespace erp::presentation
