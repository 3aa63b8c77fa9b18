// SPDX-License-Identifier: MIT
#include "picturefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

bool OpenForWriting(QFile &file, const QString &path)
{
    if (path == u"-")
        return file.open(stdout, QIODevice::WriteOnly);
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

std::optional<QString> WritePictureFile(const QString &path,
                                        const std::function<bool(QIODevice &)> &write)
{
    // Standard output, a device or a pipe cannot be replaced by a finished
    // file: they are written as they are.
    const QFileInfo target(path);
    if (path == u"-" || (target.exists() && !target.isFile())) {
        QFile file;
        if (!OpenForWriting(file, path) || !write(file) || !file.flush())
            return file.errorString();
        return std::nullopt;
    }
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!write(file)) {
        file.cancelWriting();
        return file.error() != QFileDevice::NoError
                   ? file.errorString()
                   : QStringLiteral("the picture could not be encoded");
    }
    // Qt 6.4's commit drops an error that only the final flush meets, as on
    // a disk that is full, and puts the short file in place.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
