// SPDX-License-Identifier: MIT
#include "translation.h"

#include <QCoreApplication>

std::unique_ptr<QTranslator> InstallTranslation(const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>();
    // Tries each of locale.uiLanguages() in turn, e.g. brulomka_en_US, then brulomka_en.
    if (!translator->load(locale, QStringLiteral("brulomka"), QStringLiteral("_"),
                          QStringLiteral(":/i18n")))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
