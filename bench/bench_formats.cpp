// SPDX-License-Identifier: MIT
// How long writing one picture takes in each format, drawing included, as a
// ratio to PNG: what choosing a format costs a script that writes many.
#include "comparison.h"
#include "shadowpicture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Fonts are all it needs, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QTemporaryDir directory;
    const ShadowPicture picture{QStringLiteral("sem píš"), 90, clMaroon, 1};
    const auto writing = [&](const PictureFormatInfo &info) {
        const QString path = directory.filePath(QStringLiteral("out.") + info.Extensions.front());
        return Side{nullptr, [&picture, &info, path] {
                        if (WriteShadowPicture(picture, info.Format, path))
                            std::abort();
                    }};
    };
    const Side png = writing(InfoOf(PictureFormat::Png));

    for (const PictureFormatInfo &info : PictureFormats()) {
        if (info.Format == PictureFormat::Png)
            continue;
        const Medians m = Compare(writing(info), png);
        const QString written =
            directory.filePath(QStringLiteral("out.") + info.Extensions.front());
        std::printf("\"sem píš\" at 90 as %s vs PNG: %.2fx  [medians %.0f us vs %.0f us; %lld vs "
                    "%lld bytes]\n",
                    qPrintable(info.Name.toUpper()), m.a / m.b, m.a, m.b,
                    static_cast<long long>(QFileInfo(written).size()),
                    static_cast<long long>(
                        QFileInfo(directory.filePath(QStringLiteral("out.png"))).size()));
        std::fflush(stdout);
    }
    return 0;
}
