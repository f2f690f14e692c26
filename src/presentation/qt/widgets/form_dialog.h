#pragma once

#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/failure_guard.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QFrame;
class QLabel;
class QVBoxLayout;

namespace erp::presentation {

// The shared frame of the input dialogs: the heading (18pt bold; none when empty), an optional
// caption line, the form of labelled rows, and the save row of save_cancel_buttons. The
// dialog's window title is `title`. The labels of the form are the names tests find its fields
// by (form_field).
struct FormDialog {
    QVBoxLayout* layout = nullptr;
    QFormLayout* form = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
FormDialog form_dialog(QDialog& dialog, const QString& title, const QString& heading,
    const QString& caption, const QString& save_text, int minimum_width,
    std::function<bool()> check = {});

// Puts the form of a long dialog into a scroll area in its place, so that on a low screen the
// rows scroll between the heading and the buttons instead of leaving the screen.
void scroll_form(FormDialog& frame);
// A dialog whose scrolled form is shorter than the window: the window takes the height its rows
// need (never more than it has), so no empty band stands between the rows and the buttons.
void fit_scrolled_form(QDialog& dialog);

// A page's save through an input dialog: runs `dialog` until the user cancels or
// `save(dialog.data())` goes through. A refused save shows its failure and opens the same
// dialog again with everything typed still in it. A failure outside the error family is shown
// too, as `failure` says, or, where it says nothing of such failures, as the shared report of a
// failed operation: the dialog never comes back without a word. True when a save went through.
// A save whose outcome is unknown (the central server's answer never came, so it may have been
// stored) is said once, the dialog stays closed and the page reads itself again through its
// `refresh()`, so that one click never stores twice; false then, as nothing sure was saved.
template <typename Dialog, typename Page, typename Save>
bool submit_form(Dialog& dialog, Page* page, const Failure& failure, Save save)
{
    static_assert(std::is_convertible_v<Page*, QWidget*>, "the page is a widget");
    constexpr bool rereads = requires { page->refresh(); };
    const Failure shown = failure.critical_lead ? failure : Failure::operation(failure.title);
    while (dialog.exec() == QDialog::Accepted) {
        const auto form = dialog.data();
        switch (guarded_save(page, shown, rereads, [&] {
            const WriteInProgress busy;
            save(form);
        })) {
        case SaveOutcome::Saved:
            return true;
        case SaveOutcome::Unknown:
            if constexpr (rereads) {
                page->refresh();
            }
            return false;
        case SaveOutcome::NotSaved:
            break;
        }
    }
    return false;
}

// A statement's figure: a frame "card" with the caption over the amount in the given bold
// point size.
QFrame* amount_card(const QString& caption, const QString& amount, int point_size);

// The one save row of the input dialogs: `save_text` ("primary", the default button) and
// "Vazgeç" ("secondary", rejects). The save button accepts the dialog at once, or, with a
// `check`, only when the check says yes (the check shows its own message and leaves the dialog
// open otherwise).
//
// Enter: in a one-line field (line edit, number, date, list) Enter presses the save button,
// unless the dialog says otherwise for itself. Enter in a multi-line field is a new line, never
// a save. Enter never presses "Vazgeç" (it is never the default, even with the focus on it),
// and never a button that removes something: such a button of a dialog is made with
// setAutoDefault(false), so the focus on it does not make it the default either.
QDialogButtonBox* save_cancel_buttons(
    QDialog& dialog, const QString& save_text, std::function<bool()> check = {});

// The single "Kapat" button box, closing the dialog.
QDialogButtonBox* close_buttons(QDialog& dialog);

// A line-entry row: the fields where a line is typed before its add button. Enter (or the
// keypad's Enter) in one of them never reaches the dialog's default button, so it never saves
// the dialog and never presses a line's button: it presses `add`, as a click would (the typed
// line is added, or refused with the add button's own message); without `add` it does
// nothing. An open list or calendar of a field keeps its own Enter.
void line_entry_row(const QList<QWidget*>& fields, QAbstractButton* add = nullptr);

} // namespace erp::presentation
