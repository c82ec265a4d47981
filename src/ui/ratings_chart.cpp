/*
 * Draws thirty stacked day bars of good, bad and failed ratings on a white widget, and answers
 * hovers with one day's figures. setDays copies the days and asks for a repaint. paintEvent scales
 * every bar to the busiest day's total, draws the shared chart frame, the bars and a legend.
 * mouseMoveEvent hands the text that figuresAt finds under the pointer to chart::showFigures. Both
 * paint and hover take the plot area from chart::plotArea on each call, so they agree on where
 * each bar lies.
 */
#include "ui/ratings_chart.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/chart_frame.h"

namespace tesmira::ui {
RatingsChart::RatingsChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumHeight(180);
}

void RatingsChart::setDays(const std::array<RatingDay, ratingDaysShown>& days) {
    days_ = days;
    update();
}

QString RatingsChart::figuresAt(QPoint at) const {
    const int index = chart::barAt(chart::plotArea(size()), ratingDaysShown, at.x());
    // The hover band reaches 28 pixels above and 26 below the plot area, so a point just outside
    // it still counts; anywhere else the text is empty.
    if (index < 0 || !chart::plotArea(size()).adjusted(0, -28, 0, 26).contains(at))
        return {};
    const RatingDay& day = days_[index];
    return QStringLiteral("%1：好评 %2，差评 %3，失败 %4")
        .arg(chart::dayText(day.day))
        .arg(day.goodConfirmed)
        .arg(day.badConfirmed)
        .arg(day.failed);
}

void RatingsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    int most = 0;
    for (const RatingDay& day : days_)
        most = std::max(most, day.goodConfirmed + day.badConfirmed + day.failed);
    const int top = chart::scaleTop(most);
    chart::drawFrame(
        painter, size(), QStringLiteral("近 30 天的评价"), top,
        [this](int index) { return chart::dayText(days_[index].day); }, ratingDaysShown, 5);
    const QRect plot = chart::plotArea(size());
    for (int index = 0; index < ratingDaysShown; ++index) {
        const RatingDay& day = days_[index];
        double from = 0;
        for (const auto& [count, colour] : {std::pair{day.goodConfirmed, chart::goodColour},
                                            {day.badConfirmed, chart::badColour},
                                            {day.failed, chart::failedColour}}) {
            // A zero count draws nothing, and from grows only by counts drawn, so segments stack
            // without gaps: good 3 and bad 1 fill 0 to 3, then 3 to 4.
            if (count == 0)
                continue;
            painter.fillRect(chart::barRect(plot, index, ratingDaysShown, from, from + count, top),
                             colour);
            from += count;
        }
    }
    // The legend, top left.
    int x = plot.left() + 6;
    for (const auto& [name, colour] : {std::pair{QStringLiteral("好评"), chart::goodColour},
                                       {QStringLiteral("差评"), chart::badColour},
                                       {QStringLiteral("失败"), chart::failedColour}}) {
        painter.fillRect(QRect(x, plot.top() + 4, 10, 10), colour);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 14, plot.top() + 14), name);
        x += 24 + painter.fontMetrics().horizontalAdvance(name);
    }
}

void RatingsChart::mouseMoveEvent(QMouseEvent* event) {
    chart::showFigures(*this, event->globalPosition().toPoint(),
                       figuresAt(event->position().toPoint()));
}

}  // namespace tesmira::ui
