// SPDX-License-Identifier: MIT
#include "picturefile.h"

#include "descriptorname.h"
#include "filesystempath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace {

bool WriteAll(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

std::optional<QString> WriteInPlace(QFile &file, bool opened, const QByteArray &bytes)
{
    if (!opened)
        return file.errorString();
    if (!WriteAll(file, bytes) || !file.flush())
        return file.errorString();
    return std::nullopt;
}

} // namespace

std::optional<QString> WritePictureFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FileSystemPath(name);
    // Standard output, and a name of a descriptor the program holds such as
    // /dev/stdout, are written through that descriptor: opened afresh by
    // name, the file behind it would be written from its start or replaced,
    // whatever was in it before lost.
    if (const std::optional<int> descriptor =
            name == u"-" ? std::optional(STDOUT_FILENO) : DescriptorNamed(path)) {
        QFile file;
        return WriteInPlace(
            file, file.open(*descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle),
            bytes);
    }
    // A device or a pipe cannot be replaced by a finished file: it is
    // written as it is.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        QFile file(path);
        return WriteInPlace(file, file.open(QIODevice::WriteOnly), bytes);
    }
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // What is written beside the target, beside the file a link leads
        // to, needs its folder writable, even where the target itself is.
        const QFileInfo folder(
            QFileInfo(target.exists() ? target.canonicalFilePath() : target.absoluteFilePath())
                .absolutePath());
        if (folder.isDir() && !folder.isWritable())
            return QStringLiteral("the folder %1 cannot be written").arg(folder.filePath());
        return file.errorString();
    }
    // Qt 6.4's commit drops an error that only the final flush meets, as on
    // a disk that is full, and puts the short file in place.
    if (!WriteAll(file, bytes) || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
