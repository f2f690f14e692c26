/*
 * Builds sample data for tests of the dashboard and the calendar: one snapshot of figures, and a
 * list of reminders placed around a moment the caller passes in. busy_reminders makes its entries
 * through reminder_at and then adds amounts, currencies and a note by index, so the order of its
 * list matters. Nothing here reads a clock or keeps state: the same `now` gives the same texts and
 * times, and only the ids differ from call to call.
 */
#pragma once

#include "application/backoffice/figure_records.h"
#include "application/backoffice/reminder_records.h"
#include "support/refusals.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace erp::testing {

// A reminder due `minutes` from `now` (negative: already due), open unless `completed`.
inline application::backoffice::ReminderSummary reminder_at(const QDateTime& now, qint64 minutes,
    const QString& title, const QString& type = QStringLiteral("task"),
    std::optional<QString> party = std::nullopt, bool completed = false)
{
    // The values go in by position, so their order must follow ReminderSummary. Minutes become
    // seconds: -26 * 60 is -1560 minutes, or -93600 seconds, 26 hours before `now`. A completed
    // reminder is stamped one hour before `now`, however long ago it was due.
    return { QUuid::createUuid(), type, title, now.addSecs(minutes * 60).toUTC(), std::nullopt,
        QStringLiteral("TRY"), std::move(party),
        completed ? std::optional(now.addSecs(-3600).toUTC()) : std::nullopt, std::nullopt };
}

// The figures of a busy agency: long names, a negative cash position, every job status.
inline application::backoffice::DashboardSnapshot busy_snapshot()
{
    application::backoffice::DashboardSnapshot snapshot;
    snapshot.receivables = dec("1284350.75");
    snapshot.payables = dec("386420.10");
    snapshot.cash_total = dec("-12450.50");
    snapshot.bank_total = dec("2456780.35");
    snapshot.month_collections = dec("184200");
    // The counts are literals of their own and are not derived from the activity lines below,
    // which name only eight jobs.
    snapshot.active_jobs = 37;
    snapshot.delivered_jobs = 128;
    snapshot.total_jobs = 214;
    snapshot.collection_waiting_jobs = 19;
    // Each line is finished text: number, client, work and status. The first is the longest, to
    // strain the layout; its two adjacent literals join into one string.
    snapshot.recent_activity = {
        QStringLiteral("IS-2026-0214 · Anadolu Gıda Sanayi ve Ticaret Anonim Şirketi · "
                       "Kurumsal kimlik ve ambalaj yenileme · in_progress"),
        QStringLiteral("IS-2026-0213 · Boğaziçi Mimarlık · Tanıtım filmi · delivered"),
        QStringLiteral("IS-2026-0212 · Kuzey Ege Turizm · Sosyal medya yönetimi · approved"),
        QStringLiteral("IS-2026-0211 · Çağlayan Tekstil · Katalog çekimi · awaiting_approval"),
        QStringLiteral("IS-2026-0210 · Marmara Lojistik · Web sitesi · completed"),
        QStringLiteral("IS-2026-0209 · İstanbul Eczacılar Derneği · Kongre afişi · new_request"),
        QStringLiteral("IS-2026-0208 · Öztürk Otomotiv · Bayi tabelaları · cancelled"),
        QStringLiteral("IS-2026-0207 · Şimşek Yapı · Basın bülteni · in_progress"),
    };
    return snapshot;
}

// Twelve open reminders (three overdue, two later today) and two completed ones.
inline std::vector<application::backoffice::ReminderSummary> busy_reminders(const QDateTime& now)
{
    using R = application::backoffice::ReminderSummary;
    // Open entries run from the longest overdue to the furthest ahead, and the completed ones
    // follow. The entries at 90 and 150 minutes fall on the same day only while `now` is before
    // 21:30.
    std::vector<R> list {
        reminder_at(now, -3 * 24 * 60, QStringLiteral("Anadolu Gıda fatura tahsilatı"),
            QStringLiteral("collection"),
            QStringLiteral("Anadolu Gıda Sanayi ve Ticaret Anonim Şirketi")),
        reminder_at(now, -26 * 60, QStringLiteral("Matbaa ödemesi"), QStringLiteral("payment"),
            QStringLiteral("Renk Ofset Matbaacılık")),
        reminder_at(now, -30, QStringLiteral("Ajans içi haftalık değerlendirme toplantısı"),
            QStringLiteral("meeting")),
        reminder_at(now, 90, QStringLiteral("Boğaziçi Mimarlık ile film kurgusu görüşmesi"),
            QStringLiteral("call"), QStringLiteral("Boğaziçi Mimarlık")),
        reminder_at(now, 150, QStringLiteral("Sunum dosyalarını yedekle"), QStringLiteral("other")),
        reminder_at(now, 26 * 60, QStringLiteral("Kuzey Ege Turizm içerik takvimi onayı")),
        reminder_at(now, 2 * 24 * 60, QStringLiteral("Çek vadesi kontrolü"),
            QStringLiteral("payment_due")),
        reminder_at(now, 3 * 24 * 60, QStringLiteral("Katalog baskı provası"),
            QStringLiteral("job_due"), QStringLiteral("Çağlayan Tekstil")),
        reminder_at(now, 4 * 24 * 60, QStringLiteral("Marmara Lojistik bakım sözleşmesi"),
            QStringLiteral("collection_due"), QStringLiteral("Marmara Lojistik")),
        reminder_at(now, 5 * 24 * 60, QStringLiteral("Yıl sonu stok sayımı"),
            QStringLiteral("inventory")),
        reminder_at(now, 6 * 24 * 60, QStringLiteral("Personel izin planı")),
        reminder_at(now, 7 * 24 * 60, QStringLiteral("Yeni ofis kira ödemesi"),
            QStringLiteral("payment")),
        reminder_at(now, -5 * 24 * 60, QStringLiteral("Vergi beyannamesi"), QStringLiteral("task"),
            std::nullopt, true),
        reminder_at(now, -2 * 24 * 60, QStringLiteral("Öztürk Otomotiv tahsilatı"),
            QStringLiteral("collection"), QStringLiteral("Öztürk Otomotiv"), true),
    };
    // These indexes count entries in the list above: 0 and 1 are the first two overdue ones, 6 is
    // the cheque and 8 the maintenance contract. An entry inserted earlier shifts them, and the
    // amounts would land on other reminders.
    list[0].amount = dec("48500");
    list[1].amount = dec("12750.4");
    list[1].notes = QStringLiteral("Kâğıt fiyat farkı ayrıca konuşulacak");
    list[6].amount = dec("1500");
    // Replaces the TRY that reminder_at gives each entry, so the list mixes three currencies.
    list[6].currency = QStringLiteral("USD");
    list[8].amount = dec("2400");
    list[8].currency = QStringLiteral("EUR");
    return list;
}

} // namespace erp::testing
