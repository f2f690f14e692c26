#pragma once

#include <QWidget>
#include <vector>

class QGridLayout;

namespace erp::presentation {

// Figure cards side by side, sharing the width equally. When the row is too narrow for all of
// them at their natural width, they go two to a line (then one to a line), so no figure is
// ever cut; the row can therefore be as narrow as its widest card.
class CardRow : public QWidget {
public:
    explicit CardRow(QWidget* parent = nullptr);

    void add(QWidget* card);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A card whose figure changed asks for a new layout: the line may hold fewer cards now.
    bool event(QEvent* event) override;

private:
    // The cards to a line that fit `width`: all, two or one.
    int columns_for(int width) const;
    void arrange(int columns);

    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> cards_;
    int columns_ = 0;
};

} // namespace erp::presentation
