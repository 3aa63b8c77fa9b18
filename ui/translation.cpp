// SPDX-License-Identifier: MIT
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translation::Translation(const QLocale &locale)
{
    // Tries each of locale.uiLanguages() in turn, e.g. brulomka_en_US, then brulomka_en.
    if (program_.load(locale, QStringLiteral("brulomka"), QStringLiteral("_"),
                      QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(&program_);
        language_ = program_.language();
    } else {
        language_ = QStringLiteral("sk");
    }
    // qtbase holds the texts of Qt's widgets and dialogs; the distribution's
    // Qt translations package puts it where Qt looks for its own.
    if (qt_.load(QStringLiteral("qtbase_") + language_,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}
