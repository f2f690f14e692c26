#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QFrame;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace erp::presentation {

// The shared frame of the input dialogs: the heading (18pt bold), an optional caption line,
// the form of labelled rows, and the buttons `save_text` (accepts at once) and "Vazgeç"
// (rejects). The dialog's window title is `title`.
struct FormDialog {
    QVBoxLayout* layout = nullptr;
    QFormLayout* form = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
FormDialog form_dialog(QDialog& dialog, const QString& title, const QString& heading,
    const QString& caption, const QString& save_text, int minimum_width);

// A statement's figure: a frame "card" with the caption over the amount in the given bold
// point size.
QFrame* amount_card(const QString& caption, const QString& amount, int point_size);

// A statement table: read-only whole rows, no row numbers, columns to their contents with
// `stretch_column` taking the rest.
QTableWidget* statement_table(const QStringList& headers, int stretch_column);

// The single "Kapat" button box, closing the dialog.
QDialogButtonBox* close_buttons(QDialog& dialog);

} // namespace erp::presentation
