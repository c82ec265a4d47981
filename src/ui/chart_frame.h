#pragma once
// What the history's two bar charts share: the plot's place inside the
// widget, the scale of its counts, and its day labels. Drawn with QPainter:
// the chart libraries Qt offers are GPL-only, and two small charts need
// little.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "text/local_time.h"

namespace tesmira::ui::chart {

inline const QColor goodColour(46, 158, 79);
inline const QColor badColour(230, 126, 34);
inline const QColor failedColour(176, 0, 0);
inline const QColor dueColour(79, 110, 200);
inline const QColor thresholdColour(176, 0, 0);

// The plot inside a widget of `size`, room left for the title above, the
// count scale on the left and the day labels below.
QRect plotArea(QSize size);

// The highest count the scale shows: `most` rounded up to a figure whose
// ticks read well, at least 1.
int scaleTop(int most);

// Draws the title, the plot's frame, the count scale and `count` day labels
// ("MM-DD", one label every `labelEvery` days) below the plot.
void drawFrame(QPainter& painter, QSize size, const QString& title, int top,
               const std::function<QString(int)>& dayLabel, int count, int labelEvery);

// The rectangle of bar `index` of `count` reaching `value` of `top`.
QRectF barRect(const QRect& plot, int index, int count, double from, double to, int top);

// The bar under `x`, or -1.
int barAt(const QRect& plot, int count, int x);

// A day as the charts label it: MM-DD.
QString dayText(LocalTime day);

// What a hover over a chart shows: `figures` as its tip, none when empty.
void showFigures(QWidget& chart, QPoint globalAt, const QString& figures);

}  // namespace tesmira::ui::chart
