// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The program's texts in the first of the locale's languages that has them.
// Slovak, the language they are written in, counts as one, so a Slovak locale
// that also lists English keeps them as they are; so does a locale with no
// translation. Qt's own texts that the window shows (its boxes' context menu,
// the standard buttons and dialogs) follow into the same language from the
// distribution's catalogues, and the program's where those lack some, so the
// window never speaks two languages at once; where there is none for it,
// Qt's stay English. Both are installed in
// the application while the object lives.
class Translation
{
public:
    explicit Translation(const QLocale &locale = QLocale::system());
    Translation(const Translation &) = delete;
    Translation &operator=(const Translation &) = delete;

    // The language the window's texts are in, such as "en" or "sk".
    QString Language() const { return language_; }

private:
    QTranslator program_;
    QTranslator qt_;
    QTranslator qtExtra_;
    QString language_;
};
