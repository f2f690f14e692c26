#pragma once

#include "presentation/qt/widgets/background_read.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace erp::testing {

namespace form_field_detail {

// The text a caption shows: a label's, or a check box's that switches its field on.
inline bool reads(const QWidget* caption, const QString& text)
{
    if (const auto* label = qobject_cast<const QLabel*>(caption)) {
        return label->text() == text;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(caption)) {
        return button->text() == text;
    }
    return false;
}

// In a row laid out as "caption, field, caption, field" (two fields on one form row), the
// widget after the caption that reads `text`.
inline QWidget* after_caption(QLayout* row, const QString& text)
{
    for (int index = 0; index + 1 < row->count(); ++index) {
        if (reads(row->itemAt(index)->widget(), text)) {
            return row->itemAt(index + 1)->widget();
        }
        if (QLayout* inner = row->itemAt(index)->layout()) {
            if (QWidget* found = after_caption(inner, text)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Where `text` captions a field inside `root`, that field, in this order: a form row's label
// (for a row whose field is a layout, such as a line edit with its "Seç" button, its first
// widget); a caption inside a form row's layout; a label whose buddy is the field; a caption in
// a grid with the field in the next column. `found` tells whether a caption was there at all.
inline QWidget* field_of(QWidget& root, const QString& text, bool& found)
{
    found = true;
    presentation::wait_for_reads(); // the page's fields as its reads left them
    const QList<QFormLayout*> forms = root.findChildren<QFormLayout*>();
    for (QFormLayout* form : forms) {
        for (int row = 0; row < form->rowCount(); ++row) {
            const QLayoutItem* label_item = form->itemAt(row, QFormLayout::LabelRole);
            if (!label_item || !reads(label_item->widget(), text)) {
                continue;
            }
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            QWidget* widget = field ? field->widget() : nullptr;
            if (!widget && field && field->layout() && field->layout()->count() > 0) {
                widget = field->layout()->itemAt(0)->widget();
            }
            return widget;
        }
    }
    for (QFormLayout* form : forms) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (field && field->layout()) {
                if (QWidget* widget = after_caption(field->layout(), text)) {
                    return widget;
                }
            }
        }
    }
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text() == text && label->buddy()) {
            return label->buddy();
        }
    }
    for (QGridLayout* grid : root.findChildren<QGridLayout*>()) {
        for (int index = 0; index < grid->count(); ++index) {
            if (!reads(grid->itemAt(index)->widget(), text)) {
                continue;
            }
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            QLayoutItem* next = grid->itemAtPosition(row, column + columns);
            if (next && next->widget()) {
                return next->widget();
            }
        }
    }
    found = false;
    return nullptr;
}

} // namespace form_field_detail

// The field of a form by the caption the user reads before it ("Kasa Kodu *", "Resmî Unvan:",
// "Öncelik:" of a row of two fields, "Vade tarihi kullan" of a check box that switches the
// field on), in any form layout inside `root`, else through a label's buddy or a grid's next
// column. Fails the test and gives nullptr when no caption reads `label` or its field is not a
// `T`.
template <typename T> T* form_field(QWidget& root, const QString& label)
{
    bool found = false;
    QWidget* widget = form_field_detail::field_of(root, label, found);
    if (!found) {
        ADD_FAILURE() << "no form row \"" << label.toStdString() << "\"";
        return nullptr;
    }
    T* typed = qobject_cast<T*>(widget);
    if (!typed) {
        ADD_FAILURE() << "the field of \"" << label.toStdString() << "\" is not a "
                      << T::staticMetaObject.className();
    }
    return typed;
}

template <typename T> T* form_field(QWidget& root, const char* label)
{
    return form_field<T>(root, QString::fromUtf8(label));
}

} // namespace erp::testing
