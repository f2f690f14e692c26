/*
 * Builds modal Qt dialogs on the stack, blocks in exec, and turns the result into a plain value
 * for the caller. The three notices share show_box, while question and confirm set up their own
 * boxes because they choose default buttons. The input dialogs go through make_plain before they
 * open, and cancelling them gives an empty optional. File choices are handed straight to Qt's
 * static functions. No state is kept between calls.
 */
#include "presentation/qt/qt_dialog_service.h"

#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace erp::presentation {

namespace {

// Question leaves the switch and shares the final return, so a value outside the four cases also
// gets the question icon.
QMessageBox::Icon box_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        break;
    }
    return QMessageBox::Question;
}

// Data reaches these boxes (names, server texts); Qt would render markup found in it.
void make_plain(QDialog& dialog)
{
    // findChildren sees just the labels that exist at this moment, so callers set their texts
    // first and call this right before exec.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
}

int show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons)
{
    // The text goes in through the constructor, but nothing is drawn before exec, so setting the
    // format afterwards is early enough.
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void QtDialogService::information(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtDialogService::warning(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void QtDialogService::critical(QWidget* parent, const QString& title, const QString& text)
{
    show_box(parent, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

bool QtDialogService::question(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // Enter on an untouched box answers No. Escape also counts as No, being the one button with a
    // rejecting role, so dismissing the box returns false.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogService::confirm(QWidget* parent, const Confirmation& confirmation)
{
    // Starts without standard buttons because both are added below with the caller's own texts.
    QMessageBox box(box_icon(confirmation.icon), confirmation.title, confirmation.text,
        QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(confirmation.informative_text);
    QPushButton* accept = box.addButton(confirmation.accept_text, QMessageBox::AcceptRole);
    QPushButton* reject = box.addButton(confirmation.reject_text, QMessageBox::RejectRole);
    box.setDefaultButton(confirmation.reject_is_default ? reject : accept);
    // Closing the box or pressing Escape counts as the reject button, even when accept is the
    // default.
    box.setEscapeButton(reject);
    // Must follow setInformativeText: setTextFormat above addresses the main text, and this pass
    // reaches the informative label too.
    make_plain(box);
    box.exec();
    // With custom buttons the value returned by exec is not a StandardButton, so the clicked
    // pointer is compared instead.
    return box.clickedButton() == accept;
}

std::optional<int> QtDialogService::choose_item(QWidget* parent, const QString& title,
    const QString& label, const QStringList& items, int current)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // The position counts, not the text: two entries may read alike.
    auto* combo = dialog.findChild<QComboBox*>();
    // An index outside the list is ignored and the combo box keeps its own selection. With three
    // items, 2 is applied while 3 and -1 are not.
    if (combo && current >= 0 && current < combo->count()) {
        combo->setCurrentIndex(current);
    }
    make_plain(dialog);
    // An empty list leaves the current index at -1, so even an accepted dialog returns nothing.
    if (dialog.exec() != QDialog::Accepted || !combo || combo->currentIndex() < 0) {
        return std::nullopt;
    }
    return combo->currentIndex();
}

std::optional<QString> QtDialogService::get_text(
    QWidget* parent, const QString& title, const QString& label, const QString& text)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(text);
    make_plain(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Accepting an empty field returns an optional that holds an empty string, which callers can
    // tell apart from a cancel.
    return dialog.textValue();
}

std::optional<QString> QtDialogService::get_hidden_text(
    QWidget* parent, const QString& title, const QString& label)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Password);
    make_plain(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

QString QtDialogService::open_file(
    QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    // Qt returns a null string when the user cancels, so callers test the path with isEmpty.
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QtDialogService::save_file(
    QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    // Yields a path without creating the file; a cancel gives a null string here too.
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

} // namespace erp::presentation
