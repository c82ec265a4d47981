#pragma once
// The ratings of the last 30 days, a bar a day: good, bad and failed
// attempts stacked. A hover over a day tells its figures.

#include <QWidget>
#include <array>

#include "journal/rating_days.h"

namespace tesmira::ui {

class RatingsChart final : public QWidget {
    Q_OBJECT
public:
    explicit RatingsChart(QWidget* parent = nullptr);

    void setDays(const std::array<RatingDay, ratingDaysShown>& days);
    const std::array<RatingDay, ratingDaysShown>& days() const { return days_; }
    // What a hover at `at` tells: the day and its figures; empty off the bars.
    QString figuresAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::array<RatingDay, ratingDaysShown> days_{};
};

}  // namespace tesmira::ui
