#pragma once
// The orders listed now by the day their rating period ends, today and the
// 14 days after, with the threshold of automatic rating marked: the orders
// left of its line are rated at the next tick, the others that many days
// before their end. A hover over a day tells its figures.

#include <QWidget>
#include <vector>

#include "journal/rating_days.h"

namespace tesmira::ui {

class DueChart final : public QWidget {
    Q_OBJECT
public:
    explicit DueChart(QWidget* parent = nullptr);

    // `thresholds`: the days of automatic rating of the shops shown, once each.
    void setDue(const DueOrders& due, std::vector<int> thresholds, LocalTime now);
    const DueOrders& due() const { return due_; }
    QString figuresAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DueOrders due_{};
    std::vector<int> thresholds_;
    LocalTime now_{};
};

}  // namespace tesmira::ui
