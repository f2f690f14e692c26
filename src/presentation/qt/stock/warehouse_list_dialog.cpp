/*
 * Shows the given warehouses in a table and runs three actions on the selected row through the
 * callables. Each action reads the selection, calls its callable inside guarded() and accepts the
 * dialog when that succeeded. The table is filled once, in the constructor, and is not updated
 * afterwards, so closing the window after a change keeps it from showing old states.
 */
#include "presentation/qt/stock/warehouse_list_dialog.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace erp::presentation {

namespace {

const QString kTitle = QStringLiteral("Depolar");

using Warehouse = WarehouseListDialog::WarehouseSummary;

// The order counts: the constructor stretches a column by its position, so a column put before
// "Adres" means changing that number too.
std::vector<Column<Warehouse>> columns()
{
    return {
        { QStringLiteral("Kod"), [](const Warehouse& w) { return w.code; } },
        { QStringLiteral("Depo Adı"), [](const Warehouse& w) { return w.name; } },
        { QStringLiteral("Adres"), [](const Warehouse& w) { return w.address.value_or(QString()); } },
        { QStringLiteral("Durum"),
            [](const Warehouse& w) {
                return w.is_active ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
            } },
    };
}

} // namespace

WarehouseListDialog::WarehouseListDialog(
    std::vector<WarehouseSummary> warehouses, StockPageCallables callables, QWidget* parent)
    : QDialog(parent)
    , callables_(std::move(callables))
{
    setWindowTitle(kTitle);
    setModal(true);
    resize(680, 360);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Oluşturduğunuz depolar ve durumları"), this);
    caption->setObjectName(QStringLiteral("pageSubtitle"));
    caption->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);

    list_ = new RecordList<WarehouseSummary>(columns(), 1, this);
    // Section 2 is "Adres", counted from 0; it takes the width the other columns leave.
    list_->table()->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    layout->addWidget(list_->table(), 1);

    auto* buttons = new QHBoxLayout;
    // Takes the action as a pointer to a member function, so the three buttons share one setup.
    // The lambda keeps copies of `this` and `run`, since it is called long after the constructor
    // has returned.
    const auto add = [this, buttons](const QString& text, void (WarehouseListDialog::*run)()) {
        QPushButton* button = normal_button(text, [this, run] { (this->*run)(); }, this);
        // Enter never presses a button that closes, removes or activates a warehouse.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    };
    add(QStringLiteral("Depoyu Kapat ve Stokları Aktar"), &WarehouseListDialog::close_warehouse);
    add(QStringLiteral("Depoyu Aktifleştir"), &WarehouseListDialog::activate_warehouse);
    add(QStringLiteral("Kapalı Depoyu Listeden Kaldır"), &WarehouseListDialog::delete_warehouse);
    buttons->addStretch(1);
    QPushButton* close = normal_button(QStringLiteral("Pencereyi Kapat"), [this] { reject(); }, this);
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    list_->fill(std::move(warehouses));
}

// Moves the selected warehouse's stock to another one and closes it. Each early return leaves the
// dialog open with nothing changed.
void WarehouseListDialog::close_warehouse()
{
    const WarehouseSummary* selected = list_->selected();
    if (!selected) {
        dialogs().information(this, kTitle, QStringLiteral("Önce kapatılacak depoyu seçin."));
        return;
    }
    if (!selected->is_active) {
        dialogs().information(this, kTitle, QStringLiteral("Bu depo zaten kapalı."));
        return;
    }
    // A copy, so the steps after the choice do not depend on the pointer into the list.
    const WarehouseSummary source = *selected;
    // The two lists grow in step, so an index into the labels is also an index into the targets.
    // It is not a table row: with rows A (source), B (closed), C and D, the targets are C and D,
    // and choice 1 means D.
    std::vector<WarehouseSummary> targets;
    QStringList labels;
    for (const WarehouseSummary& warehouse : list_->records()) {
        if (warehouse.is_active && warehouse.id != source.id) {
            targets.push_back(warehouse);
            labels.append(warehouse.code + QStringLiteral(" · ") + warehouse.name);
        }
    }
    if (targets.empty()) {
        dialogs().warning(this, kTitle, QStringLiteral("Stok aktarımı için başka aktif depo yok."));
        return;
    }
    const std::optional<int> chosen = dialogs().choose_item(this, QStringLiteral("Hedef Depo"),
        QStringLiteral("Tüm stokların aktarılacağı aktif depo:"), labels, 0);
    // Empty means the choice was cancelled. The test for a negative number comes before the cast,
    // which would turn it into a huge index.
    if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= targets.size()) {
        return;
    }
    const WarehouseSummary& target = targets[static_cast<std::size_t>(*chosen)];
    // Written by the lambda through its reference, and shown only after guarded() reported
    // success.
    int moved = 0;
    if (!guarded(this, Failure::quiet(QStringLiteral("Depo Kapatılamadı")),
            [&] { moved = callables_.close_warehouse(source.id, target.id); })) {
        return;
    }
    // The count is made a text so that both values go into one arg() call, which fills them in a
    // single pass; a warehouse name containing "%1" therefore stays as it is.
    dialogs().information(this, QStringLiteral("Depo Kapatıldı"),
        QStringLiteral("%1 stok kartının bakiyesi %2 deposuna aktarıldı.").arg(QString::number(moved), target.name));
    accept();
}

void WarehouseListDialog::activate_warehouse()
{
    const WarehouseSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    // The id is copied before the call, so the callable does not work on the list's own record.
    const QUuid id = selected->id;
    if (guarded(this, Failure::quiet(QStringLiteral("Depo")),
            [&] { callables_.activate_warehouse(id); })) {
        accept();
    }
}

void WarehouseListDialog::delete_warehouse()
{
    const WarehouseSummary* selected = list_->selected();
    if (!selected) {
        return;
    }
    const QUuid id = selected->id;
    // The && keeps the order: the callable runs only after the question was answered with yes, and
    // the dialog is accepted only when both succeeded. The name is read while the question is
    // built, so the list's record is not needed afterwards.
    if (dialogs().question(this, QStringLiteral("Depoyu Listeden Kaldır"),
            QStringLiteral("'%1' kapalı deposu normal listelerden kaldırılsın mı?\nGeçmiş stok "
                           "hareketleri korunacaktır.")
                .arg(selected->name))
        && guarded(this, Failure::quiet(QStringLiteral("Depo Kaldırılamadı")),
            [&] { callables_.delete_warehouse(id); })) {
        accept();
    }
}

} // namespace erp::presentation
