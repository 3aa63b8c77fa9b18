// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

// The program's texts in the first of the locale's languages that has them.
// Slovak, the language they are written in, counts as one, so a Slovak locale
// that also lists English keeps them as they are; so does a locale with no
// translation. The translator is installed in the application while it lives.
std::unique_ptr<QTranslator> InstallTranslation(const QLocale &locale = QLocale::system());
