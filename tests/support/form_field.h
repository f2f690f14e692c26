#pragma once

#include "presentation/qt/widgets/background_read.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace erp::testing {

// The field of a form row by the row's label as the user reads it ("Kasa Kodu *",
// "Resmî Unvan:"), in any form layout inside `root`; for a row whose field is a layout
// (a line edit with its "Seç" button), its first widget. Fails the test and gives nullptr
// when no row has that label or its field is not a `T`.
template <typename T> T* form_field(QWidget& root, const QString& label)
{
    presentation::wait_for_reads(); // the page's fields as its reads left them
    for (QFormLayout* form : root.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            const QLayoutItem* label_item = form->itemAt(row, QFormLayout::LabelRole);
            const auto* text = label_item ? qobject_cast<QLabel*>(label_item->widget()) : nullptr;
            if (!text || text->text() != label) {
                continue;
            }
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            QWidget* widget = field ? field->widget() : nullptr;
            if (!widget && field && field->layout() && field->layout()->count() > 0) {
                widget = field->layout()->itemAt(0)->widget();
            }
            T* typed = qobject_cast<T*>(widget);
            if (!typed) {
                ADD_FAILURE() << "the field of \"" << label.toStdString() << "\" is not a "
                              << T::staticMetaObject.className();
            }
            return typed;
        }
    }
    ADD_FAILURE() << "no form row \"" << label.toStdString() << "\"";
    return nullptr;
}

template <typename T> T* form_field(QWidget& root, const char* label)
{
    return form_field<T>(root, QString::fromUtf8(label));
}

} // namespace erp::testing
