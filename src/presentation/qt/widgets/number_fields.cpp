/*
 * Builds the kit's number fields as NumberBox objects behind plain QDoubleSpinBox pointers. The
 * factories go through number_spin_box(), and narrow_number_box() later finds the NumberBox again
 * by a cast and hands it a sample text, by which its size hints shrink.
 */
#include "presentation/qt/widgets/number_fields.h"

#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <algorithm>
#include <utility>

namespace erp::presentation {

namespace {

// Qt measures the longer of the range's ends; with a sample the field gives back what they
// need beyond it.
class NumberBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    void set_sample(QString sample)
    {
        sample_ = std::move(sample);
        // Layouts go on using the old hint until they are told that it changed.
        updateGeometry();
    }

    QSize sizeHint() const override { return narrowed(QDoubleSpinBox::sizeHint()); }
    QSize minimumSizeHint() const override { return narrowed(QDoubleSpinBox::minimumSizeHint()); }

private:
    QSize narrowed(QSize size) const
    {
        if (sample_.isEmpty()) {
            return size;
        }
        const QFontMetrics metrics = fontMetrics();
        const int widest = std::max(metrics.horizontalAdvance(textFromValue(minimum())),
            metrics.horizontalAdvance(textFromValue(maximum())));
        // With a widest end of 120 pixels and a sample of 50 the hint loses 70; a sample wider
        // than both ends takes nothing off and adds nothing.
        size.rwidth() -= std::max(0, widest - metrics.horizontalAdvance(sample_));
        return size;
    }

    QString sample_;
};

} // namespace

QDoubleSpinBox* number_spin_box(QWidget* parent)
{
    return new NumberBox(parent);
}

QDoubleSpinBox* grouped_spin_box(
    int decimals, double minimum, double maximum, double start, QWidget* parent)
{
    QDoubleSpinBox* box = number_spin_box(parent);
    // The order matters: Qt rounds the range and the value to the decimals in force, and clamps
    // the value to the range in force.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    box->setGroupSeparatorShown(true);
    box->setValue(start);
    return box;
}

QDoubleSpinBox* unit_price_spin_box(double minimum, double maximum, double start, QWidget* parent)
{
    return grouped_spin_box(4, minimum, maximum, start, parent);
}

void narrow_number_box(QDoubleSpinBox& box, const QString& sample)
{
    box.setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The room the design keeps for the step buttons goes too.
    box.setStyleSheet(QStringLiteral("padding-right: 8px;"));
    // For a spin box that number_spin_box() did not make, the sample has no effect.
    if (auto* sized = dynamic_cast<NumberBox*>(&box)) {
        sized->set_sample(sample);
    }
}

} // namespace erp::presentation
