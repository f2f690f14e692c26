#pragma once

#include "presentation/qt/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace erp::presentation {

// A dialog service for tests: records every request and answers from queues, never blocking.
// It installs itself while it exists and puts the previous service back when it goes.
// An empty queue answers as a user who cancels: No, the reject button, nothing, no file.
class ScriptedDialogService final : public DialogService {
public:
    struct Call {
        QString kind; // "information", "warning", "critical", "question", "confirm",
                      // "choose_item", "get_text", "open_file" or "save_file"
        QString title; // the title, or the caption of open_file and save_file
        QString text; // the text or the label
        QStringList items; // the choices of choose_item; accept and reject texts of confirm
        QString detail; // informative text, prefilled text, proposed directory / file, or the
                    // preselected position of choose_item
        QWidget* parent = nullptr;
    };

    ScriptedDialogService();
    ~ScriptedDialogService() override;
    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    std::deque<bool> answers; // question and confirm
    std::deque<std::optional<int>> choices; // choose_item
    std::deque<std::optional<QString>> texts; // get_text
    std::deque<QString> files; // open_file and save_file

    // Every accessor first waits for the page's background reads, whose failures it may show.
    const std::vector<Call>& calls() const;
    // The calls of one kind, in order.
    std::vector<Call> calls_of(const QString& kind) const;
    void clear() { calls_.clear(); }
    // "kind|title|text" of each call, in order.
    QStringList summaries() const;
    // The same, and the calls forgotten: what was shown since the last look.
    QStringList take_summaries();

    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const Confirmation& confirmation) override;
    std::optional<int> choose_item(QWidget* parent, const QString& title, const QString& label,
        const QStringList& items, int current = 0) override;
    std::optional<QString> get_text(QWidget* parent, const QString& title, const QString& label,
        const QString& text = {}) override;
    QString open_file(QWidget* parent, const QString& caption, const QString& directory = {},
        const QString& filter = {}) override;
    QString save_file(QWidget* parent, const QString& caption, const QString& directory = {},
        const QString& filter = {}) override;

private:
    void record(const QString& kind, QWidget* parent, const QString& title, const QString& text,
        const QStringList& items = {}, const QString& detail = {});
    QString next_file();

    std::vector<Call> calls_;
    DialogService* previous_ = nullptr;
};

} // namespace erp::presentation
