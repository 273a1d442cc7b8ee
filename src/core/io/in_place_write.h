// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The save that writes over the file itself, guarded by a backup copy. Internal to core/io.

#include "core/io/file_io.h"
#include "core/io/file_target.h"

#include <sys/stat.h>

namespace pw::io {

// The save where a replacement cannot keep what the file is: a complete backup first, then
// the new content over the old in the same file; on any failure the backup is put back.
Problem writeInPlace(int folder, const Resolved& target, const struct stat& old,
                     const BytesSource& nextPiece);

// Once a save has put whole new content in place, a backup an earlier interrupted save left
// is stale: put back later, it would undo this save.
void discardLeftBackup(int folder, const Resolved& target);

} // namespace pw::io
