// SPDX-License-Identifier: MIT
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

SmallDisk::SmallDisk(const QString &path) : path_(path)
{
    mounted_ = QDir().mkpath(path) &&
               QProcess::execute(QStringLiteral("mount"),
                                 {"-t", "tmpfs", "-o", "size=64k", "tmpfs", path}) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {path_});
}

bool SmallDisk::Fill() const
{
    QFile filler(QDir(path_).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    return filler.size() > 0;
}

bool SmallDisk::MakeReadOnly() const
{
    return mounted_ && QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", path_}) == 0;
}
