#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace erp::presentation {

enum class MessageIcon { Information, Warning, Critical, Question };

// A box with two buttons of the caller's wording: the accept button and the reject button
// (Escape and closing the box count as the reject button).
struct Confirmation {
    MessageIcon icon = MessageIcon::Question;
    QString title;
    QString text;
    QString informative_text; // shown under the text when not empty
    QString accept_text;
    QString reject_text;
    // Enter presses the reject button, for a box whose accept button removes or deactivates.
    bool reject_is_default = false;
};

// The one way the shell and every page ask the user through a ready-made dialog: message boxes,
// confirmations, simple choices and file choosers. Tests install a scripted service so that no
// box ever blocks. Every text is shown as plain text, never as markup.
class DialogService {
public:
    virtual ~DialogService() = default;

    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void critical(QWidget* parent, const QString& title, const QString& text) = 0;
    // A Yes/No question; true only for Yes. No is the default button, so Enter never says yes
    // to a removal.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // True when the accept button was chosen.
    virtual bool confirm(QWidget* parent, const Confirmation& confirmation) = 0;
    // A non-editable choice among `items`, `current` preselected; the chosen position, or
    // nothing when cancelled.
    virtual std::optional<int> choose_item(QWidget* parent, const QString& title,
        const QString& label, const QStringList& items, int current = 0)
        = 0;
    // A one-line text, prefilled with `text`; nothing when cancelled.
    virtual std::optional<QString> get_text(
        QWidget* parent, const QString& title, const QString& label, const QString& text = {})
        = 0;
    // A one-line text typed with hidden input (a password); nothing when cancelled. By default
    // the service's get_text, so a scripted service answers it from its texts.
    virtual std::optional<QString> get_hidden_text(
        QWidget* parent, const QString& title, const QString& label)
    {
        return get_text(parent, title, label);
    }
    // A file to open or to save under; the empty text when cancelled.
    virtual QString open_file(QWidget* parent, const QString& caption,
        const QString& directory = {}, const QString& filter = {})
        = 0;
    virtual QString save_file(QWidget* parent, const QString& caption,
        const QString& directory = {}, const QString& filter = {})
        = 0;
};

// The service in use: the installed one, else the Qt one.
DialogService& dialogs();

// Installs `service` (not owned) for the rest of the run, nullptr restoring the Qt one; returns
// the service installed before, nullptr when that was the Qt one.
DialogService* install_dialog_service(DialogService* service);

} // namespace erp::presentation
