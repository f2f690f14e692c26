/*
 * Answers dialog requests from in-memory queues and logs them, so code that would open a box runs
 * on without blocking. A request first goes through record, which appends to the log, and one that
 * needs a reply then draws it from the queue of its type through take. Tests fill the queues
 * beforehand and read the log back through calls(), on which the filtered and summarised views are
 * built.
 */
#include "support/scripted_dialog_service.h"

#include "presentation/qt/widgets/background_read.h"

namespace erp::presentation {

namespace {

// Uses up one answer per request, so with {true} queued the first question gets true and the
// second the fallback. The value is copied before pop_front destroys the element.
template <typename T> T take(std::deque<T>& queue, const T& fallback)
{
    T value = queue.empty() ? fallback : queue.front();
    if (!queue.empty()) {
        queue.pop_front();
    }
    return value;
}

} // namespace

// previous_ is declared after the queues and the log, so those are already constructed when this
// object becomes the installed service.
ScriptedDialogService::ScriptedDialogService()
    : previous_(install_dialog_service(this))
{
}

ScriptedDialogService::~ScriptedDialogService()
{
    // Restores the service found at construction, whatever is installed now, so nested instances
    // must be destroyed in reverse order of creation.
    install_dialog_service(previous_);
}

const std::vector<ScriptedDialogService::Call>& ScriptedDialogService::calls() const
{
    wait_for_reads();
    // This refers to the live log: a later request may reallocate it, so callers should not hold
    // on to elements across one.
    return calls_;
}

std::vector<ScriptedDialogService::Call> ScriptedDialogService::calls_of(const QString& kind) const
{
    std::vector<Call> found;
    for (const Call& call : calls()) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

QStringList ScriptedDialogService::summaries() const
{
    QStringList texts;
    for (const Call& call : calls()) {
        texts.append(call.kind + "|" + call.title + "|" + call.text);
    }
    return texts;
}

QStringList ScriptedDialogService::take_summaries()
{
    // Must come before the clear: it waits for the reads through calls(), so a failure reported
    // late is returned here and not lost. clear() does not wait.
    QStringList texts = summaries();
    calls_.clear();
    return texts;
}

void ScriptedDialogService::record(const QString& kind, QWidget* parent, const QString& title,
    const QString& text, const QStringList& items, const QString& detail)
{
    calls_.push_back(Call { kind, title, text, items, detail, parent });
}

void ScriptedDialogService::information(QWidget* parent, const QString& title, const QString& text)
{
    record(QStringLiteral("information"), parent, title, text);
}

void ScriptedDialogService::warning(QWidget* parent, const QString& title, const QString& text)
{
    record(QStringLiteral("warning"), parent, title, text);
}

void ScriptedDialogService::critical(QWidget* parent, const QString& title, const QString& text)
{
    record(QStringLiteral("critical"), parent, title, text);
}

bool ScriptedDialogService::question(QWidget* parent, const QString& title, const QString& text)
{
    record(QStringLiteral("question"), parent, title, text);
    // question and confirm share this queue, so answers must be queued in the order both kinds
    // appear.
    return take(answers, false);
}

bool ScriptedDialogService::confirm(QWidget* parent, const Confirmation& confirmation)
{
    record(QStringLiteral("confirm"), parent, confirmation.title, confirmation.text,
        { confirmation.accept_text, confirmation.reject_text }, confirmation.informative_text);
    return take(answers, false);
}

std::optional<int> ScriptedDialogService::choose_item(
    QWidget* parent, const QString& title, const QString& label, const QStringList& items,
    int current)
{
    record(QStringLiteral("choose_item"), parent, title, label, items, QString::number(current));
    // A queued nullopt scripts a cancel between real choices; an empty queue gives the same
    // result.
    return take(choices, std::optional<int>());
}

std::optional<QString> ScriptedDialogService::get_text(
    QWidget* parent, const QString& title, const QString& label, const QString& text)
{
    record(QStringLiteral("get_text"), parent, title, label, {}, text);
    return take(texts, std::optional<QString>());
}

QString ScriptedDialogService::next_file()
{
    return take(files, QString());
}

QString ScriptedDialogService::open_file(
    QWidget* parent, const QString& caption, const QString& directory, const QString&)
{
    record(QStringLiteral("open_file"), parent, caption, {}, {}, directory);
    return next_file();
}

QString ScriptedDialogService::save_file(
    QWidget* parent, const QString& caption, const QString& directory, const QString&)
{
    record(QStringLiteral("save_file"), parent, caption, {}, {}, directory);
    return next_file();
}

} // namespace erp::presentation
