#pragma once

#include <QString>

// The module titles: the keys of navigation, of role visibility and of the page factories,
// and the titles of the boxes a module shows when it fails to open.
namespace erp::presentation::module_titles {

inline const QString kDashboard = QStringLiteral("Ana Panel");
inline const QString kParties = QStringLiteral("Cari Hesaplar");
inline const QString kJobs = QStringLiteral("İş Takibi");
inline const QString kQuotes = QStringLiteral("Fiyat Teklifleri");
inline const QString kServiceCatalog = QStringLiteral("Hizmetler / Paketler");
inline const QString kProcesses = QStringLiteral("Süreçler / Standartlar");
inline const QString kIncomeExpense = QStringLiteral("Gelir / Gider");
inline const QString kPayments = QStringLiteral("Ödemeler");
inline const QString kFinance = QStringLiteral("Finans");
inline const QString kInstruments = QStringLiteral("Çek / Senet");
inline const QString kInvoices = QStringLiteral("Faturalar");
inline const QString kStock = QStringLiteral("Stok");
inline const QString kPurchase = QStringLiteral("Satın Alma");
inline const QString kSales = QStringLiteral("Satış");
inline const QString kEmployees = QStringLiteral("Personel");
inline const QString kReports = QStringLiteral("Raporlar");
inline const QString kDocuments = QStringLiteral("Belgeler");
inline const QString kCalendar = QStringLiteral("Takvim");
inline const QString kSettings = QStringLiteral("Ayarlar");

} // namespace erp::presentation::module_titles
