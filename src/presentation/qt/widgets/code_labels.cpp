/*
 * Fills combos from ordered code and label pairs and derives smaller vocabularies from them.
 * Derived lists follow the order of the requested codes and own copies of their entries.
 */
#include "presentation/qt/widgets/code_labels.h"

#include <QComboBox>

namespace erp::presentation {

void CodeLabels::fill_combo(QComboBox* combo) const
{
    // Items are appended, so whatever the combo already holds stays in front of them.
    for (const Entry& entry : entries_) {
        combo->addItem(entry.label, entry.code);
    }
}

CodeLabels CodeLabels::only(std::initializer_list<const char*> codes) const
{
    std::vector<Entry> picked;
    for (const char* code : codes) {
        if (const Entry* entry = find(QString::fromLatin1(code))) {
            picked.push_back(*entry);
        }
    }
    return CodeLabels(std::move(picked));
}

const CodeLabels& billing_period_labels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CodeLabels labels {
        { "one_time", "Tek Seferlik" },
        { "monthly", "Aylık" },
        { "yearly", "Yıllık" },
    };
    return labels;
}

CodeLabels currency_labels(std::initializer_list<const char*> codes, const char* lira)
{
    static const CodeLabels names {
        { "USD", "Amerikan Doları (USD)" },
        { "EUR", "Euro (EUR)" },
        { "GBP", "İngiliz Sterlini (GBP)" },
        { "XAU", "Altın (Gram)" },
    };
    std::vector<CodeLabels::Entry> picked;
    for (const char* code : codes) {
        const QString text = QString::fromLatin1(code);
        // A code missing from the names is kept with itself as label, unlike in only(), which
        // drops it: "CHF" would read "CHF".
        picked.emplace_back(
            text, text == QLatin1String("TRY") ? QString::fromUtf8(lira) : names.label_of(text));
    }
    return CodeLabels(std::move(picked));
}

} // namespace erp::presentation
