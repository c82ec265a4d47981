#pragma once
// Texts that come from outside (a page, a buyer, the account) shown as their
// characters, never as markup: a nickname "<img src=…>" must not make the
// program read a file.

#include <QString>

namespace tesmira::ui {

// For a tooltip, which Qt reads as rich text when it looks like it: such a
// text escaped, kept on its lines; any other as it is.
QString plainToolTip(const QString& text);

// For the tray's tip and balloons, which some desktops read as markup and
// others show as they are: the characters that make markup ("<", ">", "&")
// become their full-width forms, which read the same on both.
QString withoutMarkup(const QString& text);

}  // namespace tesmira::ui
