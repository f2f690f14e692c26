#pragma once

#include <QWidget>
#include <vector>

class QGridLayout;

namespace erp::presentation {

// Figure cards in rows of equal columns, at most `columns` a row: on a narrow page fewer
// columns and more rows, so that no card is squeezed below its own width and cuts its figure.
class CardGrid : public QWidget {
public:
    explicit CardGrid(int columns, QWidget* parent = nullptr, int spacing = 10);

    // Adds the card after the last one (taking ownership).
    void add(QWidget* card);
    // Arranges the cards again for their current texts (after a refill).
    void refit();
    int columns_shown() const { return shown_columns_; }

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columns_for(int width) const;
    int widest_card() const;
    void arrange(int columns);

    int max_columns_;
    int spacing_;
    int shown_columns_ = 0;
    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> cards_;
};

} // namespace erp::presentation
