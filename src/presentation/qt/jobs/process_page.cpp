/*
 * Builds a static page from a table compiled into the program: a header, an introduction card and
 * a grid with one card per workflow. The constructor does all the work once, and workflow_card()
 * turns a table row into a card. No signal is connected and no state is kept, so changing what the
 * page says means changing the texts here.
 */
#include "presentation/qt/jobs/process_page.h"

#include "presentation/qt/widgets/widget_builders.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <array>

namespace erp::presentation {

namespace {

// Holds bare pointers to string literals, which lets the whole table be constexpr. The texts are
// UTF-8 and must go through QString::fromUtf8 before display, or the Turkish letters would be at
// risk.
struct Workflow {
    const char* name;
    const char* description;
    std::array<const char*, 7> steps; // nullptr after the last step
    const char* criterion;
};

constexpr std::array<Workflow, 3> kWorkflows { {
    { "Yeni müşteri işi", "Doğrudan veya tekliften başlayan çalışmalar",
        { "Müşteri", "Hızlı İş / Teklif", "Onay", "İş planı", "Teslim", "Tahsilat", "Kapanış" },
        "Başarı ölçütü: Sorumlu, teslim tarihi ve ödeme durumu belli olmalı." },
    { "Aylık hizmet", "Sosyal medya, bakım ve benzeri tekrarlanan işler",
        { "Sözleşme", "Dönem oluştur", "Aylık görev", "Teslim", "Tahsilat", "Yeni dönem", nullptr },
        "Başarı ölçütü: Yeni ay başladığında dönem ve beklenen tahsilat unutulmamalı." },
    { "Dış tedarik / masraf", "Matbaa, baskı, montaj ve işe bağlı dış giderler",
        { "İşe bağla", "Tedarikçi", "Ödeme planı", "Ödeme", "Maliyet", "Net kazanç", nullptr },
        "Başarı ölçütü: Satış bedeli, maliyet ve kalan kazanç aynı ekranda izlenebilmeli." },
} };

// Makes a wrapping label that shows its text literally, never as markup. The object name gives
// style sheets something to select by; an empty one leaves the label unnamed.
QLabel* label(const QString& text, const QString& object_name, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(true);
    if (!object_name.isEmpty()) {
        result->setObjectName(object_name);
    }
    return result;
}

// Stacks name, description, step line and criterion in that order and returns the frame, which the
// caller still has to place in a layout.
QFrame* workflow_card(const Workflow& workflow, QWidget* parent)
{
    const Card card = card_widget(parent);
    card.layout->addWidget(
        label(QString::fromUtf8(workflow.name), QStringLiteral("cardTitle"), card.frame));
    card.layout->addWidget(
        label(QString::fromUtf8(workflow.description), QStringLiteral("cardSubtitle"), card.frame));
    // The line wraps only after an arrow: the blanks inside a step and before its arrow do
    // not break, so a step is never split over two lines.
    const QString nbsp(QChar::Nbsp);
    QStringList steps;
    // Walks the whole array and skips nulls instead of looking for an end mark, because a workflow
    // with seven steps fills the array and has none.
    for (const char* step : workflow.steps) {
        if (step) {
            steps.append(QString::fromUtf8(step).replace(QLatin1Char(' '), nbsp));
        }
    }
    // The two ordinary blanks after the arrow are where a line may wrap. Writing a non-breaking
    // blank as "_", the first two steps of the last workflow join as "İşe_bağla__→  Tedarikçi".
    QLabel* flow = label(steps.join(nbsp + nbsp + QStringLiteral("→  ")),
        QStringLiteral("processFlow"), card.frame);
    flow->setAlignment(Qt::AlignCenter);
    card.layout->addWidget(flow);
    card.layout->addWidget(label(QString::fromUtf8(workflow.criterion), {}, card.frame));
    return card.frame;
}

} // namespace

ProcessPage::ProcessPage(QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* layout = page_layout(this);
    layout->addLayout(page_header(QStringLiteral("Süreçler ve Standartlar"),
        QStringLiteral("İşlerin kişilere bağlı kalmadan aynı sırayla, ölçülebilir ve takip "
                       "edilebilir yürütülmesi."))
                          .header);

    const Card intro = card_widget(this);
    intro.layout->addWidget(label(QStringLiteral("Bu ekran ne işe yarar?"), {}, intro.frame));
    intro.layout->addWidget(label(QStringLiteral("Her işte aynı temel yolu kullanırız: işi "
                                                 "tanımla, sorumluyu belirle, tarihi koy, sonucu "
                                                 "ölç ve ödeme durumunu kapat."),
        {}, intro.frame));
    layout->addWidget(intro.frame);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    // Fills two columns row by row: cards 0 and 1 land in row 0, card 2 in row 1 on the left, with
    // the cell beside it empty. A further table row would take that cell without any change here.
    for (int index = 0; index < static_cast<int>(kWorkflows.size()); ++index) {
        grid->addWidget(
            workflow_card(kWorkflows[static_cast<std::size_t>(index)], this), index / 2, index % 2);
    }
    // Equal stretch makes both columns share the width evenly, whatever the length of their texts.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    // Takes up the spare height at the bottom, so the cards stay together at the top of a tall
    // window.
    layout->addStretch(1);
}

} // namespace erp::presentation
