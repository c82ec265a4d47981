/*
 * Keeps a flat button's normal and hot colours and its boldness as dynamic properties on the
 * button itself, and rebuilds its style sheet from them. makeFlatButton sets all three and turns
 * focus off, and setButtonLook changes only the caption and the hot colour. Both end in
 * applyColours, so the sheet always follows the stored properties.
 */
#include "ui/flat_button.h"

#include <QVariant>

namespace tesmira::ui {
namespace {

// A disabled button's text: half its background, half white, so that it
// fades into the band.
QColor halfwayToWhite(QColor background) {
    // Each channel moves halfway to 255 with integer division: (0, 100, 200) gives (127, 177,
    // 227).
    return QColor((background.red() + 255) / 2, (background.green() + 255) / 2,
                  (background.blue() + 255) / 2);
}

void applyColours(QPushButton& button) {
    const QColor normal = normalBackgroundOf(button);
    const QColor hot = hotBackgroundOf(button);
    // A button that never had "bold" set reads false here, so its text is normal weight.
    const bool bold = button.property("bold").toBool();
    // The focused look equals the normal one, so the buttons take no focus.
    button.setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; "
                                        "background-color: %1; font-weight: %3; }"
                                        "QPushButton:hover { background-color: %2; }"
                                        "QPushButton:disabled { color: %4; }")
                             .arg(normal.name(), hot.name(), bold ? "bold" : "normal",
                                  halfwayToWhite(normal).name()));
}

}  // namespace

void makeFlatButton(QPushButton& button, QColor normalBackground, QColor hotBackground, bool bold) {
    button.setFlat(true);
    // All properties are stored before applyColours, because it reads them back from the button.
    button.setProperty("bold", bold);
    button.setFocusPolicy(Qt::NoFocus);
    button.setProperty("normalBackground", normalBackground);
    button.setProperty("hotBackground", hotBackground);
    applyColours(button);
}

void setButtonLook(QPushButton& button, const QString& caption, QColor hotBackground) {
    button.setText(caption);
    // The normal background stays as makeFlatButton stored it; only the hover colour changes.
    button.setProperty("hotBackground", hotBackground);
    applyColours(button);
}

QColor hotBackgroundOf(const QPushButton& button) {
    return button.property("hotBackground").value<QColor>();
}

QColor normalBackgroundOf(const QPushButton& button) {
    return button.property("normalBackground").value<QColor>();
}

}  // namespace tesmira::ui
