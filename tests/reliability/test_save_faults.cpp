// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of file the program saves, saved through the safe-write helper in a child process
// while a real fault strikes. A failed save must leave the old file byte for byte, report a
// clear reason and leave no temporary file or backup; a save that can succeed must keep what
// the file was (a symbolic link, mode bits, owner, group, ACL, extended attributes, its other
// hard links, the very file where it is shared or mounted).

#include "fault_child.h"
#include "support/test_util.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QMap>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace pw::test;

namespace {

// Each value selects one setup branch in save() below. The two predicates after the table group
// the in-place values and the shared-folder values.
enum class Fault {
    FileSizeLimit,
    DiskFull,
    FdatasyncFails,
    RenameFails,
    LinkFails,
    TargetIsFolder,
    TargetIsFifo,
    TargetIsDevice,
    FolderMissing,
    ReadOnlyFolder,
    ReadOnlyFile,
    Symlink,
    DanglingSymlink,
    PermissionBits,
    SpecialBits,
    Acl,
    Xattr,
    OtherOwner,
    HardLink,
    SharedGroupFolder,
    ReadOnlyFolderNoBackupPlace,
    BindMount,
    LongName,
    PlantedLink,
    OwnLinkInSharedFolder,
    DanglingLinkInSharedFolder,
    LinkLoop,
    InPlaceDiskFull,
    InPlaceFdatasyncFails,
    InPlaceBackupFails,
    InPlaceRestoreFails,
};

// What the machine must offer for a case; without it the case is skipped with the reason.
enum class Needs { Nothing, OtherUsers, BindMounts };

// One row of the matrix. save() uses fault to pick the setup and saves to pick which of its two
// check branches runs. reason is matched as a regular expression against the child's failure text,
// so rows that save leave it empty.
struct FaultCase {
    const char* name;
    Fault fault;
    bool saves;         // the save is expected to succeed
    const char* reason; // what the failure message must name (a pattern)
    const char* shim;   // the shim's PW_FAULT, or null when the fault needs no shim
    // Passed to runFaultChild; a Nobody row is skipped when canRunAsNobody gives a reason it
    // cannot run.
    RunAs runAs;
    bool sameFile = false; // the save must keep the very file (its inode)
    // Rows that leave out sameFile and needs get false and Needs::Nothing.
    Needs needs = Needs::Nothing;
};

// Thirty-one rows, one per Fault value. save_data crosses each row with every kind, giving 93 test
// rows. A row with a shim string is skipped when faultShimPath() is empty.
const FaultCase kFaults[] = {
    {"file-size limit mid-write", Fault::FileSizeLimit, false, "File too large", nullptr,
     RunAs::Self},
    {"disk full mid-write", Fault::DiskFull, false, "No space left on device", "write:ENOSPC",
     RunAs::Self},
    {"fdatasync EIO", Fault::FdatasyncFails, false, "Input/output error", "fdatasync", RunAs::Self},
    {"rename EIO", Fault::RenameFails, false, "Input/output error", "rename", RunAs::Self},
    {"naming the temporary file EIO", Fault::LinkFails, false, "Input/output error", "linkat",
     RunAs::Self},
    {"target is a folder", Fault::TargetIsFolder, false, "it is a folder", nullptr, RunAs::Self},
    {"target is a FIFO", Fault::TargetIsFifo, false, "it is not a regular file", nullptr,
     RunAs::Self},
    {"target is a device", Fault::TargetIsDevice, false, "it is not a regular file", nullptr,
     RunAs::Self},
    {"target's folder missing", Fault::FolderMissing, false, "No such file or directory", nullptr,
     RunAs::Self},
    {"read-only folder, writable file", Fault::ReadOnlyFolder, true, "", nullptr, RunAs::Nobody,
     true},
    {"read-only folder, no place for a backup", Fault::ReadOnlyFolderNoBackupPlace, false,
     "no backup copy", nullptr, RunAs::Nobody},
    {"read-only file", Fault::ReadOnlyFile, false, "Permission denied", nullptr, RunAs::Nobody},
    {"target is a symlink", Fault::Symlink, true, "", nullptr, RunAs::Self},
    {"target is a dangling symlink", Fault::DanglingSymlink, true, "", nullptr, RunAs::Self},
    {"permission bits kept", Fault::PermissionBits, true, "", nullptr, RunAs::Self},
    {"setuid, setgid and sticky bits kept", Fault::SpecialBits, true, "", nullptr, RunAs::Nobody},
    {"POSIX ACL kept", Fault::Acl, true, "", nullptr, RunAs::Self},
    {"extended attributes kept", Fault::Xattr, true, "", nullptr, RunAs::Self},
    {"file of another owner", Fault::OtherOwner, true, "", nullptr, RunAs::Nobody, true,
     Needs::OtherUsers},
    {"hard link kept", Fault::HardLink, true, "", nullptr, RunAs::Self, true},
    {"shared group folder", Fault::SharedGroupFolder, true, "", nullptr, RunAs::Nobody, true,
     Needs::OtherUsers},
    {"bind-mounted file", Fault::BindMount, true, "", nullptr, RunAs::Self, true,
     Needs::BindMounts},
    {"255-byte name", Fault::LongName, true, "", nullptr, RunAs::Self},
    {"link planted in a shared folder", Fault::PlantedLink, false, "another user", nullptr,
     RunAs::Nobody, false, Needs::OtherUsers},
    {"own link in a shared folder", Fault::OwnLinkInSharedFolder, true, "", nullptr,
     RunAs::Nobody},
    {"dangling link in a shared folder", Fault::DanglingLinkInSharedFolder, false,
     "link to a missing file", nullptr, RunAs::Nobody},
    {"symlink loop", Fault::LinkLoop, false, "loop", nullptr, RunAs::Self},
    {"in place: disk full mid-write", Fault::InPlaceDiskFull, false, "No space left on device",
     "pwrite:ENOSPC", RunAs::Self},
    {"in place: fdatasync EIO", Fault::InPlaceFdatasyncFails, false, "Input/output error",
     "fdatasync@2", RunAs::Self},
    {"in place: backup cannot be made", Fault::InPlaceBackupFails, false,
     "no backup copy.*Input/output error", "linkat", RunAs::Self},
    {"in place: write and restore fail", Fault::InPlaceRestoreFails, false,
     "No space left on device; putting the old content back failed too .*Input/output error.*"
     "kept in",
     "pwrite:ENOSPC,fdatasync@2+", RunAs::Self},
};

// The in-place rows are set up with a second hard link in real/, the same as HardLink, so the file
// has two names while the save runs. They all expect failure.
bool isInPlaceFault(Fault fault) {
    return fault == Fault::InPlaceDiskFull || fault == Fault::InPlaceFdatasyncFails ||
           fault == Fault::InPlaceBackupFails || fault == Fault::InPlaceRestoreFails;
}

// After a failed save in these rows, save() still requires the name in the shared folder to be a
// symbolic link.
bool isSharedFolderFault(Fault fault) {
    return fault == Fault::PlantedLink || fault == Fault::OwnLinkInSharedFolder ||
           fault == Fault::DanglingLinkInSharedFolder;
}

// A format to save: fileName is created under work/, oldBytes is what it holds before the save,
// and newBytes is what the child reads from new.bin and writes.
struct Kind {
    const char* name;
    const char* fileName;
    QByteArray oldBytes;
    QByteArray newBytes;
};

// Builds a CRLF page with a UTF-8 é and an em dash in every paragraph. The paragraph count sets
// the size: 3 for the old file against 700 for the new one, so the new file is much larger than
// the file it replaces.
QByteArray htmlPage(const QByteArray& title, int paragraphs) {
    QByteArray page = "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
                      "\t<TITLE>" +
                      title + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    for (int i = 0; i < paragraphs; ++i)
        page += "<FONT SIZE=4><P>Caf\xC3\xA9 paragraph " + QByteArray::number(i) +
                " \xE2\x80\x94 some text</P>\r\n";
    return page + "</BODY>\r\n</HTML>\r\n";
}

// One line per field: the field wrapped in double quotes and ended by CRLF. An empty field becomes
// a line of just two quotes.
QByteArray pageDetails(const QList<QByteArray>& fields) {
    QByteArray bytes;
    for (const QByteArray& field : fields)
        bytes += '"' + field + "\"\r\n";
    return bytes;
}

// leftJustified with truncate set pads or cuts each field to exactly 256 bytes. Seven fields
// always make 1792 bytes, so the old and new settings records have the same length.
QByteArray settingsRecord(const QList<QByteArray>& fields) {
    QByteArray bytes;
    for (const QByteArray& field : fields)
        bytes += field.leftJustified(256, ' ', true);
    return bytes;
}

// Built once, on the first call. save_data and save both index this list by kindIndex, so its
// order must stay the same for both.
const QList<Kind>& kinds() {
    static const QList<Kind> list = {
        {"HTML file", "page.html", htmlPage("Old", 3), htmlPage("New", 700)},
        {"page details file", "page.txt",
         pageDetails({"My Page", "Welcome to \"my\" page", "big.jpg", "small.jpg", "Home",
                      "index.htm", "Write to me", ""}),
         pageDetails({"Caf\xC3\xA9", "Menu of the day", "", "menu.png", "Order", "order.htm",
                      "Ask us", "kitchen@example.org"})},
        {"settings file", "settings.txt", settingsRecord({"Old title", "", "", "", "", "", ""}),
         settingsRecord(
             {"Title", "pic.htm", "pic.jpg", "Links", "links.htm", "Mail us", "me@example.org"})},
    };
    return list;
}

// QVERIFY2 returns only from this helper, so a caller goes on after a failed chmod; the test is
// still marked failed.
void setMode(const QString& path, mode_t mode) {
    QVERIFY2(::chmod(QFile::encodeName(path).constData(), mode) == 0, qPrintable(path));
}

// Uses lstat, so a symbolic link reports as a link rather than as what it points to. A missing
// path gives 0, so "still missing" compares equal before and after.
mode_t fileTypeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

// As root, hands a path to nobody so that only the permission bits decide; an unprivileged
// run owns its files already.
void giveToNobody(const QString& path) {
    // An unprivileged run skips this entirely. lchown changes a link itself, not what it points
    // to.
    if (::geteuid() == 0)
        QVERIFY2(::lchown(QFile::encodeName(path).constData(), kNobodyId, kNobodyId) == 0,
                 qPrintable(path));
}

// Reports failure instead of failing the test, so callers wrap it in QVERIFY. Like giveToNobody,
// it acts on a link itself, which lets the planted link belong to uid and gid 1 while its target
// does not.
bool chownTo(const QString& path, uid_t uid, gid_t gid) {
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// What a file is besides its bytes; links, modes and attributes are read through symbolic
// links, as the save follows them.
struct Identity {
    // Only the permission and special bits (07777); the file type is stripped in identityOf.
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    // save() compares this only where the row demands the same file or a second hard link exists.
    ino_t inode = 0;
    QMap<QByteArray, QByteArray> attributes; // extended attributes, ACLs among them

    // Used only in failure messages. The mode is printed in octal and attribute values in hex, so
    // binary ACL bytes stay readable.
    QString describe() const {
        QStringList names;
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            names << QString::fromUtf8(it.key() + '=' + it.value().toHex());
        return QStringLiteral("mode %1 owner %2 group %3 links %4 inode %5 attributes [%6]")
            .arg(QString::number(mode, 8))
            .arg(owner)
            .arg(group)
            .arg(links)
            .arg(inode)
            .arg(names.join(QLatin1Char(' ')));
    }
};

// stat, listxattr and getxattr all follow symbolic links. If stat fails, the all-zero Identity
// comes back, so a missing file on both sides compares equal. A negative return from listxattr or
// getxattr, from an error or a value longer than 4096 bytes, is clamped to zero: no names are
// listed, or the value is stored empty.
Identity identityOf(const QString& path) {
    Identity id;
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return id;
    id = {info.st_mode & 07777, info.st_uid, info.st_gid, info.st_nlink, info.st_ino, {}};
    QByteArray names(4096, '\0');
    const ssize_t size = ::listxattr(native.constData(), names.data(), size_t(names.size()));
    // The name list is NUL-separated and ends with a NUL, so split leaves an empty last piece; the
    // next check skips it.
    for (const QByteArray& name : names.left(qMax<ssize_t>(size, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t got = ::getxattr(native.constData(), name.constData(), value.data(),
                                       size_t(value.size()));
        id.attributes.insert(name, value.left(qMax<ssize_t>(got, 0)));
    }
    return id;
}

// An access ACL in the kernel's form: the owner, nobody and the mask may read and write, the
// owning group only read, others nothing. Its mode reads 0660: lost, the ACL would leave the
// group able to write.
QByteArray sampleAcl() {
    // Packed byte by byte by put below, so any padding in this struct never reaches the output.
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    const Entry entries[] = {{0x01, 6, 0xFFFFFFFF},   {0x02, 6, kNobodyId}, {0x04, 4, 0xFFFFFFFF},
                             {0x10, 6, 0xFFFFFFFF},   {0x20, 0, 0xFFFFFFFF}};
    QByteArray acl;
    // Appends the low byte first. put(2, 4) appends 02 00 00 00. With five entries of 2+2+4 bytes
    // after the 4-byte header, the result is 44 bytes.
    const auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl.append(char((value >> (8 * i)) & 0xFF));
    };
    put(2, 4); // the format's version
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

// Sets an extended attribute, or tells why this file system cannot hold it.
bool setAttribute(const QString& path, const char* name, const QByteArray& value, QString* why) {
    // Flag 0 creates the attribute or replaces it. On failure, errno's text becomes the skip
    // reason given to the caller.
    if (::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                   size_t(value.size()), 0) == 0)
        return true;
    *why = QStringLiteral("the test folder's file system cannot hold %1: %2")
               .arg(QLatin1String(name), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Every file, link and FIFO below a folder, by relative path, but for the child's copy in bin/;
// where a temporary file or a backup was left, it shows here.
QStringList filesBelow(const QString& folder) {
    // Hidden and system entries are included, so a dot-named backup or a FIFO is listed too. The
    // list is sorted so the final comparison ignores iteration order.
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // Folders themselves are left out, but a symbolic link to a folder is kept. The iterator
        // does not follow links, so it never descends through them.
        if ((!it.fileInfo().isDir() || it.fileInfo().isSymLink()) &&
            !relative.startsWith(QStringLiteral("bin/")))
            files << relative;
    }
    files.sort();
    return files;
}

// Whether a bind mount can be made in a mount namespace of its own here; if not, why not.
bool canBindMount(const QString& folder, QString* whyNot) {
    // Probes by bind-mounting one scratch file over another inside a private mount namespace made
    // by unshare. The mount vanishes with that process, and both probe files are removed whatever
    // the outcome.
    if (::geteuid() != 0) {
        *whyNot = QStringLiteral("bind mounts need root");
        return false;
    }
    const QString from = folder + QStringLiteral("/probe-from");
    const QString to = folder + QStringLiteral("/probe-to");
    writeBytes(from, "from");
    writeBytes(to, "to");
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("mount"), QStringLiteral("--bind"), from, to});
    // Waits up to 10 seconds; a timeout counts as no bind mount.
    const bool ok = probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
                    probe.exitCode() == 0;
    if (!ok)
        *whyNot = QStringLiteral("no bind mount in a new mount namespace here: ") +
                  QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() +
                  probe.errorString();
    QFile::remove(from);
    QFile::remove(to);
    return ok;
}

} // namespace

// One data-driven test over the fault matrix, plus an unfaulted baseline run with the same child.
class TestSaveFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void save_data();
    void save();
    void unfaultedSaveLeavesOnlyTheFile();
};

