#pragma once

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;

namespace erp::presentation {

// A vocabulary: stored codes with their labels, in the order lists and combos offer them.
class CodeLabels {
public:
    struct Entry {
        Entry(const char* code_text, const char* label_text) // both UTF-8
            : code(QString::fromUtf8(code_text))
            , label(QString::fromUtf8(label_text))
        {
        }
        Entry(QString code_text, QString label_text)
            : code(std::move(code_text))
            , label(std::move(label_text))
        {
        }
        QString code;
        QString label;
    };

    CodeLabels(std::initializer_list<Entry> entries)
        : entries_(entries)
    {
    }
    explicit CodeLabels(std::vector<Entry> entries)
        : entries_(std::move(entries))
    {
    }

    // The code's label; a code without one is shown as itself.
    QString label_of(const QString& code) const { return label_or(code, code); }
    // The code's label, or `fallback` for a code without one.
    QString label_or(const QString& code, const QString& fallback) const
    {
        const Entry* entry = find(code);
        return entry ? entry->label : fallback;
    }
    bool contains(const QString& code) const { return find(code) != nullptr; }
    // The code of a label; an empty text for a label without one.
    QString code_of(const QString& label) const
    {
        for (const Entry& entry : entries_) {
            if (entry.label == label) {
                return entry.code;
            }
        }
        return {};
    }
    // One item per entry, in order: the label shown, the code as the item's data.
    void fill_combo(QComboBox* combo) const;
    // The entries of `codes` alone, in the order of `codes` (a code without a label is left out).
    CodeLabels only(std::initializer_list<const char*> codes) const;

    std::size_t size() const { return entries_.size(); }
    const Entry& operator[](std::size_t index) const { return entries_[index]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    const Entry* find(const QString& code) const
    {
        for (const Entry& entry : entries_) {
            if (entry.code == code) {
                return &entry;
            }
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
};

// The price periods of a catalogue service; a job bills "Tek Seferlik" or "Aylık" of them.
const CodeLabels& billing_period_labels();

// The currencies an input dialog offers, named once ("Amerikan Doları (USD)", "Altın (Gram)"
// …); `codes` picks them in their order. The lira reads `lira`: "Türk Lirası (TL)" but on the
// party card, which writes "Türk Lirası (TRY)".
CodeLabels currency_labels(
    std::initializer_list<const char*> codes, const char* lira = "Türk Lirası (TL)");

} // namespace erp::presentation
