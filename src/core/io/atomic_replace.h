// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ordinary save: a complete new file renamed over the old one. Internal to core/io.

#include "core/io/file_io.h"
#include "core/io/file_target.h"

#include <sys/stat.h>

namespace pw::io {

// True when renaming a new file over the old one would change what the file is to others:
// other names share it, the folder may not be written, or the file is a mount of its own (a
// bind mount), where a rename is refused.
bool mustWriteInPlace(int folder, const Resolved& target, const struct stat& old);

enum class Replaced { Done, Failed, IdentityNotKept };

// A new file in the same folder, complete and on disk, renamed over the old one (old is null
// when there is none), which stays untouched until that moment. The new file keeps the old
// one's owner, group, mode bits, extended attributes and ACLs; where it could not, nothing was
// written yet and IdentityNotKept says so. On Failed, *reason says why.
Replaced replaceFile(int folder, const Resolved& target, const struct stat* old,
                     const BytesSource& nextPiece, QString* reason);

} // namespace pw::io
