/*
 * Geometry and drawing helpers for the history's bar charts. plotArea fixes the margins and
 * scaleTop picks the count at the top of the axis. drawFrame draws everything but the bars.
 * barRect and barAt map bar indices to pixels and back over one plot rectangle, so a chart must
 * give both the same plot and count to make a hover match the bar drawn.
 */
#include "ui/chart_frame.h"

#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace tesmira::ui::chart {

QRect plotArea(QSize size) {
    // For a 400×300 widget the plot runs from (40,28) to (384,274).
    return QRect(QPoint(40, 28), QPoint(size.width() - 16, size.height() - 26));
}

// For most = 7 the loop tries 1, 2 and 5, then 10, which it returns; 120 gives 200; 0 gives 1.
int scaleTop(int most) {
    // 1, 2, 5 times a power of ten: ticks at a quarter of it stay whole for
    // anything but the smallest scales.
    int step = 1;
    while (true) {
        for (const int factor : {1, 2, 5})
            if (step * factor >= most)
                return std::max(1, step * factor);
        step *= 10;
    }
}

void drawFrame(QPainter& painter, QSize size, const QString& title, int top,
               const std::function<QString(int)>& dayLabel, int count, int labelEvery) {
    const QRect plot = plotArea(size);
    painter.setPen(Qt::black);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.drawText(QRect(0, 4, size.width(), 20), Qt::AlignHCenter | Qt::AlignVCenter, title);
    painter.restore();
    painter.setPen(QColor(200, 200, 200));
    for (int tick = 0; tick <= 4; ++tick) {
        // With integer division the four grid steps can differ by a pixel; the labels below use
        // the same formula, so they stay on their lines.
        const int y = plot.bottom() - plot.height() * tick / 4;
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    for (int tick = 0; tick <= 4; ++tick) {
        const double value = top * tick / 4.0;
        // With top = 2 the quarters are 0, 0.5, 1, 1.5 and 2, so only 0, 1 and 2 get labels.
        if (value != std::floor(value))
            continue;  // a quarter of a small scale is no count
        const int y = plot.bottom() - plot.height() * tick / 4;
        painter.drawText(QRect(0, y - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(static_cast<int>(value)));
    }
    for (int index = 0; index < count; index += labelEvery) {
        // Only the bar's horizontal place matters here; zero height with top 1 avoids needing the
        // chart's scale.
        const QRectF bar = barRect(plot, index, count, 0, 0, 1);
        painter.drawText(QRectF(bar.center().x() - 30, plot.bottom() + 4, 60, 18),
                         Qt::AlignHCenter | Qt::AlignTop, dayLabel(index));
    }
}

QRectF barRect(const QRect& plot, int index, int count, double from, double to, int top) {
    const double slot = static_cast<double>(plot.width()) / count;
    // Each bar fills the middle 70% of its slot: width 340 and count 10 give 34-pixel slots, a bar
    // 23.8 wide starting 5.1 in.
    const double left = plot.left() + slot * index + slot * 0.15;
    const double yFrom = plot.bottom() - plot.height() * from / top;
    const double yTo = plot.bottom() - plot.height() * to / top;
    return QRectF(QPointF(left, yTo), QPointF(left + slot * 0.7, yFrom));
}

int barAt(const QRect& plot, int count, int x) {
    if (x < plot.left() || x > plot.right())
        return -1;
    const int index = static_cast<int>((x - plot.left()) * count / std::max(1, plot.width()));
    // x exactly on the right edge gives index == count (3400 / 340 = 10 for count 10), hence the
    // clamp to the last bar.
    return std::clamp(index, 0, count - 1);
}

QString dayText(LocalTime day) {
    // Characters 5 to 9 of timeText's text, the MM-DD the charts print.
    return QString::fromStdString(timeText(day).substr(5, 5));
}

void showFigures(QWidget& chart, QPoint globalAt, const QString& figures) {
    // An empty text hides a tip still shown from an earlier bar.
    if (figures.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalAt, figures, &chart);
}

}  // namespace tesmira::ui::chart
