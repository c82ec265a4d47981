#include "ui/plain_text.h"

#include <QTextDocument>

namespace tesmira::ui {

QString plainToolTip(const QString& text) {
    // A text Qt would show as it is stays as it is; one it would read as
    // markup goes escaped.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

QString withoutMarkup(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('<'), QChar(0xFF1C))
        .replace(QLatin1Char('>'), QChar(0xFF1E))
        .replace(QLatin1Char('&'), QChar(0xFF06));
    return shown;
}

}  // namespace tesmira::ui
