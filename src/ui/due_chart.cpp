/*
 * Draws one bar per shown day from `due_.days`, the count of orders whose rating period ends that
 * day, inside the shared chart frame, then a dashed line and a label for each positive threshold.
 * setDue replaces all three inputs and asks for a repaint, and paintEvent reads only that stored
 * state. Mouse moves go through figuresAt, which maps the pointer to a bar index and builds the
 * hover text handed to chart::showFigures.
 */
#include "ui/due_chart.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/chart_frame.h"

namespace tesmira::ui {
namespace {

constexpr std::int64_t secondsPerDay = 86400;

}  // namespace

DueChart::DueChart(QWidget* parent) : QWidget(parent) {
    // Tracking lets mouseMoveEvent arrive with no button held, so hovering alone updates the
    // figures.
    setMouseTracking(true);
    setMinimumHeight(180);
}

void DueChart::setDue(const DueOrders& due, std::vector<int> thresholds, LocalTime now) {
    due_ = due;
    thresholds_ = std::move(thresholds);
    now_ = now;
    update();
}

QString DueChart::figuresAt(QPoint at) const {
    // A negative index means no bar under x. The pointer also counts in a strip 28 px above and 26
    // px below the plot, not only inside it.
    const int index = chart::barAt(chart::plotArea(size()), dueDaysShown, at.x());
    if (index < 0 || !chart::plotArea(size()).adjusted(0, -28, 0, 26).contains(at))
        return {};
    const DueDay& day = due_.days[index];
    QString figures =
        QStringLiteral("%1 到期：%2 个订单").arg(chart::dayText(day.day)).arg(day.orders);
    // With one threshold, the day automatic rating takes them: that many
    // days before their end, or at the next tick for those already under it.
    if (day.orders > 0 && thresholds_.size() == 1 && thresholds_.front() > 0) {
        // A day D with threshold 3 gives rated = D minus 3 days. An order due in 2 days then has
        // rated = yesterday, which is at or before today's midnight, so it reads as rated at the
        // next tick.
        const LocalTime rated{day.day.secondsSinceEpoch - thresholds_.front() * secondsPerDay};
        figures += rated <= startOfDay(now_)
                       ? QStringLiteral("，下次自动评价时评价")
                       : QStringLiteral("，约 %1 自动评价").arg(chart::dayText(rated));
    }
    return figures;
}

void DueChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    int most = 0;
    for (const DueDay& day : due_.days)
        most = std::max(most, day.orders);
    // The scale top comes from the largest day count, so the tallest bar fits under it.
    const int top = chart::scaleTop(most);
    chart::drawFrame(
        painter, size(), QStringLiteral("未评价订单的到期日（未来 15 天）"), top,
        [this](int index) { return chart::dayText(due_.days[index].day); }, dueDaysShown, 2);
    const QRect plot = chart::plotArea(size());
    for (int index = 0; index < dueDaysShown; ++index) {
        // Days with no orders draw no bar, not even a zero-height one.
        if (due_.days[index].orders > 0)
            painter.fillRect(
                chart::barRect(plot, index, dueDaysShown, 0, due_.days[index].orders, top),
                chart::dueColour);
    }
    // Each threshold where it stands now: the end of a period that far ahead.
    const double slot = static_cast<double>(plot.width()) / dueDaysShown;
    // The part of today already past, as a fraction of a day: 18:00 gives 0.75. Threshold 3 then
    // lands at 3.75 slots from the left, inside the bar of the third day after today.
    const double sinceMidnight =
        static_cast<double>(now_.secondsSinceEpoch - startOfDay(now_).secondsSinceEpoch) /
        secondsPerDay;
    QPen dashed(chart::thresholdColour, 1.5, Qt::DashLine);
    int labelRow = 0;
    for (const int threshold : thresholds_) {
        if (threshold <= 0)
            continue;
        const double x = plot.left() + slot * (sinceMidnight + threshold);
        // Thresholds that reach past the last day shown draw nothing and take no label row.
        if (x > plot.right())
            continue;
        painter.setPen(dashed);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(chart::thresholdColour);
        // Only drawn lines advance labelRow, so their labels stack 16 px apart, starting 14 px
        // below the top of the plot.
        painter.drawText(QPointF(x + 4, plot.top() + 14 + 16 * labelRow++),
                         QStringLiteral("自动评价：剩余不足 %1 天").arg(threshold));
    }
}

void DueChart::mouseMoveEvent(QMouseEvent* event) {
    // The global position places the figures on screen, and the local one picks the bar. Outside
    // the bars the text is empty.
    chart::showFigures(*this, event->globalPosition().toPoint(),
                       figuresAt(event->position().toPoint()));
}

}  // namespace tesmira::ui
