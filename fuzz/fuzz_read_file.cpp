// SPDX-License-Identifier: GPL-3.0-or-later
// readFileSafely on a real file holding the fuzz bytes: the bytes come back exactly, and a
// file over the size cap is refused with a reason, never cut short.

#include "core/io/file_io.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace pw;

namespace {

// In memory where possible: rewriting a file on disk hundreds of thousands of times costs the
// disk's time, not the reader's.
const QString& scratchPath() {
    static const QString path =
        (::access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/pw_fuzz_read_file.%1").arg(qint64(::getpid()));
    return path;
}

void removeScratch() {
    ::unlink(QFile::encodeName(scratchPath()).constData());
}

void store(const uint8_t* data, size_t size) {
    static const bool cleanupRegistered = std::atexit(removeScratch) == 0;
    (void)cleanupRegistered;
    const int fd = ::open(QFile::encodeName(scratchPath()).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    PW_FUZZ_CHECK(fd >= 0);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        PW_FUZZ_CHECK(n > 0);
        done += size_t(n);
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The first byte picks the cap: the usual one, exactly the file's size, or one byte less.
    qint64 cap = kMaxReadBytes;
    if (size > 0 && data[0] % 3 == 1)
        cap = qint64(size);
    else if (size > 0 && data[0] % 3 == 2)
        cap = qint64(size) - 1;

    const Result<QByteArray> read = readFileSafely(scratchPath(), cap);
    if (qint64(size) <= cap) {
        PW_FUZZ_CHECK(bool(read));
        PW_FUZZ_CHECK(*read == bytes);
        PW_FUZZ_CHECK(read.errorText().isEmpty());
    } else {
        PW_FUZZ_CHECK(!read);
        PW_FUZZ_CHECK(read.errorText().contains(QDir::toNativeSeparators(scratchPath())));
    }
    return 0;
}
