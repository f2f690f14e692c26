/*
 * Answers each dialog request at once, without opening a window, and with the declining or empty
 * result, so the calling code carries on as if the user had cancelled. Requests other than
 * information boxes pass through one private method that prints and counts them in a shared
 * counter, which the benchmark's owner reads and clears between reports.
 */
#pragma once

#include "presentation/qt/dialogs.h"

#include <QString>
#include <cstdio>
#include <optional>

namespace bench {

// A message box would wait for a click: each is written out instead (an information box by
// its title only, as the dashboard's due reminders), and a screen that warned is marked.
class ReportingDialogs final : public erp::presentation::DialogService {
public:
    // Nothing in this class resets it: the reader sets it back to 0, otherwise one benchmark's
    // boxes would count for the next.
    int shown = 0;

    void information(QWidget*, const QString& title, const QString&) override
    {
        // Bypasses report(), so a reminder does not raise the count.
        std::fprintf(stderr, "information box: %s\n", qPrintable(title));
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        report(title, text);
    }
    void critical(QWidget*, const QString& title, const QString& text) override
    {
        report(title, text);
    }
    bool question(QWidget*, const QString& title, const QString& text) override
    {
        report(title, text);
        return false;
    }
    bool confirm(QWidget*, const erp::presentation::Confirmation& confirmation) override
    {
        report(confirmation.title, confirmation.text);
        return false;
    }
    std::optional<int> choose_item(
        QWidget*, const QString& title, const QString& label, const QStringList&, int) override
    {
        report(title, label);
        // No value rather than an index, since 0 would mean the first item was chosen.
        return std::nullopt;
    }
    std::optional<QString> get_text(
        QWidget*, const QString& title, const QString& label, const QString&) override
    {
        report(title, label);
        return std::nullopt;
    }
    std::optional<QString> get_hidden_text(
        QWidget*, const QString& title, const QString& label) override
    {
        report(title, label);
        return std::nullopt;
    }
    QString open_file(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        report(caption, {});
        return {};
    }
    QString save_file(QWidget*, const QString& caption, const QString&, const QString&) override
    {
        report(caption, {});
        return {};
    }

private:
    void report(const QString& title, const QString& text)
    {
        ++shown;
        // Goes to stderr because the results table is printed on stdout. The qPrintable pointers
        // last only until this statement ends, so they must not be kept.
        std::fprintf(stderr, "message box: %s: %s\n", qPrintable(title), qPrintable(text));
    }
};

} // namespace bench
