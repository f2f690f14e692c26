/*
 * Declares the Qt implementation of DialogService, through which callers ask the user something
 * and wait for the answer. Calls return after the dialog is closed, so code following them can use
 * the result directly. The class has no data members, and the parent passed in decides which
 * window a dialog belongs to.
 */
#pragma once

#include "presentation/qt/dialogs.h"

namespace erp::presentation {

// The dialog service of a running program: modal Qt message boxes, input dialogs and file
// dialogs, with every text shown as plain text.
class QtDialogService final : public DialogService {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const Confirmation& confirmation) override;
    std::optional<int> choose_item(QWidget* parent, const QString& title, const QString& label,
        const QStringList& items, int current = 0) override;
    // An empty optional means cancelled, whereas an empty string was accepted by the user.
    std::optional<QString> get_text(QWidget* parent, const QString& title, const QString& label,
        const QString& text = {}) override;
    std::optional<QString> get_hidden_text(
        QWidget* parent, const QString& title, const QString& label) override;
    // Unlike the optional-returning inputs, the file dialogs report a cancel as an empty string.
    QString open_file(QWidget* parent, const QString& caption, const QString& directory = {},
        const QString& filter = {}) override;
    QString save_file(QWidget* parent, const QString& caption, const QString& directory = {},
        const QString& filter = {}) override;
};

} // namespace erp::presentation
