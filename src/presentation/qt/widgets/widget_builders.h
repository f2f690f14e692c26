#pragma once

#include "presentation/qt/widgets/flow_layout.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace erp::presentation {

// A page's vertical layout: 12 px margins and `spacing` px between its rows (10; the job and
// payment pages use 12).
QVBoxLayout* page_layout(QWidget* page, int spacing = 10);

// The rows of a page header: the header row (object name "pageHeader") with the title label
// ("pageTitle") over the word-wrapped subtitle ("pageSubtitle"), a stretch, and at its right
// end the empty actions row that the page fills with its buttons (a FlowLayout: on a narrow
// page the buttons wrap onto further lines, right-aligned, in their order).
// A page with many buttons puts its action row under the titles (`Below`), so the subtitle
// keeps the whole width and the buttons a line of their own.
enum class HeaderActions { Beside, Below };
struct PageHeader {
    QHBoxLayout* header = nullptr;
    FlowLayout* actions = nullptr;
};
PageHeader page_header(
    const QString& title, const QString& subtitle, HeaderActions place = HeaderActions::Beside);

// Push buttons at least 38 px high, object name "primary" or "secondary"; a click calls `slot`.
QPushButton* primary_button(
    const QString& text, std::function<void()> slot = {}, QWidget* parent = nullptr);
QPushButton* normal_button(
    const QString& text, std::function<void()> slot = {}, QWidget* parent = nullptr);

// The `columns` of `table` share its spare width while all its columns fit, and fit their
// contents otherwise (the table then scrolls), so their texts are never cut (fit_columns).
void keep_stretch_columns(QTableView* table, std::vector<int> columns);

// A frame with the object name "card" and its vertical layout.
struct Card {
    QFrame* frame = nullptr;
    QVBoxLayout* layout = nullptr;
};
Card card_widget(QWidget* parent = nullptr);


} // namespace erp::presentation
