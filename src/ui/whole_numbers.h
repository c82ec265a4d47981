#pragma once
// Order numbers run to 19 digits. Whatever face the desktop gives, they show
// whole: in the lists' first column and in the settings window's order box.

#include <QLineEdit>
#include <QTreeWidget>

namespace tesmira::ui {

inline constexpr int longestOrderDigits = 19;

// Widens the list's first column to show its longest order numbers whole,
// taking the width from column `givesWay`, so that the list keeps its width.
void fitOrderNumbers(QTreeWidget& list, int givesWay);

// The width a cell of the list needs to show `text` whole.
int cellWidthFor(const QTreeWidget& list, const QString& text);

// Makes the box's face small enough for `digits` digits to show whole in it.
void fitDigits(QLineEdit& box, int digits);

}  // namespace tesmira::ui
