#pragma once
// Qt's own texts (the file dialog's, the text boxes' and the browser pane's
// context menus) in the desktop's language, from the translations Qt ships.

#include <QLocale>

namespace tesmira::ui {

// Installs the translations of Qt's base and of its browser engine for
// `locale` into the application; true when Qt's base found one. An English
// desktop, or one whose language Qt has no texts for, keeps Qt's own.
bool installQtTranslations(const QLocale& locale);

}  // namespace tesmira::ui
