// SPDX-License-Identifier: MIT
#include "mismatchartifacts.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

// Matching pixels faded, differing ones magenta, so a stray pixel stands out.
QImage DiffImage(const QImage &seen, const QImage &expected)
{
    const QSize size = seen.size().expandedTo(expected.size());
    QImage diff(size, QImage::Format_RGB32);
    const QRect seenRect = seen.rect();
    const QRect expectedRect = expected.rect();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QPoint at(x, y);
            const bool both = seenRect.contains(at) && expectedRect.contains(at);
            const QRgb pixel = both ? expected.pixel(at) : 0;
            if (both && ((seen.pixel(at) ^ pixel) & 0xFFFFFF) == 0)
                diff.setPixel(at,
                              qRgb(255 - (255 - qRed(pixel)) / 4, 255 - (255 - qGreen(pixel)) / 4,
                                   255 - (255 - qBlue(pixel)) / 4));
            else
                diff.setPixel(at, qRgb(255, 0, 255));
        }
    }
    return diff;
}

} // namespace

QString ArtifactDirectory()
{
    const QString chosen = qEnvironmentVariable("BRULOMKA_E2E_ARTIFACTS");
    return chosen.isEmpty() ? QDir::temp().filePath(QStringLiteral("e2e-artifacts")) : chosen;
}

QString ArtifactPath(const QString &what)
{
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        name += u'-' + QString::fromUtf8(tag);
    name += u'-' + what;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    QDir().mkpath(ArtifactDirectory());
    return QDir(ArtifactDirectory()).filePath(name + QStringLiteral(".png"));
}

QString SaveMismatch(const QString &what, const QImage &seen, const QImage &expected)
{
    const QString seenPath = ArtifactPath(what + QStringLiteral("-seen"));
    seen.save(seenPath);
    expected.save(ArtifactPath(what + QStringLiteral("-expected")));
    DiffImage(seen, expected).save(ArtifactPath(what + QStringLiteral("-diff")));
    return seenPath.chopped(QStringLiteral("-seen.png").size()) + QStringLiteral("-*.png");
}
