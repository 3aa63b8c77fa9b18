// SPDX-License-Identifier: MIT
#include "descriptorname.h"

#include <QFileInfo>

namespace {

// As many links as the system follows in one path.
constexpr int mostLinks = 40;

} // namespace

std::optional<int> DescriptorNamed(const QString &path)
{
    // /proc/self is a link to the process's own folder; /dev/fd one to its fd.
    const QString descriptors = QFileInfo(QStringLiteral("/proc/self/fd")).canonicalFilePath();
    if (descriptors.isEmpty())
        return std::nullopt;
    QFileInfo entry(path);
    for (int links = 0; links <= mostLinks; ++links) {
        // An entry of that folder is a link too, to the file the descriptor
        // holds: it is taken for the descriptor before it is followed.
        if (QFileInfo(entry.absolutePath()).canonicalFilePath() == descriptors) {
            bool number = false;
            const int descriptor = entry.fileName().toInt(&number);
            return number ? std::optional(descriptor) : std::nullopt;
        }
        if (!entry.isSymLink())
            return std::nullopt;
        entry = QFileInfo(entry.symLinkTarget());
    }
    return std::nullopt;
}