// Rows are named "fault, kind", for example "disk full mid-write, settings file". Only the two
// indices are stored, and save() looks both tables up again.
void TestSaveFaults::save_data() {
    QTest::addColumn<int>("faultIndex");
    QTest::addColumn<int>("kindIndex");
    for (int f = 0; f < int(std::size(kFaults)); ++f) {
        for (int k = 0; k < kinds().size(); ++k)
            QTest::addRow("%s, %s", kFaults[f].name, kinds()[k].name) << f << k;
    }
}

// Skips rows the machine cannot run, builds a fresh tree under a temporary folder, arranges the
// fault, and records the old bytes, identity and file listing. It then runs the child once and
// checks either the successful save or the untouched old state, plus the absence of stray files.
void TestSaveFaults::save() {
    QFETCH(int, faultIndex);
    QFETCH(int, kindIndex);
    const FaultCase& fc = kFaults[faultIndex];
    const Kind& kind = kinds()[kindIndex];
    if (fc.shim && faultShimPath().isEmpty())
        QSKIP("the fault shim is not built with sanitizers; the plain build runs this case");
    QString whyNot;
    if (fc.runAs == RunAs::Nobody && !canRunAsNobody(&whyNot))
        QSKIP(qPrintable(whyNot));
    // OtherUsers rows chown files to root or to other ids, which only root can do.
    if (fc.needs == Needs::OtherUsers && ::geteuid() != 0)
        QSKIP("giving files to other users needs root");

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Canonical, so holder paths match the canonicalFilePath comparison made later for links even
    // when the temporary folder lies below a symbolic link.
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    setMode(base, 0755); // reachable by nobody
    // The probe needs base to exist, so it runs only after the folder is made.
    if (fc.needs == Needs::BindMounts && !canBindMount(base, &whyNot))
        QSKIP(qPrintable(whyNot));
    const QString work = base + QStringLiteral("/work");
    const QString real = base + QStringLiteral("/real");
    const QString bin = base + QStringLiteral("/bin");
    const QString shared = base + QStringLiteral("/shared");
    // The per-user cache folder, where a backup goes when the file's folder takes none.
    const QString cache = base + QStringLiteral("/cache");
    // Outside work/, so it is part of filesBefore. Mode 0644 lets a child running as nobody read
    // it.
    const QString data = base + QStringLiteral("/new.bin");
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(bin) && QDir().mkpath(cache));
    writeBytes(data, kind.newBytes);
    setMode(data, 0644);
    // A nobody child must be able to put a backup in its cache folder.
    if (fc.runAs == RunAs::Nobody)
        giveToNobody(cache);

    // target is the path the child is given. holder is where save() checks the bytes; it differs
    // for links, the folder case and the bind mount, and is empty when there is no file to check.
    QString target = work + QLatin1Char('/') + QLatin1String(kind.fileName);
    QString holder = target; // where the old bytes live
    QString otherName;       // a second hard link to the file
    // Files a save may add; the final listing must equal filesBefore plus these.
    QStringList expectedNewFiles;
    switch (fc.fault) {
    case Fault::TargetIsFolder:
        QVERIFY(QDir().mkpath(target));
        // The folder holds a file of its own, so hadFile is true and a failed save must leave that
        // inner file unchanged.
        holder = target + QStringLiteral("/inside.bin");
        writeBytes(holder, kind.oldBytes);
        break;
    case Fault::TargetIsFifo:
        // No reader is attached, and holder is not a regular file, so hadFile is false and only
        // the entry's type is compared afterwards.
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
        break;
    case Fault::TargetIsDevice:
        // The null device's numbers, in the test's own folder: a fault must not reach /dev.
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot create a device node here (it takes root)");
        break;
    case Fault::FolderMissing:
        target = base + QStringLiteral("/missing/") + QLatin1String(kind.fileName);
        // With no holder, hadFile is false; the failure branch checks instead that the missing
        // folder was not created.
        holder.clear();
        break;
    case Fault::Symlink:
    case Fault::DanglingSymlink:
        QVERIFY(QDir().mkpath(real));
        holder = real + QLatin1Char('/') + QLatin1String(kind.fileName);
        // The live link gets mode 0640, which the successful save must keep. The dangling link's
        // file does not exist yet, so creating real/<name> is the one new file allowed.
        if (fc.fault == Fault::Symlink) {
            writeBytes(holder, kind.oldBytes);
            setMode(holder, 0640);
        } else {
            expectedNewFiles << QStringLiteral("real/") + QLatin1String(kind.fileName);
        }
        // A relative target resolved from work/, so work/<name> points at real/<name>.
        QVERIFY(QFile::link(QStringLiteral("../real/") + QLatin1String(kind.fileName), target));
        break;
    case Fault::PlantedLink:
    case Fault::OwnLinkInSharedFolder:
    case Fault::DanglingLinkInSharedFolder:
        // The victim's own private file elsewhere, and a link to it in a folder like /tmp.
        QVERIFY(QDir().mkpath(real) && QDir().mkpath(shared));
        // World-writable with the sticky bit, like /tmp; the file itself sits in real/, owned by
        // nobody with mode 0600.
        setMode(shared, 01777);
        giveToNobody(real);
        holder = real + QLatin1Char('/') + QLatin1String(kind.fileName);
        if (fc.fault != Fault::DanglingLinkInSharedFolder) {
            writeBytes(holder, kind.oldBytes);
            giveToNobody(holder);
            setMode(holder, 0600);
        }
        target = shared + QLatin1Char('/') + QLatin1String(kind.fileName);
        QVERIFY(QFile::link(holder, target));
        if (fc.fault == Fault::PlantedLink) // made by a third user, neither victim nor root
            QVERIFY(chownTo(target, 1, 1));
        else
            giveToNobody(target);
        break;
    // work/<name> points to loop-b, and loop-b points back to <name> in the same folder, so
    // resolving never ends. Both links are in filesBefore, and with no holder only the type is
    // compared.
    case Fault::LinkLoop:
        QVERIFY(QFile::link(QStringLiteral("loop-b"), target));
        QVERIFY(QFile::link(QLatin1String(kind.fileName), work + QStringLiteral("/loop-b")));
        holder.clear();
        break;
    case Fault::BindMount:
        // The file a save must reach lies elsewhere; the name in work/ covers a file of its own.
        QVERIFY(QDir().mkpath(real));
        holder = real + QLatin1Char('/') + QLatin1String(kind.fileName);
        writeBytes(holder, kind.oldBytes);
        // After the child's namespace ends, target must still hold exactly these bytes.
        writeBytes(target, "covered by the mount");
        break;
    case Fault::LongName:
        // Pads with 'n' so the whole name is 255 bytes: "page.html" has 9 bytes and gets 246 n's;
        // "settings.txt" has 12 and gets 243.
        target = work + QLatin1Char('/') +
                 QString(255 - int(std::strlen(kind.fileName)), QLatin1Char('n')) +
                 QLatin1String(kind.fileName);
        holder = target;
        writeBytes(target, kind.oldBytes);
        break;
    default:
        writeBytes(target, kind.oldBytes);
        break;
    }
    // A mode no save would pick by default, so the identity check shows whether it was kept.
    if (fc.fault == Fault::PermissionBits)
        setMode(target, 0740);
    // A second name in real/ brings the link count to 2. A successful save must keep the inode and
    // show the new bytes through other-name too.
    if (fc.fault == Fault::HardLink || isInPlaceFault(fc.fault)) {
        QVERIFY(QDir().mkpath(real));
        otherName = real + QStringLiteral("/other-name");
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
    }
    if (fc.fault == Fault::Acl || fc.fault == Fault::Xattr) {
        // Set before the attributes, matching the mode the sample ACL's comment gives. The Xattr
        // case also stores an empty value, which must survive as well; && stops at the first
        // failure, whose reason stays in whyNot.
        setMode(target, 0660);
        const bool set = fc.fault == Fault::Acl
                             ? setAttribute(target, "system.posix_acl_access", sampleAcl(), &whyNot)
                             : setAttribute(target, "user.pagewright.note", "kept", &whyNot) &&
                                   setAttribute(target, "user.pagewright.empty", "", &whyNot);
        if (!set)
            QSKIP(qPrintable(whyNot));
    }
    switch (fc.fault) {
    case Fault::ReadOnlyFolder:
    case Fault::ReadOnlyFolderNoBackupPlace:
    case Fault::ReadOnlyFile:
        giveToNobody(work);
        giveToNobody(target);
        // ReadOnlyFile: a 0444 file in a writable folder. ReadOnlyFolder: a writable file in a
        // 0555 folder where no new name can be made; that row expects success with the same inode.
        setMode(target, fc.fault == Fault::ReadOnlyFile ? 0444 : 0644);
        setMode(work, fc.fault == Fault::ReadOnlyFile ? 0755 : 0555);
        // The cache folder is made unwritable and, as root, given to root, so the save has no
        // place left for a backup and must fail naming that.
        if (fc.fault == Fault::ReadOnlyFolderNoBackupPlace) {
            setMode(cache, 0555);
            if (::geteuid() == 0)
                QVERIFY(chownTo(cache, 0, 0));
        }
        break;
    case Fault::SpecialBits:
        giveToNobody(work);
        giveToNobody(target);
        // Setuid, setgid and sticky on a nobody-owned file that the nobody child saves; identityOf
        // keeps all three bits for the comparison.
        setMode(target, 07755);
        break;
    case Fault::OtherOwner: // writable by all, owned by root, in the saving user's folder
        giveToNobody(work);
        setMode(target, 0666);
        break;
    // Both belong to root with nobody's group. The folder is group-writable with setgid, and the
    // file is group read-write.
    case Fault::SharedGroupFolder: // the owner's file in a folder of a group the saver is in
        QVERIFY(chownTo(work, 0, kNobodyId) && chownTo(target, 0, kNobodyId));
        setMode(work, 02775);
        setMode(target, 0660);
        break;
    // These cases set the ownership of real/, holder and the link above.
    case Fault::OwnLinkInSharedFolder:
    case Fault::DanglingLinkInSharedFolder:
    case Fault::PlantedLink:
        break;
    default:
        // Nobody rows must own their folder and file so that only the permission bits decide.
        if (fc.runAs == RunAs::Nobody) {
            giveToNobody(work);
            giveToNobody(target);
        }
        break;
    }
    // An unprivileged run could not clean up a folder it made read-only.
    struct RestoreModes {
        QStringList paths;
        ~RestoreModes() {
            for (const QString& path : paths)
                ::chmod(QFile::encodeName(path).constData(), 0755);
        }
    } restoreModes{{work, cache}};

    const QStringList filesBefore = filesBelow(base);
    const mode_t oldType = fileTypeOf(target);
    // QFileInfo follows links, so a live symbolic link counts through its file. A dangling link,
    // FIFO, device or missing path counts as no file.
    const bool hadFile = !holder.isEmpty() && QFileInfo(holder).isFile();
    const QByteArray oldHash = hadFile ? sha256(readBytes(holder)) : QByteArray();
    const Identity oldId = hadFile ? identityOf(holder) : Identity();

    QStringList args = {QStringLiteral("--via"),  QStringLiteral("helper"),
                        QStringLiteral("--path"), target,
                        QStringLiteral("--data"), data};
    // The limit is half the new file's size, so the write must stop partway through.
    if (fc.fault == Fault::FileSizeLimit)
        args << QStringLiteral("--fsize-limit") << QString::number(kind.newBytes.size() / 2);
    QProcessEnvironment env;
    // Points the cache at base/cache, so a backup the save puts there is caught by the final
    // listing.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    if (fc.shim) {
        env.insert(QStringLiteral("LD_PRELOAD"), faultShimPath());
        env.insert(QStringLiteral("PW_FAULT"), QString::fromLatin1(fc.shim));
        env.insert(QStringLiteral("PW_FAULT_PREFIX"), base + QLatin1Char('/'));
    }
    QString program;
    // unshare starts sh, which bind-mounts holder over target, exits 3 if that fails, shifts off
    // the two paths and execs the fault child with the original arguments. The "sh" after the
    // script becomes $0.
    if (fc.fault == Fault::BindMount) {
        // The mount lives in the child's own mount namespace and ends with it.
        args = QStringList{QStringLiteral("-m"),
                           QStringLiteral("--propagation"),
                           QStringLiteral("private"),
                           QStringLiteral("sh"),
                           QStringLiteral("-c"),
                           QStringLiteral("mount --bind \"$1\" \"$2\" || exit 3; shift 2; "
                                          "exec \"$@\""),
                           QStringLiteral("sh"),
                           holder,
                           target,
                           faultChildPath()} +
               args;
        program = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    }
    const ChildRun run = runFaultChild(args, env, fc.runAs, bin, program);
    QVERIFY2(run.started, "the child did not start");
    const QByteArray said = "child said: " + run.out + run.err;
    // Read through holder after the run, so links and mounts are judged by the file they reach.
    const Identity newId = holder.isEmpty() ? Identity() : identityOf(holder);
    const QByteArray identities =
        ("before: " + oldId.describe() + "\nafter:  " + newId.describe()).toUtf8();

    // A success must show the new bytes and, for an existing file, the same mode, owner, group,
    // link count and attributes. The inode is compared only for sameFile rows or a second hard
    // link, so other rows may replace the file with a new one.
    if (fc.saves) {
        QVERIFY2(run.ok(), said.constData());
        QCOMPARE(sha256(readBytes(holder)), sha256(kind.newBytes));
        if (hadFile) {
            QVERIFY2(newId.mode == oldId.mode && newId.owner == oldId.owner &&
                         newId.group == oldId.group && newId.links == oldId.links &&
                         newId.attributes == oldId.attributes,
                     identities.constData());
            if (fc.sameFile || !otherName.isEmpty())
                QVERIFY2(newId.inode == oldId.inode, identities.constData());
        }
        if (!otherName.isEmpty())
            QCOMPARE(sha256(readBytes(otherName)), sha256(kind.newBytes));
        // A link must stay a link and still resolve to holder, the canonical path recorded
        // earlier.
        if (fc.fault == Fault::Symlink || fc.fault == Fault::DanglingSymlink ||
            fc.fault == Fault::OwnLinkInSharedFolder) {
            QVERIFY2(QFileInfo(target).isSymLink(), "the link was replaced by a file");
            QCOMPARE(QFileInfo(target).canonicalFilePath(), holder);
        }
        // The save reached real/ through the mount; the name it covered kept its own bytes.
        if (fc.fault == Fault::BindMount)
            QCOMPARE(readBytes(target), QByteArray("covered by the mount"));
    } else {
        // A failure must exit with 1 and give a message that starts with "Could not save", names
        // the target in native form, matches the row's reason, and never says "Unknown error".
        QCOMPARE(run.exitCode, 1);
        const QString message = run.failure();
        QVERIFY2(message.startsWith(QStringLiteral("Could not save")), said.constData());
        QVERIFY2(message.contains(QDir::toNativeSeparators(target)), said.constData());
        QVERIFY2(message.contains(QRegularExpression(QLatin1String(fc.reason))), said.constData());
        QVERIFY2(!message.contains(QStringLiteral("Unknown error")), said.constData());
        qInfo("%s", qPrintable(message));
        if (fc.fault == Fault::FolderMissing) {
            QVERIFY2(!QFileInfo::exists(QFileInfo(target).absolutePath()),
                     "a missing folder was created");
        } else if (!hadFile) { // a FIFO, device or link: reading it could block
            QCOMPARE(fileTypeOf(target), oldType);
        } else {
            QCOMPARE(sha256(readBytes(holder)), oldHash);
            // Unlike the success branch, the inode is always compared here: the failed save must
            // not have replaced the old file at all.
            QVERIFY2(newId.mode == oldId.mode && newId.owner == oldId.owner &&
                         newId.group == oldId.group && newId.links == oldId.links &&
                         newId.inode == oldId.inode && newId.attributes == oldId.attributes,
                     identities.constData());
        }
        if (fc.fault == Fault::TargetIsFolder)
            QVERIFY(QFileInfo(target).isDir());
        if (isSharedFolderFault(fc.fault) || fc.fault == Fault::LinkLoop)
            QVERIFY2(QFileInfo(target).isSymLink(), "the link was replaced by a file");
        if (fc.fault == Fault::InPlaceRestoreFails) {
            // Restoring failed to reach the disk: the backup the message names stays, whole.
            const QString backupName =
                QStringLiteral("work/.") + QLatin1String(kind.fileName) + QStringLiteral(".pw-backup");
            QVERIFY2(message.contains(base + QLatin1Char('/') + backupName), said.constData());
            QCOMPARE(sha256(readBytes(base + QLatin1Char('/') + backupName)), oldHash);
            expectedNewFiles << backupName;
        }
    }
    // No temporary file or backup anywhere the save could have put one.
    QStringList expectedFiles = filesBefore + expectedNewFiles;
    expectedFiles.sort();
    // Any leftover temporary file or backup, hidden or not, makes the listings differ.
    QCOMPARE(filesBelow(base), expectedFiles);
}

// The baseline for the matrix: without a fault the same child saves and leaves nothing else.
void TestSaveFaults::unfaultedSaveLeavesOnlyTheFile() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString work = tmp.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    const QString target = work + QStringLiteral("/page.html");
    const QString data = tmp.filePath(QStringLiteral("new.bin"));
    const QByteArray bytes = htmlPage("Fresh", 50);
    writeBytes(data, bytes);
    for (int round = 0; round < 2; ++round) { // a new file, then replacing it
        const ChildRun run =
            runFaultChild({QStringLiteral("--via"), QStringLiteral("helper"),
                           QStringLiteral("--path"), target, QStringLiteral("--data"), data},
                          {});
        // No environment entries are given here, unlike the matrix runs.
        QVERIFY2(run.ok(), run.out + run.err);
        QCOMPARE(readBytes(target), bytes);
        QCOMPARE(entriesOf(work), QStringList{QStringLiteral("page.html")});
    }
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the .moc include is needed because
// a Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
