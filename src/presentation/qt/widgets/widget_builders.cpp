/*
 * Builds the standard parts of a page: its outer layout, header, buttons and cards. Named parts
 * get an object name, by which a style sheet or a child lookup can pick them out. page_header
 * returns layouts that belong to no widget yet; its labels gain a parent only when the caller adds
 * the header to a page's layout.
 */
#include "presentation/qt/widgets/widget_builders.h"

#include "presentation/qt/widgets/column_fit.h"
#include "presentation/qt/widgets/flow_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace erp::presentation {

namespace {

QPushButton* button(
    const QString& text, const QString& object_name, std::function<void()> slot, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(object_name);
    result->setMinimumHeight(38);
    // Calling an empty std::function throws, so a button made without a slot is left unconnected
    // and the caller can connect it later.
    if (slot) {
        // The lambda drops the checked flag that clicked carries, and the button as context ends
        // the connection when it is destroyed.
        QObject::connect(
            result, &QPushButton::clicked, result, [slot = std::move(slot)] { slot(); });
    }
    return result;
}

} // namespace

QVBoxLayout* page_layout(QWidget* page, int spacing)
{
    // Passing the page installs the layout on it, so the page must not have a layout already.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(spacing);
    return layout;
}

PageHeader page_header(const QString& title, const QString& subtitle, HeaderActions place)
{
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("pageHeader"));

    auto* titles = new QVBoxLayout;
    auto* title_label = new QLabel(title);
    title_label->setObjectName(QStringLiteral("pageTitle"));
    title_label->setTextFormat(Qt::PlainText);
    auto* subtitle_label = new QLabel(subtitle);
    subtitle_label->setObjectName(QStringLiteral("pageSubtitle"));
    subtitle_label->setTextFormat(Qt::PlainText);
    subtitle_label->setWordWrap(true);
    // A row of many buttons wraps them before it squeezes the subtitle into a narrow column.
    subtitle_label->setMinimumWidth(300);
    titles->addWidget(title_label);
    titles->addWidget(subtitle_label);

    // The titles take the spare width, so the subtitle wraps only when it must; the buttons
    // wrap onto further lines when the page is narrow.
    auto* actions = new FlowLayout;
    if (place == HeaderActions::Below) {
        // These 4 px come on top of the layout's own spacing between the subtitle and the buttons.
        titles->addSpacing(4);
        titles->addLayout(actions);
        header->addLayout(titles, 1);
        return PageHeader { header, actions };
    }
    header->addLayout(titles, 1);
    // This stretch has factor 0 against the titles' 1, so the spare width still goes to the
    // titles.
    header->addStretch();
    header->addLayout(actions);
    return PageHeader { header, actions };
}

QPushButton* primary_button(const QString& text, std::function<void()> slot, QWidget* parent)
{
    return button(text, QStringLiteral("primary"), std::move(slot), parent);
}

QPushButton* normal_button(const QString& text, std::function<void()> slot, QWidget* parent)
{
    return button(text, QStringLiteral("secondary"), std::move(slot), parent);
}

void keep_stretch_columns(QTableView* table, std::vector<int> columns)
{
    fit_columns(table, std::move(columns));
}

Card card_widget(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    // Installed on the frame, so widgets added to this layout become the frame's children and are
    // deleted with it.
    auto* layout = new QVBoxLayout(frame);
    return Card { frame, layout };
}

} // namespace erp::presentation
