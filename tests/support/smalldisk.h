// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A small disk of its own, mounted for as long as this lives, so that a case
// can fill it up without filling the machine's. Mounting needs root.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &path);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool IsMounted() const { return mounted_; }

    // Takes up what room is left on it.
    bool Fill() const;

    // Mounts it again read-only, what is on it kept.
    bool MakeReadOnly() const;

private:
    QString path_;
    bool mounted_ = false;
};
