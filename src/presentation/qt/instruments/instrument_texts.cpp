/*
 * Maps instrument type and status codes to their Turkish labels and answers the questions the
 * screens ask about a code. The two tables are the single source for the label functions, the
 * page's filters and its buttons for new instruments, so their order is visible to the user.
 */
#include "presentation/qt/instruments/instrument_texts.h"

#include "application/instruments/instrument_records.h"
#include "presentation/qt/widgets/money_text.h"

namespace erp::presentation {

namespace in = application::instruments;

// Built on the first call and kept until the program ends, so callers may hold the reference.
const CodeLabels& instrument_type_labels()
{
    static const CodeLabels labels {
        { QString::fromLatin1(in::kReceivedCheque), QStringLiteral("Alınan Çek") },
        { QString::fromLatin1(in::kIssuedCheque), QStringLiteral("Verilen Çek") },
        { QString::fromLatin1(in::kReceivedNote), QStringLiteral("Alınan Senet") },
        { QString::fromLatin1(in::kIssuedNote), QStringLiteral("Verilen Senet") },
    };
    return labels;
}

// A new status needs an entry here and, if it is not final, a place in is_open_instrument_status()
// as well.
const CodeLabels& instrument_status_labels()
{
    static const CodeLabels labels {
        { QString::fromLatin1(in::kPortfolio), QStringLiteral("Portföyde") },
        { QString::fromLatin1(in::kIssued), QStringLiteral("Verildi") },
        { QString::fromLatin1(in::kCollected), QStringLiteral("Tahsil Edildi") },
        { QString::fromLatin1(in::kEndorsed), QStringLiteral("Ciro Edildi") },
        { QString::fromLatin1(in::kReturned), QStringLiteral("İade Edildi") },
        { QString::fromLatin1(in::kBounced), QStringLiteral("Karşılıksız / Protestolu") },
        { QString::fromLatin1(in::kPaid), QStringLiteral("Ödendi") },
        { QString::fromLatin1(in::kCancelled), QStringLiteral("İptal Edildi") },
    };
    return labels;
}

QString instrument_type_label(const QString& type)
{
    return instrument_type_labels().label_of(type);
}

QString instrument_status_label(const QString& status)
{
    return instrument_status_labels().label_of(status);
}

bool is_open_instrument_status(const QString& status)
{
    // Every other code, an unknown or empty one included, counts as closed.
    return status == QLatin1String(in::kPortfolio) || status == QLatin1String(in::kIssued);
}

bool is_cheque_type(const QString& type)
{
    // Testing the ending covers received and issued cheques with one comparison. It is
    // case-sensitive, and an empty type gives false.
    return type.endsWith(QLatin1String(in::kCheque));
}

QString instrument_money(const core::Decimal& amount, const QString& currency)
{
    return money_text(amount, currency, MoneyStyle::Symbol);
}

} // namespace erp::presentation
