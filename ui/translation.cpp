// SPDX-License-Identifier: MIT
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translation::Translation(const QLocale &locale)
{
    // Tries each of locale.uiLanguages() in turn, e.g. brulomka_en_US, then brulomka_en.
    const bool translated = program_.load(locale, QStringLiteral("brulomka"), QStringLiteral("_"),
                                          QStringLiteral(":/i18n"));
    language_ = translated ? program_.language() : QStringLiteral("sk");
    // What the distribution's catalogue lacks comes from the program's,
    // installed first so that the distribution's, once it has them, wins.
    if (qtExtra_.load(QStringLiteral("qtbase_extra_") + language_, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&qtExtra_);
    // qtbase holds the texts of Qt's widgets and dialogs; the distribution's
    // Qt translations package puts it where Qt looks for its own. Installed
    // before the program's own catalogue, which is looked in first and so
    // has the last word.
    if (qt_.load(QStringLiteral("qtbase_") + language_,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    if (translated)
        QCoreApplication::installTranslator(&program_);
}
