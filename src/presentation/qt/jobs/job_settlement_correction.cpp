/*
 * Leads the user through taking back one collection and turns the answers into a command; nothing
 * is written here. The dialogs run strictly one after another, and leaving any of them ends the
 * walk with nullopt, so a command exists only after the last confirmation. settlement_entry
 * supplies both the row texts and the order that links a chosen row to its settlement.
 */
#include "presentation/qt/jobs/job_settlement_correction.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/jobs/job_vocabulary.h"
#include "presentation/qt/widgets/formatters.h"

namespace erp::presentation {

namespace jobs = application::jobs;

namespace {

const QString kTitle = QStringLiteral("Tahsilatı Düzelt");

} // namespace

QString settlement_entry(const jobs::JobSettlementSummary& settlement)
{
    // An absent note and an empty one both become "-", so an entry has its four parts in either
    // case.
    const QString notes = settlement.notes && !settlement.notes->isEmpty() ? *settlement.notes
                                                                           : QStringLiteral("-");
    return QStringList { date_time_text(settlement.settlement_date),
        settlement_channel_label(settlement.channel), money(settlement.amount, settlement.currency),
        notes }
        .join(QStringLiteral(" · "));
}

std::optional<jobs::VoidJobSettlementCommand> ask_settlement_correction(
    QWidget* parent, const jobs::JobDetails& details)
{
    if (details.settlements.empty()) {
        dialogs().information(parent, kTitle,
            QStringLiteral("Bu işe bağlı düzeltilebilir bir tahsilat hareketi bulunamadı."));
        return std::nullopt;
    }
    QStringList entries;
    for (const jobs::JobSettlementSummary& settlement : details.settlements) {
        entries.append(settlement_entry(settlement));
    }
    const std::optional<int> chosen = dialogs().choose_item(
        parent, kTitle, QStringLiteral("Geri alınacak yanlış tahsilat:"), entries, 0);
    // The rows were built one to one from details.settlements, so the row number is also the index
    // used below, even when two entries read the same. The range test guards that indexing.
    if (!chosen || *chosen < 0 || *chosen >= entries.size()) {
        return std::nullopt;
    }
    const jobs::JobSettlementSummary& settlement
        = details.settlements[static_cast<std::size_t>(*chosen)];

    const std::optional<QString> reason
        = dialogs().get_text(parent, kTitle, QStringLiteral("Düzeltme nedeni:"),
            QStringLiteral("Yanlış tutar veya tahsilat şekli seçildi."));
    if (!reason) {
        return std::nullopt;
    }
    // Trimming serves only this test: a reason of blanks alone is refused, while an accepted one
    // goes into the command as typed, outer blanks included.
    if (reason->trimmed().isEmpty()) {
        dialogs().warning(parent, kTitle, QStringLiteral("Düzeltme nedeni boş bırakılamaz."));
        return std::nullopt;
    }
    if (!dialogs().question(parent, QStringLiteral("Tahsilatı Geri Al"),
            QStringLiteral("%1 tutarındaki tahsilat geri alınacak.\n\nİş, cari, gelir ve "
                           "kasa/banka kayıtları birlikte düzeltilecek. İşlem geçmişi "
                           "korunacaktır. Devam edilsin mi?")
                .arg(money(settlement.amount, settlement.currency)))) {
        return std::nullopt;
    }
    return jobs::VoidJobSettlementCommand {
        .job_id = details.job.id, .settlement_id = settlement.id, .reason = *reason
    };
}

} // namespace erp::presentation
