// The quote PDF rendered for real and read back as text (pdftotext): every line, every total,
// Turkish letters and data with markup characters; a file that cannot be written is an error.
#include "core/exceptions.h"
#include "presentation/qt/catalog_quotes/quote_pdf.h"
#include "quote_samples.h"
#include "support/ui_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace erp::presentation;
namespace cq = erp::application::catalog_quotes;
namespace samples = erp::testing::quotes;

cq::CompanyQuoteProfile company()
{
    return { .legal_name = QStringLiteral("Velkordin Medya Reklamcılık ve Yayıncılık Ltd. Şti."),
        .trade_name = QStringLiteral("Velkordin Medya"),
        .tax_number = QStringLiteral("9876543210"),
        .phone = QStringLiteral("0216 333 44 55"),
        .email = QStringLiteral("teklif@velkordin.com.tr"),
        .address = QStringLiteral("Moda Cad. No: 12, Kadıköy / İstanbul") };
}

// The PDF's text with its line breaks and runs of blanks made single blanks.
QString pdf_text(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-") });
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class QuotePdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        erp::testing::ui_app();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        }
        ASSERT_TRUE(dir_.isValid());
    }

    QString written(const cq::SalesQuoteDetails& details, const cq::CompanyQuoteProfile& profile)
    {
        const QString path = dir_.filePath(QStringLiteral("alt klasör/teklif.pdf"));
        export_quote_pdf(details, profile, path);
        EXPECT_TRUE(QFileInfo(path).size() > 0);
        // A copy for looking at, beside the screenshots.
        const QString copy = QDir(erp::testing::screenshot_dir()).filePath("quote.pdf");
        QFile::remove(copy);
        QFile::copy(path, copy);
        return pdf_text(path);
    }

    QTemporaryDir dir_;
};

TEST_F(QuotePdfTest, EveryLineTotalAndTurkishLetterIsInTheDocument)
{
    const QString text = written(samples::details("draft"), company());
    for (const char* expected : { "Velkordin Medya", // the brand: the trade name
             "Teklif Veren", "Velkordin Medya Reklamcılık ve Yayıncılık Ltd. Şti.", "9876543210",
             "Moda Cad. No: 12, Kadıköy / İstanbul", "Teklif No: TKL-2026-0007",
             "Tarih: 02.03.2026", "Son Geçerlilik: 09.03.2026", "Durum: Taslak", "Revizyon: 2",
             "Müşteri", "Ağaoğlu Gıda Sanayi ve Ticaret A.Ş.", "Yetkili: Şükrü Çağlayan",
             "Beşiktaş / 0123456789", "FİYAT TEKLİFİ",
             "Kurumsal Kimlik Paketi (Logo, Kartvizit, Antetli)", "Logo & üç alternatif",
             "<İki revizyon hakkı>", "Ürün Çekimi — Şişe ve Ambalaj Görselleri", "₺16.650,00",
             "₺1.250,50", "₺3.751,50", "Hizmet Bedeli", "₺20.401,50", "%20 KDV", "₺4.080,30",
             "Genel Toplam", "₺24.481,80", "Ödeme Planı", "%50 peşin, %50 teslimde",
             "ulaşım < 50 km & dahil", "Teklif Şartları", "• Fiyatlara %20 KDV dahil değildir.",
             "Bu teklif 09.03.2026 tarihine kadar geçerlidir." }) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Only a quote with approval data has the approval section; the tax number without an
    // office stands alone.
    EXPECT_FALSE(text.contains(QStringLiteral("Müşteri Onayı")));
    EXPECT_FALSE(text.contains(QStringLiteral(" / 9876543210")));
}

TEST_F(QuotePdfTest, ShowDiscountPrintsTheListPriceAndTheApprovalItsLines)
{
    cq::SalesQuoteDetails details = samples::details("accepted");
    details.quote.price_display = QStringLiteral("show_discount");
    details.quote.approval_channel = QStringLiteral("İmzalı Belge");
    cq::CompanyQuoteProfile profile = company();
    profile.trade_name.reset();
    const QString text = written(details, profile);
    for (const char* expected : { "₺18.500,00", "₺16.650,00", "Müşteri Onayı",
             "Onay Kanalı: İmzalı Belge", "Durum: Kabul Edildi" }) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Onaylayan:")));
    // Without a trade name the legal name is the brand and the first issuer line.
    EXPECT_EQ(text.count(QStringLiteral("Velkordin Medya Reklamcılık ve Yayıncılık Ltd. Şti.")), 2);
}

TEST_F(QuotePdfTest, EveryDataTextIsEscapedInTheHtml)
{
    cq::SalesQuoteDetails details = samples::details();
    details.quote.document_no = QStringLiteral("TKL\"<x>");
    details.quote.party_name = QStringLiteral("<b>Kalın & Ortak</b>");
    details.quote.payment_plan = QStringLiteral("'peşin'");
    cq::CompanyQuoteProfile profile = company();
    profile.trade_name = QStringLiteral("<img src=x>");
    const QString html = quote_pdf_html(details, profile);
    for (const char* raw : { "<b>Kalın", "<img src=x>", "TKL\"<x>", "'peşin'", "<İki" }) {
        EXPECT_FALSE(html.contains(QString::fromUtf8(raw))) << raw;
    }
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Kalın &amp; Ortak&lt;/b&gt;")));
}

TEST_F(QuotePdfTest, AFileThatCannotBeWrittenIsAnErrorAndLeavesTheOldFile)
{
    // A folder that cannot be made: its place is a file.
    const QString blocker = dir_.filePath(QStringLiteral("dosya"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("eski");
    file.close();
    EXPECT_THROW(export_quote_pdf(samples::details(), company(), blocker + "/teklif.pdf"),
        erp::core::ErpError);
    // A target that is a folder cannot be replaced; nothing is reported as written.
    const QString folder = dir_.filePath(QStringLiteral("klasor.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_THROW(export_quote_pdf(samples::details(), company(), folder), erp::core::ErpError);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
