// SPDX-License-Identifier: MIT
#include "renderedpicture.h"

#include "childprocess.h"
#include "scratch.h"
#include "timeouts.h"
#include "toolrun.h"

#include <QHash>

namespace {

const QString renderProgram = QStringLiteral(BRULOMKA_RENDER);

} // namespace

QString Describe(const Picture &picture)
{
    // A long text by its start and length, so that a message stays readable.
    constexpr qsizetype shown = 40;
    const QString text = picture.text.size() <= shown ? picture.text
                                                      : QStringLiteral("%1… (%2 characters)")
                                                            .arg(picture.text.left(shown))
                                                            .arg(picture.text.size());
    QString description =
        QStringLiteral("\"%1\", height %2, %3").arg(text).arg(picture.height).arg(picture.color);
    if (!picture.fonts.isEmpty())
        description += QStringLiteral(", with the fonts of %1").arg(picture.fonts);
    if (picture.enlarged)
        description += QStringLiteral(", drawn at scale 1 and enlarged to %1").arg(picture.scale);
    else if (picture.scale != 1)
        description += QStringLiteral(", at scale %1").arg(picture.scale);
    return description;
}

QString Render(const Picture &picture, QImage &image)
{
    static QHash<QString, QImage> drawn;
    const QString key = Describe(picture) + u'\n' + picture.text;
    if (const auto found = drawn.constFind(key); found != drawn.constEnd()) {
        image = *found;
        return {};
    }
    if (picture.enlarged) {
        Picture small = picture;
        small.scale = 1;
        small.enlarged = false;
        if (QString problem = Render(small, image); !problem.isEmpty())
            return problem;
        // Nearest neighbour, as a painter does by default, and rounded as the window rounds.
        image = image.scaled(image.size() * picture.scale, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
        drawn.insert(key, image);
        return {};
    }
    QProcessEnvironment environment = CleanEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), NewRuntimeDirectory());
    if (!picture.fonts.isEmpty())
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), picture.fonts);
    // From standard input, which takes a text of any length and any character;
    // the final line break is not part of it.
    QStringList arguments{"--text-file", "-",           "--height", QString::number(picture.height),
                          "--color",     picture.color, "--output", "-"};
    // Left out at 1, so those pictures show the renderer's own default.
    if (picture.scale != 1)
        arguments << "--scale" << QString::number(picture.scale);
    const ToolRun run = RunTool(renderProgram, arguments, environment,
                                (picture.text + u'\n').toUtf8(), toolTimeoutMs);
    if (!run.Succeeded())
        return run.Describe();
    image = QImage::fromData(run.standardOutput, "PNG");
    if (image.isNull())
        return QStringLiteral("brulomka-render wrote no PNG for %1").arg(Describe(picture));
    drawn.insert(key, image);
    return {};
}
