/*
 * Looks up the translation catalogues Qt ships for a locale and installs each one found into the
 * application; only the base catalogue decides the result.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tesmira::ui {

bool installQtTranslations(const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool found = false;
    for (const char* catalogue : {"qtbase", "qtwebengine"}) {
        // Parented to the application: they last as long as it does.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            // A browser-engine catalogue found alone still leaves the result false.
            found = found || QLatin1String(catalogue) == QLatin1String("qtbase");
        } else {
            delete translator;
        }
    }
    return found;
}

}  // namespace tesmira::ui
