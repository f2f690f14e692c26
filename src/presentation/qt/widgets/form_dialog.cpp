/*
 * Builds the common parts of input dialogs on a dialog the caller owns: the frame, a scrolling
 * form, an amount card, button rows and the handling of Enter. form_dialog returns pointers to its
 * parts, and scroll_form uses them to move the form into a scroll area. fit_scrolled_form looks
 * for that area when the dialog is first shown, so it has an effect only if scroll_form has run by
 * then. The two event filters are children of the dialog or field they serve and go away with it.
 */
#include "presentation/qt/widgets/form_dialog.h"

#include "presentation/qt/widgets/column_fit.h"
#include "presentation/qt/widgets/screen_kit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace erp::presentation {

FormDialog form_dialog(QDialog& dialog, const QString& title, const QString& heading,
    const QString& caption, const QString& save_text, int minimum_width,
    std::function<bool()> check)
{
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    dialog.setMinimumWidth(minimum_width);
    auto* layout = new QVBoxLayout(&dialog);
    if (!heading.isEmpty()) {
        layout->addWidget(dialog_heading(heading, &dialog));
    }
    if (!caption.isEmpty()) {
        auto* line = new QLabel(caption, &dialog);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* buttons = save_cancel_buttons(dialog, save_text, std::move(check));
    layout->addWidget(buttons);
    return FormDialog { layout, form, buttons };
}

void scroll_form(FormDialog& frame)
{
    // The position is read before the form is taken out, so the scroll area lands in the same
    // place between heading and buttons.
    const int at = frame.layout->indexOf(frame.form);
    frame.layout->removeItem(frame.form);
    // Qt refuses to add a layout that still has a parent, so the form must have none before it
    // goes into `rows`.
    frame.form->setParent(nullptr);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(area);
    // The rows stay together at the top; a window taller than the form leaves the space below.
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(frame.form);
    rows->addStretch(1);
    area->setWidget(body);
    // The stretch factor gives spare height to the area, not to the heading or the buttons.
    frame.layout->insertWidget(at, area, 1);
}

namespace {

// Fits the dialog to its scrolled form when it is first shown, once its rows are laid out.
class FitOnShow : public QObject {
public:
    explicit FitOnShow(QDialog& dialog)
        : QObject(&dialog)
        , dialog_(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Works once: the filter takes itself off at the first Show, so showing the dialog again
        // does not resize it.
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            dialog_.removeEventFilter(this);
            auto* area = dialog_.findChild<QScrollArea*>();
            auto* form = area ? area->findChild<QFormLayout*>() : nullptr;
            if (form) {
                // Where the laid-out rows end, which can lie below the form's size hint.
                int bottom = 0;
                for (int index = 0; index < form->count(); ++index) {
                    bottom = std::max(bottom, form->itemAt(index)->geometry().bottom());
                }
                // `rest` is the height of all that does not scroll. In a dialog 700 high with a
                // viewport of 500 it is 200; rows ending at 299 with a spacing of 6 need 306, so
                // the window shrinks to 506. Rows needing 600 would make 800, and the height stays
                // 700. The + 1 is there because QRect::bottom() is the last pixel inside.
                const int rest = dialog_.height() - area->viewport()->height();
                const int rows = bottom + 1 + form->verticalSpacing();
                dialog_.resize(dialog_.width(), std::min(dialog_.height(), rest + rows));
            }
            deleteLater();
        }
        return false;
    }

private:
    QDialog& dialog_;
};

} // namespace

void fit_scrolled_form(QDialog& dialog)
{
    new FitOnShow(dialog);
}

// The frame has no parent yet: the caller owns it until a layout or widget takes it.
QFrame* amount_card(const QString& caption, const QString& amount, int point_size)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame);
    auto* title = new QLabel(caption, frame);
    title->setTextFormat(Qt::PlainText);
    auto* value = new QLabel(amount, frame);
    value->setTextFormat(Qt::PlainText);
    value->setStyleSheet(QStringLiteral("font-size: %1pt; font-weight: 700;").arg(point_size));
    layout->addWidget(title);
    layout->addWidget(value);
    return frame;
}

QDialogButtonBox* save_cancel_buttons(
    QDialog& dialog, const QString& save_text, std::function<bool()> check)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    // Named before they are added, so the style sheet's button looks apply.
    auto* save = new QPushButton(save_text, buttons);
    save->setObjectName(QStringLiteral("primary"));
    save->setDefault(true);
    buttons->addButton(save, QDialogButtonBox::AcceptRole);
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), buttons);
    cancel->setObjectName(QStringLiteral("secondary"));
    cancel->setAutoDefault(false); // focused, it never becomes the button Enter presses
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // A press only asks for the save: when the check says no, accept() is not called, so exec()
    // goes on and the typed values stay.
    QObject::connect(
        buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, check = std::move(check)] {
            if (!check || check()) {
                dialog.accept();
            }
        });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* close_buttons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* close = new QPushButton(QStringLiteral("Kapat"), buttons);
    close->setObjectName(QStringLiteral("secondary"));
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

namespace {

// Takes Enter from one field of a line-entry row before the field passes it on to the dialog.
class LineEntryEnter : public QObject {
public:
    LineEntryEnter(QWidget& field, QAbstractButton* add)
        : QObject(&field)
        , add_(add)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        if (add_ && add_->isEnabled()) {
            // The text typed in a number field counts before the line is read.
            if (auto* box = qobject_cast<QAbstractSpinBox*>(parent())) {
                // parent() is the field given to line_entry_row, even when the key arrived at its
                // inner line edit.
                box->interpretText();
            }
            add_->click();
        }
        // Enter is swallowed even when the button is missing or disabled; let through, it could
        // reach the dialog's default button.
        return true;
    }

private:
    // Becomes null when the button is destroyed before the field, so the filter never presses a
    // dead button.
    QPointer<QAbstractButton> add_;
};

} // namespace

void line_entry_row(const QList<QWidget*>& fields, QAbstractButton* add)
{
    for (QWidget* field : fields) {
        auto* filter = new LineEntryEnter(*field, add);
        field->installEventFilter(filter);
        // An editable choice or a number field types into a line edit of its own.
        for (QLineEdit* edit : field->findChildren<QLineEdit*>()) {
            // Covers the line edits that exist now, so a choice has to be made editable before
            // this call.
            edit->installEventFilter(filter);
        }
    }
}

} // namespace erp::presentation
