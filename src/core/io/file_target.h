// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a path leads, judged one link at a time. Internal to core/io.

#include "core/io/posix_file.h"

#include <QByteArray>

namespace pw::io {

// Where a file is once every symbolic link on the way to it has been followed.
struct Resolved {
    QByteArray folder; // absolute, free of links
    QByteArray name;   // one name inside it
    QByteArray full() const {
        return folder == "/" ? QByteArray("/" + name) : QByteArray(folder + '/' + name);
    }
};

// Follows the path one name at a time, as the kernel would, so that each link met is judged
// before it is followed: a link in a sticky folder that everybody may write is followed only
// when its owner is this user or the folder's owner (the kernel's protected-symlinks rule,
// which some machines switch off), and never when it leads to no file, since the file would
// then be created wherever the link's maker chose.
Problem resolveTarget(const QByteArray& path, Resolved& out);

// Follows path to the file it names and opens that file's folder, through which every later
// step works, so a link swapped in meanwhile cannot redirect it.
Problem openTargetFolder(const QString& path, Resolved& target, Fd& folder);

} // namespace pw::io
