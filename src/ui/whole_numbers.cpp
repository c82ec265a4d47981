#include "ui/whole_numbers.h"

#include <QStyle>

namespace tesmira::ui {
namespace {

QString digitsText(int digits) {
    return QString(digits, QChar('0'));
}

// What a line edit keeps around its text: its frame, its text margins and
// the fixed padding Qt's line edits take inside the frame.
int lineEditChrome(const QLineEdit& box) {
    const QMargins margins = box.textMargins();
    const int frame =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    constexpr int padding = 2;  // QLineEdit's horizontal margin on each side
    return 2 * frame + 2 * padding + margins.left() + margins.right() + 2;
}

}  // namespace

int cellWidthFor(const QTreeWidget& list, const QString& text) {
    // The item view's text margin on each side, and the grid line.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return list.fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

void fitOrderNumbers(QTreeWidget& list, int givesWay) {
    const int needed = cellWidthFor(list, digitsText(longestOrderDigits));
    const int grow = needed - list.columnWidth(0);
    if (grow <= 0)
        return;
    list.setColumnWidth(0, needed);
    list.setColumnWidth(givesWay, std::max(40, list.columnWidth(givesWay) - grow));
}

void fitDigits(QLineEdit& box, int digits) {
    QFont font = box.font();
    const int room = box.width() - lineEditChrome(box);
    for (int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
         pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(digitsText(digits)) <= room)
            break;
    }
    box.setFont(font);
}

}  // namespace tesmira::ui
