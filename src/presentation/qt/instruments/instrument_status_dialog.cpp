/*
 * Asks for an instrument's next status and an optional note, and hands both back through data().
 * The constructor puts the permitted statuses into a combo as label and code, keyPressEvent()
 * keeps Enter from triggering the default button, and data() reads the chosen code back. Nothing
 * is saved here.
 */
#include "presentation/qt/instruments/instrument_status_dialog.h"

#include "presentation/qt/instruments/instrument_texts.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace erp::presentation {

InstrumentStatusDialog::InstrumentStatusDialog(
    const QString& serial_no, const std::vector<QString>& allowed_statuses, QWidget* parent)
    : QDialog(parent)
{
    const FormDialog frame = form_dialog(*this, QStringLiteral("Çek / Senet Durum Değişikliği"),
        QString(), QString(), QStringLiteral("Kaydet"), 520);
    QLabel* heading = dialog_heading(QStringLiteral("Durum Değiştir · ") + serial_no, this);
    heading->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: 700;"));
    heading->setWordWrap(true);
    // Inserted at position 0 so the heading stands above everything form_dialog() has already laid
    // out.
    frame.layout->insertWidget(0, heading);

    status_ = new QComboBox(this);
    for (const QString& status : allowed_statuses) {
        status_->addItem(instrument_status_label(status), status);
    }
    note_ = description_edit(100, this);
    note_->setPlaceholderText(QStringLiteral("İşlem notu (isteğe bağlı)"));
    note_->setTabChangesFocus(true);
    frame.form->addRow(QStringLiteral("Yeni Durum *"), status_);
    frame.form->addRow(QStringLiteral("Not"), note_);

    status_->setFocus();
}

void InstrumentStatusDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would click its default button on a plain Enter. The keypad flag is masked out
    // because the keypad's Enter carries it and would otherwise slip through; other keys, such as
    // Escape, keep QDialog's handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

InstrumentStatusFormData InstrumentStatusDialog::data() const
{
    // With no statuses in the combo the code would be an empty string; InstrumentPage avoids this
    // by not opening the dialog for an empty list.
    return { .new_status = status_->currentData().toString(),
        .note = optional_text(note_->toPlainText()) };
}

} // namespace erp::presentation
