/*
 * Lists the archived documents and lets the user open, add or delete one. The table's selection
 * drives the header actions, and opening a row takes the same path as the open action. Reads run
 * in the background and replace the list's records, so a method that shows a box or calls out
 * first copies what it needs from the selected record. Adding and deleting change nothing in the
 * table themselves; they read the list again after success.
 */
#include "presentation/qt/documents/documents_page.h"

#include "presentation/qt/dialogs.h"
#include "presentation/qt/documents/document_dialog.h"
#include "presentation/qt/documents/runnable_file.h"
#include "presentation/qt/widgets/background_read.h"
#include "presentation/qt/widgets/desktop_open.h"
#include "presentation/qt/widgets/failure_guard.h"
#include "presentation/qt/widgets/form_dialog.h"
#include "presentation/qt/widgets/formatters.h"
#include "presentation/qt/widgets/page_actions.h"
#include "presentation/qt/widgets/record_list.h"
#include "presentation/qt/widgets/widget_builders.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <utility>

namespace erp::presentation {

using application::backoffice::document_base_name;

namespace {

const QString kTitle = QStringLiteral("Belgeler");

using Document = DocumentsPage::DocumentSummary;

} // namespace

QString DocumentsPage::size_text(qint64 bytes)
{
    constexpr std::array<const char*, 4> units { "B", "KB", "MB", "GB" };
    auto value = static_cast<double>(bytes);
    // The loop has no condition because the last unit always ends it. 1536 bytes become "1.5 KB",
    // 1023 stay "1023.0 B", and 2 TB are shown as "2048.0 GB".
    for (std::size_t unit = 0;; ++unit) {
        if (value < 1024 || unit + 1 == units.size()) {
            return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
        }
        value /= 1024;
    }
}

QString DocumentsPage::download_path(const DocumentSummary& document)
{
    QString name = document_base_name(document.original_name);
    // Without a usable name the id stands in, as the path would otherwise be the folder itself.
    if (name.isEmpty()) {
        name = document.id.toString(QUuid::WithoutBraces);
    }
    return QDir(QDir::temp().filePath(QStringLiteral("VelkordinERP"))).filePath(name);
}

DocumentsPage::DocumentsPage(Callables callables, QWidget* parent)
    : QWidget(parent)
    , callables_(std::move(callables))
{
    QVBoxLayout* layout = page_layout(this);

    const PageHeader header = page_header(QStringLiteral("Belgeler ve Dosya Arşivi"),
        QStringLiteral("Sözleşme, fatura, personel ve diğer dosyaları güvenli arşivde saklayın."));
    // The actions are added before list_ exists. That works because their handlers reach it
    // through the page, and only when the user triggers them.
    actions_ = new PageActions<Document>(this);
    actions_->add(header.actions,
        { .text = QStringLiteral("Dosyayı Aç"),
            .run =
                [this] {
                    if (const Document* document = list_->selected()) {
                        open_document(*document);
                    }
                },
            .enabled = any_selected<Document> });
    actions_->add(header.actions,
        { .text = QStringLiteral("Sil"),
            .run = [this] { delete_document(); },
            .enabled = any_selected<Document> });
    actions_->add(header.actions,
        { .text = QStringLiteral("+ Belge Ekle"),
            .run = [this] { add_document(); },
            .primary = true });
    layout->addLayout(header.header);

    list_ = new RecordList<Document>(
        {
            { QStringLiteral("Tarih"),
                [](const Document& d) {
                    return date_time_text(d.created_at);
                } },
            { QStringLiteral("Dosya Adı"), [](const Document& d) { return d.original_name; } },
            { QStringLiteral("Tür"),
                [](const Document& d) { return d.document_type.value_or(QString()); } },
            { QStringLiteral("Boyut"), [](const Document& d) { return size_text(d.size_bytes); },
                true },
            { QStringLiteral("MIME"), [](const Document& d) { return d.mime_type; } },
            { QStringLiteral("Açıklama"),
                [](const Document& d) { return d.description.value_or(QString()); } },
        },
        1, this);
    layout->addWidget(list_->table(), 1);

    auto* footer = new QLabel(QStringLiteral("0 belge"), this);
    footer->setTextFormat(Qt::PlainText);
    layout->addWidget(footer);
    // Counts the rows the table currently shows, not the total passed as the second argument.
    list_->set_footer(footer, [](const std::vector<const Document*>& shown, std::size_t) {
        return QStringLiteral("%1 belge").arg(shown.size());
    });
    list_->on_selection([this](const Document* document) { actions_->update(document); });
    list_->on_open([this](const Document& document) { open_document(document); });

    reader_ = new BackgroundRead(this, Failure::operation(kTitle));
    // The first read waits for the event loop, so the page is fully built by then.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void DocumentsPage::refresh()
{
    // The work holds a copy of the callable and does not touch the page; filling the list is left
    // to the second function.
    reader_->run([list = callables_.list_documents] { return list(); },
        [this](auto documents) { list_->fill(std::move(documents)); });
}

void DocumentsPage::add_document()
{
    DocumentDialog dialog(this);
    if (submit_form(dialog, this, Failure::operation(kTitle),
            [this](const AddDocumentCommand& command) { callables_.add_document(command); })) {
        // Started before the message, so the list need not wait until the user closes the box.
        refresh();
        dialogs().information(this, kTitle, QStringLiteral("Dosya arşivlendi."));
    }
}

void DocumentsPage::open_document(const DocumentSummary& document)
{
    const DocumentSummary chosen = document; // a refresh may replace the list's records
    // Covers the download as well as the opening, so a failure in either is reported under the
    // page's title.
    guarded(this, Failure::operation(kTitle), [&] {
        QString file = chosen.storage_path;
        // With the callable the document is first written to the temporary path and that copy is
        // opened; the stored path is then not used.
        if (callables_.download_document) {
            file = callables_.download_document(chosen.id, download_path(chosen));
        }
        const QFileInfo info(file);
        if (!info.exists()) {
            dialogs().warning(
                this, kTitle, QStringLiteral("Arşiv dosyası disk üzerinde bulunamadı."));
            // Leaves only the guarded function; the missing file has been reported and is not
            // treated as a failure again.
            return;
        }
        // The default program of a program, script or shortcut runs it: the user says so first.
        if (may_run_as_program(info.absoluteFilePath())
            && !dialogs().question(this, kTitle,
                QStringLiteral("\"%1\" bir program veya komut dosyası olarak çalışabilir. "
                               "Yine de açılsın mı?")
                    .arg(info.fileName()))) {
            return;
        }
        // The same absolute path that was tested above is opened, so the question and the opening
        // concern one file.
        open_in_desktop(this, kTitle, info.absoluteFilePath());
    });
}

void DocumentsPage::delete_document()
{
    const DocumentSummary* document = list_->selected();
    if (!document) {
        return;
    }
    // Taken before the question, because a read that finishes while the box is open can replace
    // the records and leave `document` dangling.
    const QUuid id = document->id;
    if (!dialogs().question(this, kTitle, QStringLiteral("Belge arşivden silinsin mi?"))) {
        return;
    }
    // After a failed deletion the list stays as it was, with the document still in it.
    if (guarded(this, Failure::operation(kTitle), [&] { callables_.delete_document(id); })) {
        refresh();
    }
}

} // namespace erp::presentation
