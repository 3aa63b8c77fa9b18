// SPDX-License-Identifier: MIT
#include "textfile.h"

#include "failureline.h"
#include "filesystempath.h"

#include <QFile>
#include <QStringDecoder>

#include <unistd.h>

std::optional<QString> ReadTextFile(const QString &path, QString &text)
{
    QFile file;
    // Standard input by its descriptor: through stdin, Qt would make it
    // non-blocking while it reads, and take a pause in a pipe for its end.
    const bool opened =
        path == u"-" ? file.open(STDIN_FILENO, QIODevice::ReadOnly)
                     : (file.setFileName(FileSystemPath(path)), file.open(QIODevice::ReadOnly));
    if (!opened)
        return QStringLiteral("cannot read --text-file %1: %2")
            .arg(Quoted(path), file.errorString());
    // One byte beyond the limit tells a text that is too long. Memory is
    // taken as the bytes come.
    QByteArray bytes(LongestText + 1, Qt::Uninitialized);
    qint64 size = 0;
    qint64 read = 0;
    while (size < bytes.size() && (read = file.read(bytes.data() + size, bytes.size() - size)) > 0)
        size += read;
    if (read < 0)
        return QStringLiteral("cannot read --text-file %1: %2")
            .arg(Quoted(path), file.errorString());
    if (size > LongestText)
        return QStringLiteral("--text-file %1 is longer than %2, the longest text drawn")
            .arg(Quoted(path), QLatin1String(LongestTextName));
    bytes.truncate(size);
    // Stateless, so that a character cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder(bytes);
    if (decoder.hasError())
        return QStringLiteral("--text-file %1 is not UTF-8 text").arg(Quoted(path));
    // The line ends where the file's last line break is.
    if (text.endsWith(u"\r\n"))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return std::nullopt;
}
