// SPDX-License-Identifier: MIT
#pragma once

#include "filecontents.h"

#include <QDir>
#include <QString>
#include <QStringList>

// Where Debian keeps the DejaVu fonts, which stand in for Arial when the
// Liberation fonts are missing.
inline const QString DejaVuFonts = QStringLiteral("/usr/share/fonts/truetype/dejavu");

// Writes a fontconfig configuration into directory that knows the fonts in
// these directories only, with a cache of its own so that no other run's
// cache stands in for them; returns its path, or an empty string. With the
// system's rules, names such as Arial are matched as on the system.
inline QString FontConfiguration(const QString &directory, const QStringList &fontDirectories,
                                 bool systemRules)
{
    QString configuration = QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
)");
    for (const QString &fonts : fontDirectories)
        configuration += QStringLiteral("  <dir>%1</dir>\n").arg(fonts);
    if (systemRules)
        configuration +=
            QStringLiteral("  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n");
    configuration += QStringLiteral("  <cachedir>%1</cachedir>\n</fontconfig>\n")
                         .arg(QDir(directory).filePath(QStringLiteral("cache")));
    const QString path = QDir(directory).filePath(QStringLiteral("fonts.conf"));
    if (!QDir().mkpath(directory) || !WriteFile(path, configuration.toUtf8()))
        return {};
    return path;
}
